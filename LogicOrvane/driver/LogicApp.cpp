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

std::optional<QString> text(const std::optional<platform::Bundle>& bundle, const QString& key) {
    return bundle ? bundle->string(key) : std::nullopt;
}

QString notFoundMessage() {
    return QStringLiteral("Logic Pro introuvable (identifiants cherchés : %1).").arg(LogicApp::identifiersText());
}

// One list read once, so the summary names the copies it chose among.
std::optional<LogicApp::Installation> preferredOf(const std::vector<LogicApp::Installation>& all) {
    if (all.empty())
        return std::nullopt;
    for (const LogicApp::Installation& installation : all) {
        if (installation.isRunning)
            return installation;
    }
    const LogicApp::Installation* best = &all.front();
    for (const LogicApp::Installation& installation : all) {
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
    for (const QString& identifier : bundleIdentifiers()) {
        for (const auto& application : workspace.runningApplications(identifier)) {
            if (!application->isTerminated())
                return application;
        }
    }
    return nullptr;
}

std::vector<LogicApp::Installation> LogicApp::installations(const platform::Workspace& workspace) {
    const auto running = runningApplication(workspace);
    std::vector<Installation> found;
    QSet<QString> seen;
    for (const QString& identifier : bundleIdentifiers()) {
        const bool runsHere = running && running->bundleIdentifier() == identifier && !running->bundlePath().isEmpty();
        QStringList paths = workspace.applicationPaths(identifier);
        if (runsHere && !paths.contains(running->bundlePath()))
            paths.prepend(running->bundlePath());
        const QString runningPath = runsHere ? standardized(running->bundlePath()) : QString();
        for (const QString& path : paths) {
            const QString key = standardized(path);
            if (seen.contains(key))
                continue;
            seen.insert(key);
            const auto bundle = platform::Bundle::read(path);
            Installation installation;
            installation.bundleIdentifier = identifier;
            installation.url = path;
            installation.name =
                text(bundle, QStringLiteral("CFBundleDisplayName"))
                    .value_or(text(bundle, QStringLiteral("CFBundleName")).value_or(QFileInfo(key).completeBaseName()));
            installation.version = text(bundle, QStringLiteral("CFBundleShortVersionString"));
            installation.build = text(bundle, QStringLiteral("CFBundleVersion"));
            installation.isRunning = runsHere && runningPath == key;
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
