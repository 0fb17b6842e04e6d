/*
 * Finds Logic by asking the workspace for the copies and processes under each bundle identifier,
 * and counts a copy as running when a live process's bundle path equals the copy's once both are
 * cleaned up. installations() builds the full list and reads each bundle; preferredInstallation()
 * and installationSummary() choose from that list through preferredOf(). runningApplication()
 * walks identifiers and paths in the same order without reading a bundle and stops at the first
 * match, so both orders must stay alike for the process driven to belong to the copy named in
 * messages.
 */
#include "LogicOrvane/driver/LogicApp.h"

#include "family/AppVersion.h"
#include "platform/Bundle.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace orvane::logic {

namespace {

// Links are kept: two paths name one copy when they clean up to the same absolute path.
QString standardized(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// No bundle gives nullopt, so callers chain value_or() without first testing whether the bundle
// could be read.
std::optional<QString> text(const std::optional<platform::Bundle>& bundle, const QString& key) {
    return bundle ? bundle->string(key) : std::nullopt;
}

QString notFoundMessage() {
    return QStringLiteral("Logic Pro introuvable (identifiants cherchés : %1).").arg(LogicApp::identifiersText());
}

// Terminated processes are dropped here, so a copy whose process has ended is neither reported as
// open nor returned to be driven. The result is a snapshot: a process can still end after the
// call.
platform::Workspace::Applications liveApplications(const platform::Workspace& workspace, const QString& identifier) {
    platform::Workspace::Applications live;
    for (auto& application : workspace.runningApplications(identifier)) {
        if (!application->isTerminated())
            live.push_back(std::move(application));
    }
    return live;
}

// The process running from the bundle at `path` (standardized), if any.
std::shared_ptr<platform::RunningApplication> runningCopy(const platform::Workspace::Applications& running,
                                                          const QString& path) {
    for (const auto& application : running) {
        // Only the process's path is cleaned here; `path` must come already standardized or equal
        // places would compare as different. A process without a bundle path cannot be tied to a
        // copy and is passed over.
        if (!application->bundlePath().isEmpty() && standardized(application->bundlePath()) == path)
            return application;
    }
    return nullptr;
}

// One list read once, so the summary names the copies it chose among.
std::optional<LogicApp::Installation> preferredOf(const std::vector<LogicApp::Installation>& all) {
    if (all.empty())
        return std::nullopt;
    // A running copy wins whatever its version; versions are compared only when none runs.
    for (const LogicApp::Installation& installation : all) {
        if (installation.isRunning)
            return installation;
    }
    const LogicApp::Installation* best = &all.front();
    for (const LogicApp::Installation& installation : all) {
        // The strict comparison keeps the earlier copy on a tie: with 10.8, 11.1 and 11.1 in that
        // order, the second replaces the first and the third changes nothing.
        if (family::AppVersion::compare(best->version, installation.version) < 0)
            best = &installation;
    }
    return *best;
}

} // namespace

const QStringList& LogicApp::bundleIdentifiers() {
    static const QStringList identifiers = {QStringLiteral("com.apple.logic10"),
                                            QStringLiteral("com.apple.mobilelogic")};
    return identifiers;
}

QString LogicApp::Installation::summary() const {
    QString line = name;
    if (version)
        line += QLatin1Char(' ') + *version;
    if (build)
        line += QStringLiteral(" (build %1)").arg(*build);
    line += QStringLiteral(" — %1 — %2").arg(bundleIdentifier, url);
    line += isRunning ? QStringLiteral(" (ouvert)") : QStringLiteral(" (fermé)");
    return line;
}

std::shared_ptr<platform::RunningApplication> LogicApp::runningApplication(const platform::Workspace& workspace) {
    // The copies in the workspace's order, so the first running one is the preferred installation.
    for (const QString& identifier : bundleIdentifiers()) {
        const auto running = liveApplications(workspace, identifier);
        if (running.empty())
            continue;
        // The listed paths lead and the processes are only looked up, so a process whose bundle is
        // not listed is never returned, and the order of the processes does not decide between two
        // listed copies.
        for (const QString& path : workspace.applicationPaths(identifier)) {
            if (const auto application = runningCopy(running, standardized(path)))
                return application;
        }
    }
    return nullptr;
}

std::vector<LogicApp::Installation> LogicApp::installations(const platform::Workspace& workspace) {
    std::vector<Installation> found;
    // Shared by both identifiers: a path listed under each keeps the first identifier and appears
    // once.
    QSet<QString> seen;
    for (const QString& identifier : bundleIdentifiers()) {
        const auto running = liveApplications(workspace, identifier);
        for (const QString& path : workspace.applicationPaths(identifier)) {
            const QString key = standardized(path);
            if (seen.contains(key))
                continue;
            seen.insert(key);
            const auto bundle = platform::Bundle::read(path);
            Installation installation;
            installation.bundleIdentifier = identifier;
            installation.url = path;
            // The file name comes from the cleaned key because a trailing slash in the raw path
            // would leave it empty. completeBaseName() cuts at the last dot only, so "Logic Pro
            // 10.7.app" gives "Logic Pro 10.7".
            installation.name =
                text(bundle, QStringLiteral("CFBundleDisplayName"))
                    .value_or(text(bundle, QStringLiteral("CFBundleName")).value_or(QFileInfo(key).completeBaseName()));
            installation.version = text(bundle, QStringLiteral("CFBundleShortVersionString"));
            installation.build = text(bundle, QStringLiteral("CFBundleVersion"));
            installation.isRunning = runningCopy(running, key) != nullptr;
            found.push_back(std::move(installation));
        }
    }
    return found;
}

std::optional<LogicApp::Installation> LogicApp::preferredInstallation(const platform::Workspace& workspace) {
    return preferredOf(installations(workspace));
}

QString LogicApp::installationSummary(const platform::Workspace& workspace) {
    const std::vector<Installation> all = installations(workspace);
    const auto preferred = preferredOf(all);
    if (!preferred)
        return notFoundMessage();
    QStringList others;
    for (const Installation& installation : all) {
        // The path tells the copies apart, since two copies may share name, version and build.
        if (installation.url != preferred->url)
            others << installation.summary();
    }
    QString summary = preferred->summary();
    if (!others.isEmpty()) {
        summary += others.size() == 1 ? QStringLiteral(" ; autre copie installée : ")
                                      : QStringLiteral(" ; autres copies installées : ");
        summary += others.join(QStringLiteral(" ; "));
    }
    return summary;
}

QString LogicApp::notRunningMessage(const platform::Workspace& workspace) {
    // Separates a Logic that is not installed from one that is installed but closed, which call
    // for different messages.
    if (!preferredInstallation(workspace))
        return notFoundMessage();
    return QStringLiteral("Logic Pro n'est pas lancé (identifiants cherchés : %1).").arg(identifiersText());
}

QString LogicApp::identifiersText() {
    QStringList quoted;
    for (const QString& identifier : bundleIdentifiers())
        quoted << QStringLiteral("« %1 »").arg(identifier);
    return quoted.join(QStringLiteral(", "));
}

} // namespace orvane::logic
