/*
 * Checks how bundles on disk, paths known to the registry and running processes are combined into
 * the status of each family member. The fixture writes bundles below a temporary root and home,
 * and fills a fake workspace with registered paths and processes. A scan then yields lists of
 * copies and of running processes, whose content and order the tests compare. As several sources
 * can name the same bundle, merging them and choosing the URL that is kept is part of what is
 * checked.
 */
#include "family/FamilyScanner.h"
#include "family/OrvaneFamily.h"
#include "platform/fakes/BundleFixture.h"
#include "platform/fakes/FakeRunningApplication.h"
#include "platform/fakes/FakeWorkspace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane::family;
using namespace orvane::platform;

namespace {

// The first member has two DAW identifiers, com.apple.logic10 before com.apple.mobilelogic, which
// the tests of identifier order rely on.
const FamilyMember& logic() {
    return OrvaneFamily::members()[0];
}

// A copy's id is the path of its bundle, and the list keeps the order given, so comparing it
// checks both which copies were found and how they were sorted.
QStringList paths(const std::vector<AppCopy>& copies) {
    QStringList result;
    for (const AppCopy& copy : copies)
        result.append(copy.id());
    return result;
}

class FamilyScannerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // system("/Applications") then gives a folder inside dir, which keeps the applications of
        // the machine running the tests out of the results.
        appPaths.systemRoot = dir.filePath("root");
        appPaths.home = dir.filePath("home");
    }

    QString applications() const { return appPaths.system("/Applications"); }
    QString inHome(const QString& path) const { return appPaths.inHome(path); }

    // Returns the path so that the bundle can be linked, registered or run by the caller. A failed
    // write is reported but does not stop the test.
    QString install(const QString& path, const QString& identifier, const QString& version = "1.0") {
        EXPECT_TRUE(BundleFixture::write(path, BundleFixture::info(identifier, version)));
        return path;
    }
    // The workspace and the caller share one object, so setting terminated on the result changes
    // what the next scan sees. No bundle is written here, and the path may name one that does not
    // exist or be empty.
    std::shared_ptr<FakeRunningApplication> run(qint64 pid, const QString& identifier, const QString& bundle) {
        auto application = std::make_shared<FakeRunningApplication>(pid, identifier, bundle);
        workspace.running.push_back(application);
        return application;
    }
    // The scanner is built anew each time, so a test can change the disk or the workspace and scan
    // again.
    MemberStatus scanLogic() const { return FamilyScanner(workspace, appPaths).status(logic()); }

    QTemporaryDir dir;
    AppPaths appPaths;
    FakeWorkspace workspace;
};

TEST_F(FamilyScannerTest, TheFolderScanLooksOneLevelDeepAndSkipsHiddenEntries) {
    install(applications() + "/Logic Pro.app", "com.apple.logic10");
    install(applications() + "/Utilities/Logic Utility.app", "com.apple.logic10");
    // A and then B make two folders, one more than the scan enters; Utilities above is a single
    // folder down and is found.
    install(applications() + "/A/B/Logic Deep.app", "com.apple.logic10");
    install(applications() + "/.Hidden/Logic Hidden.app", "com.apple.logic10");
    install(applications() + "/.Logic Dot.app", "com.apple.logic10");
    // This one lies two folders down as well, inside another bundle, and must not show up as a
    // copy of its own.
    install(applications() + "/Logic Pro.app/Contents/Logic Inner.app", "com.apple.logic10");
    install(applications() + "/TextEdit.app", "com.apple.TextEdit");
    install(inHome("Applications/LogicOrvane.app"), "org.orvane.LogicOrvane");

    MemberStatus status = scanLogic();
    EXPECT_EQ(paths(status.dawCopies),
              (QStringList{applications() + "/Logic Pro.app", applications() + "/Utilities/Logic Utility.app"}));
    EXPECT_EQ(paths(status.appCopies), QStringList{inHome("Applications/LogicOrvane.app")});
    EXPECT_EQ(status.companionState().kind, CompanionState::Kind::ready);

    // The registry still knows the deep copy.
    workspace.registered["com.apple.logic10"] = {applications() + "/A/B/Logic Deep.app"};
    status = scanLogic();
    EXPECT_TRUE(paths(status.dawCopies).contains(applications() + "/A/B/Logic Deep.app"));
}

TEST_F(FamilyScannerTest, OneBundleReachedTwiceIsOneCopyCarryingTheRunningUrl) {
    const QString bundle = install(applications() + "/Logic Pro.app", "com.apple.logic10");
    const QString link = dir.filePath("links/Logic.app");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("links")));
    ASSERT_TRUE(QFile::link(bundle, link));
    // The folder scan finds the bundle itself while the registry gives the link, so one bundle
    // arrives under two paths.
    workspace.registered["com.apple.logic10"] = {link};

    MemberStatus status = scanLogic();
    // The registry's URL is the one kept while nothing runs.
    ASSERT_EQ(paths(status.dawCopies), QStringList{link});
    // The location follows the link to its target: the link lies in "links", yet the copy counts
    // as being in Applications.
    EXPECT_EQ(status.dawCopies[0].location, AppLocation::applications);

    run(301, "com.apple.logic10", applications() + "/./Logic Pro.app");
    status = scanLogic();
    // The running process now decides the URL, in place of the link, and the "/./" is gone from
    // it. With both sides in the same form, the process can be matched to its copy below.
    EXPECT_EQ(paths(status.dawCopies), QStringList{bundle});
    EXPECT_EQ(status.runningDAW, (std::vector<RunningCopy>{{301, "com.apple.logic10", QUrl::fromLocalFile(bundle)}}));
    EXPECT_EQ(status.runningDAWCopy(), status.dawCopies[0]);
}

TEST_F(FamilyScannerTest, RunningCopiesWithoutAnInstalledBundleAreListedButNotInstalled) {
    const QString trashed = install(inHome(".Trash/Logic Pro.app"), "com.apple.logic10");
    run(301, "com.apple.logic10", trashed);
    run(302, "org.orvane.LogicOrvane", inHome("Applications/Deleted.app")); // gone while it runs
    run(303, "com.apple.mobilelogic", "");

    const MemberStatus status = scanLogic();
    EXPECT_EQ(status.runningDAW.size(), 2u);
    // An empty bundle path gives a process without a URL, which is still listed as running.
    EXPECT_EQ(status.runningDAW[1], (RunningCopy{303, "com.apple.mobilelogic", std::nullopt}));
    EXPECT_EQ(status.runningDAW[0].location(appPaths), AppLocation::trash);
    // The trashed bundle exists on disk and a process runs from it, but a copy in the trash does
    // not count as installed.
    EXPECT_TRUE(status.dawCopies.empty());
    EXPECT_FALSE(status.isDAWInstalled());
    EXPECT_TRUE(status.isAppRunning());
    EXPECT_TRUE(status.appCopies.empty());
    // A running edition is not enough: its bundle is gone, so there is no copy left to open and
    // the state is missing.
    EXPECT_EQ(status.companionState(), CompanionState::missing());
}

TEST_F(FamilyScannerTest, OnlyLiveApplicationsOfTheFamilyCountAsRunning) {
    install(applications() + "/Live.app", "com.ableton.live");
    // Processes 1 and 4 have the same identifier and bundle, so only the terminated flag can
    // explain why 4 alone is listed.
    run(1, "com.ableton.live", applications() + "/Live.app")->terminated = true;
    run(2, "com.example.editor", applications() + "/Editor.app");
    run(3, "", applications() + "/Nameless.app");
    run(4, "com.ableton.live", applications() + "/Live.app");

    const auto statuses = FamilyScanner(workspace, appPaths).scan(OrvaneFamily::members());
    ASSERT_EQ(statuses.size(), 3u);
    EXPECT_EQ(statuses[1].id(), "ableton");
    EXPECT_EQ(statuses[1].runningDAW,
              (std::vector<RunningCopy>{{4, "com.ableton.live", QUrl::fromLocalFile(applications() + "/Live.app")}}));
    // A member with nothing installed or running has empty lists.
    EXPECT_EQ(statuses[0], (MemberStatus{logic(), {}, {}, {}, {}}));
    // The registry is asked once for each identifier of the family.
    QStringList asked = workspace.registryQueries;
    // Both lists are sorted because the order of the queries does not matter. Duplicates stay in,
    // so an identifier asked twice would make the lists differ.
    asked.sort();
    QStringList all;
    for (const auto& member : OrvaneFamily::members())
        all += member.bundleIdentifiers();
    all.sort();
    EXPECT_EQ(asked, all);
}

// Each key decides only when those before it are equal. The running copy leads despite version
// 1.0. In Applications 10.0 comes before 9.2, and among the three at 10.0 com.apple.logic10 comes
// before com.apple.mobilelogic, whose two copies go by path, "B Logic" before "Logic Mobile".
// Location outranks version, so 99.0 in Downloads stays behind 1.0 on the Data volume.
TEST_F(FamilyScannerTest, CopiesSortByRunningLocationVersionIdentifierThenPath) {
    install(inHome("Downloads/Logic Pro.app"), "com.apple.logic10", "99.0");
    install(inHome("Desktop/Logic Pro.app"), "com.apple.logic10", "12.0");
    install(dir.filePath("Volumes/Data/Logic Pro.app"), "com.apple.logic10", "1.0");
    install(inHome("Applications/Logic Pro.app"), "com.apple.logic10", "10.0");
    install(applications() + "/Logic Pro 9.app", "com.apple.logic10", "9.2");
    install(applications() + "/Logic Pro 10.app", "com.apple.logic10", "10.0");
    install(applications() + "/Logic Mobile.app", "com.apple.mobilelogic", "10.0");
    install(applications() + "/B Logic.app", "com.apple.mobilelogic", "10.0");
    install(dir.filePath("Elsewhere/Running.app"), "com.apple.logic10", "1.0");
    // The registry supplies these three, which lie outside both Applications folders.
    workspace.registered["com.apple.logic10"] = {inHome("Downloads/Logic Pro.app"), inHome("Desktop/Logic Pro.app"),
                                                 dir.filePath("Volumes/Data/Logic Pro.app")};
    run(7, "com.apple.logic10", dir.filePath("Elsewhere/Running.app"));

    EXPECT_EQ(paths(scanLogic().dawCopies), (QStringList{
                                                dir.filePath("Elsewhere/Running.app"),
                                                applications() + "/Logic Pro 10.app",
                                                applications() + "/B Logic.app",
                                                applications() + "/Logic Mobile.app",
                                                applications() + "/Logic Pro 9.app",
                                                inHome("Applications/Logic Pro.app"),
                                                dir.filePath("Volumes/Data/Logic Pro.app"),
                                                inHome("Downloads/Logic Pro.app"),
                                                inHome("Desktop/Logic Pro.app"),
                                            }));
}

TEST(FamilyScannerOrderTest, AnIdentifierOutsideTheListComesLast) {
    // The version and the location are the same for all, which leaves only the identifier and the
    // path to decide.
    const auto copy = [](const QString& identifier, const QString& path) {
        return AppCopy{QUrl::fromLocalFile(path), identifier, "X", "1", std::nullopt, AppLocation::applications};
    };
    const QStringList identifiers{"com.apple.logic10", "com.apple.mobilelogic"};
    const AppCopy unknown = copy("com.example.other", "/Applications/A.app");
    const AppCopy mobile = copy("com.apple.mobilelogic", "/Applications/Z.app");
    // By path A.app would come first, so this shows that the identifier is looked at before the
    // path.
    EXPECT_TRUE(FamilyScanner::copyOrder(mobile, unknown, {}, identifiers));
    EXPECT_FALSE(FamilyScanner::copyOrder(unknown, mobile, {}, identifiers));
    // Without an identifier list the path decides; equal copies are not ordered.
    EXPECT_TRUE(FamilyScanner::copyOrder(unknown, mobile, {}, {}));
    // A comparison used for sorting must be false for an element against itself; std::sort has
    // undefined behaviour otherwise.
    EXPECT_FALSE(FamilyScanner::copyOrder(unknown, unknown, {}, identifiers));
}

TEST_F(FamilyScannerTest, RunningAndLiveApplicationsFollowTheIdentifierOrder) {
    auto live = run(1, "com.ableton.live", "");
    auto mobile = run(2, "com.apple.mobilelogic", "");
    auto ended = run(3, "com.apple.logic10", "");
    ended->terminated = true;
    auto logic10 = run(4, "com.apple.logic10", "");

    const FamilyScanner scanner(workspace, appPaths);
    const QStringList identifiers{"com.apple.logic10", "com.apple.mobilelogic"};
    // The result is grouped by the order of the identifiers asked for, not by that of the
    // workspace, where mobile precedes both others. Within one identifier the workspace order
    // stays, so 3 comes before 4. Ended processes are kept here and dropped by liveApplications.
    EXPECT_EQ(scanner.runningApplications(identifiers), (Workspace::Applications{ended, logic10, mobile}));
    EXPECT_EQ(scanner.liveApplications(identifiers), (Workspace::Applications{logic10, mobile}));
    EXPECT_TRUE(scanner.liveApplications({"org.orvane.LogicOrvane"}).empty());
}

} // namespace
