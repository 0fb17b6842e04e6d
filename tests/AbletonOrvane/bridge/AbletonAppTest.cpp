/*
 * Checks how copies of Ableton Live are found, ordered and described. The copies are real bundles
 * written into a temporary folder, and the fake workspace supplies those registered elsewhere and
 * the running processes. The listing joins these sources, drops duplicates and puts the running
 * copy first, then the others by version. The edition and the summary line are tested apart from
 * it, on plain values that need no disk.
 */
#include "AbletonOrvane/bridge/AbletonApp.h"
#include "platform/fakes/BundleFixture.h"
#include "platform/fakes/FakeRunningApplication.h"
#include "platform/fakes/FakeWorkspace.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane::live;
using orvane::platform::AppPaths;
using orvane::platform::BundleFixture;
using orvane::platform::FakeRunningApplication;
using orvane::platform::FakeWorkspace;

namespace {

// Gives each test its own temporary home and system root, so the copies installed on the machine
// do not enter the results.
class AbletonAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        paths.home = dir.filePath("home");
        paths.systemRoot = dir.filePath("root");
    }
    QString applications() const { return paths.system("/Applications"); }
    QString live(const QString& path, const QString& version, const QString& id = "com.ableton.live") {
        EXPECT_TRUE(BundleFixture::write(path, BundleFixture::info(id, version, version)));
        return path;
    }
    // Scans again at each call, so it reflects the bundles and the workspace as they are at that
    // moment.
    std::vector<QString> names() const {
        std::vector<QString> result;
        for (const auto& installation : AbletonApp::installations(workspace, paths))
            result.push_back(installation.name);
        return result;
    }

    QTemporaryDir dir;
    AppPaths paths;
    FakeWorkspace workspace;
};

TEST_F(AbletonAppTest, ListsEachCopyOnceRunningFirstThenNewestFirst) {
    live(applications() + "/Ableton Live 12.1.5 Suite.app", "12.1.5");
    // Versions are compared number by number: 12.1.10 comes before 12.1.5, although as text "10"
    // would sort below "5".
    live(applications() + "/Ableton Live 12.1.10 Suite.app", "12.1.10");
    live(applications() + "/Ableton Live 11 Lite.app", "11.3.2");
    // With no version to compare, this copy ends up last.
    live(applications() + "/Ableton Live Old.app", "");
    // Version 99 would put this bundle and the next entry first if they were accepted. This one is
    // refused for its identifier, the next for not being an .app, although its Info.plist is
    // valid.
    live(applications() + "/Ableton Live 12 Suite.app", "99", "com.example.notlive");
    live(applications() + "/Ableton Live Notes.txt", "99");
    const QString elsewhere = live(dir.filePath("Studio/Live.app"), "12.0");
    // The first path lies outside the applications folder, so it is found only through the
    // workspace. The second is a copy already found there, spelled with "/./", and must not be
    // listed twice.
    workspace.registered["com.ableton.live"] = {elsewhere, applications() + "/./Ableton Live 11 Lite.app"};

    EXPECT_EQ(names(), (std::vector<QString>{"Ableton Live 12.1.10 Suite", "Ableton Live 12.1.5 Suite", "Live",
                                             "Ableton Live 11 Lite", "Ableton Live Old"}));

    // The trailing slash must not keep the process from being matched with its copy: the count
    // stays at 5, and 11.3.2 moves from fourth place to first.
    const auto running =
        std::make_shared<FakeRunningApplication>(7, "com.ableton.live", applications() + "/Ableton Live 11 Lite.app/");
    workspace.running = {running};
    const auto installations = AbletonApp::installations(workspace, paths);
    ASSERT_EQ(installations.size(), 5u);
    EXPECT_EQ(installations[0].name, "Ableton Live 11 Lite");
    EXPECT_TRUE(installations[0].isRunning);
    EXPECT_EQ(installations[0].path, running->bundlePath());
    EXPECT_EQ(installations[0].edition, "Lite");
    EXPECT_FALSE(installations[1].isRunning);
}

TEST_F(AbletonAppTest, TheRunningApplicationIsTheFirstThatHasNotTerminated) {
    const auto gone = std::make_shared<FakeRunningApplication>(1, "com.ableton.live");
    gone->terminated = true;
    const auto alive = std::make_shared<FakeRunningApplication>(2, "com.ableton.live");
    // The order matters: another application and a terminated Live both come before the process
    // that must be returned, so taking the first entry, or the first with the right identifier,
    // would fail.
    workspace.running = {std::make_shared<FakeRunningApplication>(3, "com.example.daw"), gone, alive};
    EXPECT_EQ(AbletonApp::runningApplication(workspace), alive);
    workspace.running = {gone};
    EXPECT_EQ(AbletonApp::runningApplication(workspace), nullptr);
}

TEST(AbletonAppEditionTest, TheFirstEditionWordFoundInTheNameOrTheInfoNames) {
    // The cases show that the word may come from the bundle's name or from its info, that "Suite"
    // in the info wins over "Lite" in the name, that case is ignored, and that a value which is
    // not text, such as a list, is passed over.
    const struct {
        const char* name;
        QVariantMap info;
        const char* expected;
    } cases[] = {
        {"Ableton Live 12 Lite", {}, "Lite"},
        {"Ableton Live 12", {{"CFBundleGetInfoString", "Live 12.1, trial version"}}, "Trial (version d'essai)"},
        {"Ableton Live 12 Lite", {{"CFBundleName", "Live Suite"}}, "Suite"},
        {"Ableton Live", {{"CFBundleDisplayName", "Live STANDARD"}}, "Standard"},
        {"Ableton Live", {{"CFBundleName", QVariantList{"Intro"}}}, "non indiquée"},
        {"Ableton Live 12", {}, "non indiquée"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AbletonApp::edition(c.name, c.info), c.expected) << c.name;
}

TEST(AbletonAppSummaryTest, TheBuildIsShownOnlyWhenItSaysMore) {
    // Build and version are equal here, so the summary leaves the build out. Once they differ it
    // appears in parentheses, and it stays there when the version is missing.
    AbletonApp::Installation copy{
        "/Applications/Ableton Live 12 Suite.app", "Ableton Live 12 Suite", "12.1.5", "12.1.5", true, "Suite"};
    EXPECT_EQ(copy.summaryLine(),
              "Ableton Live 12 Suite 12.1.5 — édition Suite — /Applications/Ableton Live 12 Suite.app (ouvert)");
    copy.build = "2024-11-05";
    copy.isRunning = false;
    EXPECT_EQ(copy.summaryLine(), "Ableton Live 12 Suite 12.1.5 (build 2024-11-05) — édition Suite — "
                                  "/Applications/Ableton Live 12 Suite.app (fermé)");
    copy.version.reset();
    EXPECT_EQ(copy.summaryLine(), "Ableton Live 12 Suite (build 2024-11-05) — édition Suite — "
                                  "/Applications/Ableton Live 12 Suite.app (fermé)");
}

} // namespace
