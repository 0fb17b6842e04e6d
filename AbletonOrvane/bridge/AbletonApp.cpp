/*
 * Finds the copies of Live by gathering candidate paths from the running application, the
 * workspace and the Applications folder, then keeping those whose bundle carries Live's
 * identifier. One normalised form of each path serves both to drop duplicates and to recognise the
 * running copy. The order of the result matters to callers, who may treat the first entry as the
 * main copy.
 */
#include "AbletonOrvane/bridge/AbletonApp.h"

#include "family/AppVersion.h"
#include "platform/Bundle.h"
#include "platform/text/LocalizedCollator.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace orvane::live {

namespace {

// Makes the path absolute and removes "..", doubled and trailing slashes, so
// "/Applications/../Applications/X.app/" becomes "/Applications/X.app". Symbolic links are not
// resolved: a link and its target count as two paths.
QString standardized(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The order decides which spelling of a path survives, since installations() keeps the first of
// each. The running copy leads.
QStringList candidatePaths(const std::shared_ptr<platform::RunningApplication>& running,
                           const platform::Workspace& workspace, const platform::AppPaths& paths) {
    QStringList candidates;
    if (running && !running->bundlePath().isEmpty())
        candidates << running->bundlePath();
    candidates << workspace.applicationPaths(AbletonApp::bundleIdentifier());
    const QDir applications(paths.system(QStringLiteral("/Applications")));
    const QStringList entries =
        applications.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        // A cheap filter on the file name, case-sensitive; the identifier check in installations()
        // has the last word.
        if (entry.startsWith(QLatin1String("Ableton Live")) && QFileInfo(entry).suffix() == QLatin1String("app"))
            candidates << applications.filePath(entry);
    }
    return candidates;
}

} // namespace

QString AbletonApp::Installation::summaryLine() const {
    QString line = name;
    if (version)
        line += QLatin1Char(' ') + *version;
    // A build equal to the version would only repeat it and is left out; with no version at all,
    // the build is still shown.
    if (build && build != version)
        line += QStringLiteral(" (build %1)").arg(*build);
    line += QStringLiteral(" — édition %1 — %2").arg(edition, path);
    line += isRunning ? QStringLiteral(" (ouvert)") : QStringLiteral(" (fermé)");
    return line;
}

std::shared_ptr<platform::RunningApplication> AbletonApp::runningApplication(const platform::Workspace& workspace) {
    for (const auto& application : workspace.runningApplications(bundleIdentifier())) {
        // The workspace may still list a copy that has ended, so the search goes on to the next
        // one.
        if (!application->isTerminated())
            return application;
    }
    return nullptr;
}

std::vector<AbletonApp::Installation> AbletonApp::installations(const platform::Workspace& workspace,
                                                                const platform::AppPaths& paths) {
    const auto running = runningApplication(workspace);
    const QString runningPath =
        running && !running->bundlePath().isEmpty() ? standardized(running->bundlePath()) : QString();

    std::vector<Installation> found;
    QSet<QString> seen;
    for (const QString& candidate : candidatePaths(running, workspace, paths)) {
        const QString key = standardized(candidate);
        if (seen.contains(key))
            continue;
        // Recorded before the bundle is read, so a rejected path is not read a second time either.
        seen.insert(key);
        const auto bundle = platform::Bundle::read(candidate);
        // An unreadable bundle, or one with another or no identifier, is skipped whatever its
        // name.
        if (!bundle || bundle->string(QStringLiteral("CFBundleIdentifier")) != bundleIdentifier())
            continue;
        Installation installation;
        installation.path = candidate;
        // Taken from the normalised path, as a trailing slash in the candidate would give an empty
        // name. Only the last suffix goes: "Ableton Live 12.1.app" gives "Ableton Live 12.1".
        installation.name = QFileInfo(key).completeBaseName();
        installation.version = bundle->string(QStringLiteral("CFBundleShortVersionString"));
        installation.build = bundle->string(QStringLiteral("CFBundleVersion"));
        installation.isRunning = !runningPath.isEmpty() && runningPath == key;
        installation.edition = edition(installation.name, bundle->info);
        found.push_back(std::move(installation));
    }

    // With 11.3 running and 12.0 and 12.1 closed, the result is 11.3, 12.1, 12.0. Copies that
    // compare equal keep the order in which they were found.
    std::stable_sort(found.begin(), found.end(), [](const Installation& a, const Installation& b) {
        if (a.isRunning != b.isRunning)
            return a.isRunning;
        return family::AppVersion::compare(a.version, b.version, u"") > 0;
    });
    return found;
}

QString AbletonApp::edition(const QString& name, const QVariantMap& info) {
    QStringList parts{name};
    for (const char* key : {"CFBundleName", "CFBundleDisplayName", "CFBundleGetInfoString"}) {
        // An absent key or a value that is not a string adds nothing to the text searched.
        const QVariant value = info.value(QLatin1String(key));
        if (value.typeId() == QMetaType::QString)
            parts << value.toString();
    }
    const QString haystack = parts.join(QLatin1Char(' '));
    const std::pair<const char*, const char*> needles[] = {{"Suite", "Suite"},
                                                           {"Standard", "Standard"},
                                                           {"Intro", "Intro"},
                                                           {"Lite", "Lite"},
                                                           {"Trial", "Trial (version d'essai)"}};
    // The first match wins, so the order of the table counts: a text holding both "Suite" and
    // "Trial" gives "Suite".
    for (const auto& [needle, edition] : needles) {
        if (platform::LocalizedCollator::contains(haystack, QString::fromLatin1(needle)))
            return QString::fromUtf8(edition);
    }
    return QStringLiteral("non indiquée");
}

} // namespace orvane::live
