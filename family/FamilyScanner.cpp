/*
 * Gathers application bundles from running processes, the workspace and two folders, drops
 * duplicates and sorts the rest into one status per member. scan() reads the folders and the
 * process list once for all members, then hands both to sortedCopies(), which collects through
 * gatherCopies() and orders with copyOrder(). A member's running copies must be known before its
 * installed ones are sorted, since they supply candidates and also decide which copy comes first.
 * The workspace is held by reference and has to outlive the scanner.
 */
#include "family/FamilyScanner.h"

#include "family/AppVersion.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace orvane::family {

namespace {

// A folder's entries, hidden ones left out, in the listing's order.
QFileInfoList visibleEntries(const QString& folder) {
    // A folder that does not exist gives an empty list, so callers need no check for a missing
    // ~/Applications.
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Unsorted);
}

bool isApp(const QFileInfo& entry) {
    // The suffix is what follows the last dot, compared with case: "Live.12.app" passes,
    // "Live.APP" does not.
    return entry.suffix() == QLatin1String("app");
}

RunningCopy runningCopy(const platform::RunningApplication& application, const QString& home) {
    const QString bundlePath = application.bundlePath();
    std::optional<QUrl> url;
    // An empty path leaves url unset, which is what the later steps test before using a copy as a
    // candidate.
    if (!bundlePath.isEmpty())
        url = AppCopy::standardized(QUrl::fromLocalFile(bundlePath), home);
    return {qint32(application.processIdentifier()), application.bundleIdentifier(), url};
}

} // namespace

FamilyScanner::FamilyScanner(const platform::Workspace& workspace, platform::AppPaths paths)
    : workspace_(workspace), paths_(std::move(paths)) {}

FamilyScanner::FamilyScanner() : FamilyScanner(platform::Workspace::shared(), platform::AppPaths::shared()) {}

std::vector<MemberStatus> FamilyScanner::scan(const std::vector<FamilyMember>& members) const {
    // One set for all members lets a single folder listing serve them all.
    QSet<QString> expected;
    for (const FamilyMember& member : members)
        for (const QString& identifier : member.bundleIdentifiers())
            expected.insert(identifier);

    const FolderScan folderScan = scanApplicationFolders(expected);

    std::vector<std::shared_ptr<platform::RunningApplication>> running;
    for (auto& application : workspace_.runningApplications())
        if (!application->isTerminated() && !application->bundleIdentifier().isEmpty() &&
            expected.contains(application->bundleIdentifier()))
            running.push_back(application);

    std::vector<MemberStatus> statuses;
    statuses.reserve(members.size());
    for (const FamilyMember& member : members) {
        MemberStatus status{member, {}, {}, {}, {}};
        for (auto& application : running) {
            // The DAW's list is tried first, so within one member a process counts as DAW or as
            // edition, not both.
            if (member.dawBundleIdentifiers.contains(application->bundleIdentifier()))
                status.runningDAW.push_back(runningCopy(*application, paths_.home));
            else if (application->bundleIdentifier() == member.appBundleIdentifier)
                status.runningApp.push_back(runningCopy(*application, paths_.home));
        }
        status.dawCopies = sortedCopies(member.dawBundleIdentifiers, folderScan, status.runningDAW);
        status.appCopies = sortedCopies({member.appBundleIdentifier}, folderScan, status.runningApp);
        statuses.push_back(std::move(status));
    }
    return statuses;
}

MemberStatus FamilyScanner::status(const FamilyMember& member) const {
    // front() is valid because scan() returns one status per member given. Each call lists the
    // folders anew, so several members are cheaper through one scan().
    return scan({member}).front();
}

platform::Workspace::Applications FamilyScanner::runningApplications(const QStringList& bundleIdentifiers) const {
    platform::Workspace::Applications result;
    for (const QString& identifier : bundleIdentifiers)
        for (auto& application : workspace_.runningApplications(identifier))
            result.push_back(application);
    return result;
}

platform::Workspace::Applications FamilyScanner::liveApplications(const QStringList& bundleIdentifiers) const {
    platform::Workspace::Applications live = runningApplications(bundleIdentifiers);
    live.erase(std::remove_if(live.begin(), live.end(), [](auto& application) { return application->isTerminated(); }),
               live.end());
    return live;
}

bool FamilyScanner::copyOrder(const AppCopy& a, const AppCopy& b, const QSet<QString>& runningPaths,
                              const QStringList& identifiers) {
    const bool aRunning = runningPaths.contains(a.id());
    const bool bRunning = runningPaths.contains(b.id());
    if (aRunning != bRunning)
        return aRunning;
    if (a.location.sortRank() != b.location.sortRank())
        return a.location.sortRank() < b.location.sortRank();
    const auto version = AppVersion::compare(a.version, b.version);
    if (version != std::strong_ordering::equal)
        return version == std::strong_ordering::greater;
    if (!identifiers.isEmpty()) {
        // An identifier not in the list ranks after the listed ones: with two listed, they get 0
        // and 1 and a stranger gets 2.
        const auto position = [&identifiers](const QString& identifier) {
            const qsizetype index = identifiers.indexOf(identifier);
            return index < 0 ? identifiers.size() : index;
        };
        const qsizetype pa = position(a.bundleIdentifier);
        const qsizetype pb = position(b.bundleIdentifier);
        if (pa != pb)
            return pa < pb;
    }
    // The path settles what is left, so the order does not hang on the unsorted folder listing.
    return a.id() < b.id();
}

FamilyScanner::FolderScan FamilyScanner::scanApplicationFolders(const QSet<QString>& expected) const {
    QList<QFileInfo> candidates;
    for (const QString& root :
         {paths_.system(QStringLiteral("/Applications")), paths_.inHome(QStringLiteral("Applications"))}) {
        for (const QFileInfo& entry : visibleEntries(root)) {
            // Tested before the folder case, so a bundle is taken whole and not searched inside,
            // and a link named .app still counts.
            if (isApp(entry)) {
                candidates.append(entry);
            } else if (entry.isDir() && !entry.isSymLink()) { // a link's own directory property is false
                // One level only: /Applications/Suite/X.app is found,
                // /Applications/Suite/More/X.app is not.
                for (const QFileInfo& inner : visibleEntries(entry.filePath()))
                    if (isApp(inner))
                        candidates.append(inner);
            }
        }
    }
    FolderScan found;
    for (const QFileInfo& candidate : candidates)
        if (const auto copy = AppCopy::read(QUrl::fromLocalFile(candidate.filePath()), expected, paths_))
            found[copy->bundleIdentifier].append(copy->url);
    return found;
}

std::vector<AppCopy> FamilyScanner::gatherCopies(const QStringList& identifiers, const FolderScan& folderScan,
                                                 const std::vector<RunningCopy>& running) const {
    // Order matters: the first path to reach a bundle is the one kept, so running copies go before
    // the workspace's paths and the folder listing.
    QList<QUrl> candidates;
    for (const RunningCopy& copy : running)
        if (copy.url)
            candidates.append(*copy.url);
    for (const QString& identifier : identifiers) {
        for (const QString& path : workspace_.applicationPaths(identifier))
            candidates.append(QUrl::fromLocalFile(path));
        candidates.append(folderScan.value(identifier));
    }

    const QSet<QString> wanted(identifiers.begin(), identifiers.end());
    QSet<QString> seen;
    std::vector<AppCopy> copies;
    for (const QUrl& candidate : candidates) {
        const QString path = candidate.toLocalFile();
        // Resolving links gives a link and its target the same key. canonicalFilePath() is empty
        // for a path that does not exist, and then the plain path serves as key.
        const QString canonical = QFileInfo(path).canonicalFilePath();
        const QString key =
            AppCopy::standardized(QUrl::fromLocalFile(canonical.isEmpty() ? path : canonical), paths_.home)
                .toLocalFile();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        if (!QFileInfo::exists(path))
            continue;
        auto copy = AppCopy::read(candidate, wanted, paths_);
        // A copy in the trash is dropped even if it is running, so a process can be listed as
        // running without an installed copy beside it.
        if (copy && copy->location != AppLocation::trash)
            copies.push_back(std::move(*copy));
    }
    return copies;
}

std::vector<AppCopy> FamilyScanner::sortedCopies(const QStringList& identifiers, const FolderScan& folderScan,
                                                 const std::vector<RunningCopy>& running) const {
    std::vector<AppCopy> copies = gatherCopies(identifiers, folderScan, running);
    QSet<QString> runningPaths;
    // These must be spelled like AppCopy::id(), as copyOrder() looks that text up in the set.
    for (const RunningCopy& copy : running)
        if (copy.url)
            runningPaths.insert(copy.url->toLocalFile());
    std::stable_sort(copies.begin(), copies.end(),
                     [&](const AppCopy& a, const AppCopy& b) { return copyOrder(a, b, runningPaths, identifiers); });
    return copies;
}

} // namespace orvane::family
