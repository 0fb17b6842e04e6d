#pragma once
// Finds, for each member of the family, the installed copies of its DAW and of its edition and
// their running processes, from the running applications, the workspace's registry and a listing
// of the two Applications folders. Keeps nothing between calls. The Hub is its user.

#include "family/MemberStatus.h"
#include "platform/AppPaths.h"
#include "platform/Workspace.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <vector>

namespace orvane::family {

class FamilyScanner {
public:
    // The Applications folders are /Applications under `paths.systemRoot` and ~/Applications.
    FamilyScanner(const platform::Workspace& workspace, platform::AppPaths paths);
    FamilyScanner();

    // One status per member, in the order given.
    std::vector<MemberStatus> scan(const std::vector<FamilyMember>& members) const;
    MemberStatus status(const FamilyMember& member) const;
    // For each identifier in order, the running applications with it, concatenated.
    platform::Workspace::Applications runningApplications(const QStringList& bundleIdentifiers) const;
    // The same without those that have terminated.
    platform::Workspace::Applications liveApplications(const QStringList& bundleIdentifiers) const;

    // Whether `a` comes first: running, then location rank, then newer version, then the position
    // of its identifier in `identifiers`, then path.
    static bool copyOrder(const AppCopy& a, const AppCopy& b, const QSet<QString>& runningPaths,
                          const QStringList& identifiers);

private:
    using FolderScan = QHash<QString, QList<QUrl>>;

    FolderScan scanApplicationFolders(const QSet<QString>& expected) const;
    std::vector<AppCopy> gatherCopies(const QStringList& identifiers, const FolderScan& folderScan,
                                      const std::vector<RunningCopy>& running) const;
    std::vector<AppCopy> sortedCopies(const QStringList& identifiers, const FolderScan& folderScan,
                                      const std::vector<RunningCopy>& running) const;

    const platform::Workspace& workspace_;
    platform::AppPaths paths_;
};

} // namespace orvane::family
