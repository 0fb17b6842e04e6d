/*
 * Exercises the model's own state rather than one feature: stored settings, recognising a start at
 * login, refreshes, messages and alerts, capture records and the lists made for the views. Most
 * tests prepare the fakes, build the model with the first model() call and then cause an event.
 * Refreshes are not visible directly, so tests count the queries the fake workspace's registry
 * receives. The login rules are tested as plain functions with fixed dates, without a model.
 */
#include "tests/OrvaneHub/HubFixture.h"

#include "OrvaneHub/LoginLaunch.h"
#include "family/CaptureActivity.h"
#include "family/OrvaneFamily.h"

using namespace orvane;
using namespace orvane::hub;
using namespace orvane::hub::testing;
using platform::LoginItemStatus;

namespace {

using HubModelTest = HubFixture;

TEST_F(HubModelTest, SettingsReadTheirDefaultsAndAreWrittenOnEveryAssignment) {
    // Stored before the first model() call so that the model meets an unknown value and has to
    // fall back to asking.
    defaults.set("dawQuitAction", "bogus");
    // One entry that is not a string makes the whole dictionary read as empty: the valid \"logic\"
    // path is dropped along with the number 3.
    defaults.set("preferredDAWCopies", QVariantMap{{"logic", "/Applications/Logic Pro.app"}, {"ableton", 3}});
    EXPECT_TRUE(model().openDAWOnClick());
    EXPECT_FALSE(model().autoMode());
    EXPECT_EQ(model().dawQuitAction(), DAWQuitAction::ask);
    EXPECT_TRUE(model().preferredDAWCopies().isEmpty());
    EXPECT_EQ(defaults.string("dawQuitAction"), "bogus"); // not rewritten by reading

    int changes = 0;
    QObject::connect(&model(), &HubModel::autoModeChanged, [&] { ++changes; });
    // Assigning the value already in force still writes it, one write more than before, but emits
    // no change signal. The signal comes only when false becomes true.
    const int writes = defaults.writes();
    model().setAutoMode(false);
    EXPECT_EQ(defaults.writes(), writes + 1);
    EXPECT_EQ(changes, 0);
    model().setAutoMode(true);
    EXPECT_EQ(changes, 1);
    model().setDAWQuitAction(DAWQuitAction::keep);
    EXPECT_EQ(defaults.string("dawQuitAction"), "keep");
}

TEST(LoginLaunchTest, ALaunchAtLoginNeedsTheItemEnabledAndALoginUnderThreeMinutesOld) {
    const QDateTime now(QDate(2025, 3, 14), QTime(9, 5), Qt::UTC);
    struct Case {
        LoginItemStatus status;
        std::optional<qint64> secondsAgo;
        bool expected;
    };
    // The limit of 180 seconds is exclusive: 179 counts as a login launch and 180 does not. A
    // login 30 seconds in the future, as after a clock change, still counts. Without an enabled
    // item or a known login the answer is no.
    const Case cases[] = {
        {LoginItemStatus::enabled, 179, true},           {LoginItemStatus::enabled, 180, false},
        {LoginItemStatus::enabled, -30, true},           {LoginItemStatus::notRegistered, 10, false},
        {LoginItemStatus::enabled, std::nullopt, false},
    };
    for (const Case& c : cases) {
        // The age is subtracted, so -30 gives a date 30 seconds after now.
        const auto login = c.secondsAgo ? std::optional(now.addSecs(-*c.secondsAgo)) : std::nullopt;
        EXPECT_EQ(LoginLaunch::isLoginLaunch(c.status, login, now), c.expected) << c.secondsAgo.value_or(-1);
    }

    platform::FakeLoginRecords records;
    // The records are deliberately out of order. For alice the ages are 500, 60 and 90 seconds,
    // and the newest, 60, wins although it is neither first nor last and sits on another terminal.
    // The 5-second record belongs to bob and must not be taken.
    records.records = {{"alice", "tty1", now.addSecs(-500)},
                       {"bob", "tty2", now.addSecs(-5)},
                       {"alice", "pts/0", now.addSecs(-60)},
                       {"alice", "tty1", now.addSecs(-90)}};
    EXPECT_EQ(LoginLaunch::lastConsoleLoginDate(records, "alice"), now.addSecs(-60));
    EXPECT_EQ(LoginLaunch::lastConsoleLoginDate(records, "carol"), std::nullopt);
    EXPECT_TRUE(LoginLaunch::isLoginItemOpenEvent({"OrvaneHub", "--login-item"}));
    EXPECT_FALSE(LoginLaunch::isLoginItemOpenEvent({"OrvaneHub"}));
}

TEST_F(HubModelTest, TheModelKnowsALoginLaunchFromItsCreation) {
    // The status and the record are set before the model exists, since the test is about what it
    // knows from its creation. The login is 20 seconds old, well within the limit.
    loginItems.currentStatus = LoginItemStatus::enabled;
    loginRecords.records = {{platform::LoginRecords::currentUserName(), "tty1", clock.date().addSecs(-20)}};
    EXPECT_TRUE(model().isLoginLaunch());
    EXPECT_EQ(model().loginItemStatus(), LoginItemStatus::enabled);
}

TEST_F(HubModelTest, OnlyTheFamilysApplicationsCauseARefreshAndOnlyItsDAWsAnAutomaticLaunch) {
    install(applications(), "Logic Pro", "com.apple.logic10", "11.2");
    const QString edition = install(applications(), "LogicOrvane", "org.orvane.LogicOrvane");
    model().setAutoMode(true);
    const auto countQueries = [&] { return workspace.registryQueries.size(); };
    // Taken after the model is built and the mode is set, so that their own queries do not count.
    int queries = countQueries();

    run(10, "com.example.editor", "/Applications/Editor.app");
    EXPECT_EQ(countQueries(), queries);
    // The edition belongs to the family, so its start causes a refresh, but only a DAW's start may
    // open something.
    run(11, "org.orvane.LogicOrvane", edition);
    EXPECT_GT(countQueries(), queries);
    EXPECT_TRUE(workspace.heldOpenings.isEmpty());

    // The edition has to be closed again, or the DAW's start would find it already running and
    // have nothing to open.
    workspace.quit(workspace.running.back());
    queue.runPending();
    run(12, "com.apple.logic10", applications() + "/Logic Pro.app");
    ASSERT_EQ(workspace.heldOpenings.size(), 1);
    EXPECT_EQ(workspace.heldOpenings.front().bundlePath, edition);
    // An automatic launch leaves the edition in the background, unlike a click, which opens it in
    // front.
    EXPECT_FALSE(workspace.heldOpenings.front().activates);
    ASSERT_TRUE(workspace.finishOpening());
    ASSERT_TRUE(model().message());
    EXPECT_EQ(model().message()->text, "Mode automatique : Logic Pro s'est ouvert, LogicOrvane 1.0 lancée.");
}

TEST_F(HubModelTest, WarningsAndErrorsBecomeAlertsOnlyWithoutTheTilesWindow) {
    using Level = HubMessage::Level;
    struct Case {
        Level level;
        std::optional<bool> alert;
        bool tilesVisible;
        bool shown;
    };
    // Without an explicit choice the level and the tiles window decide: warnings and errors alert
    // only when the window is hidden. An explicit choice overrides both, so an info with true
    // alerts even over visible tiles and an error with false stays silent. The message itself is
    // set in all six cases.
    const Case cases[] = {
        {Level::info, std::nullopt, false, false},
        {Level::warning, std::nullopt, false, true},
        {Level::warning, std::nullopt, true, false},
        {Level::error, std::nullopt, false, true},
        {Level::info, true, true, true},
        {Level::error, false, false, false},
    };
    for (const Case& c : cases) {
        prompter.alerts.clear();
        model().setTilesWindowVisibleTest([&] { return c.tilesVisible; });
        model().post(c.level, "x", c.alert);
        EXPECT_EQ(prompter.alerts.size(), c.shown ? 1u : 0u) << int(c.level) << c.tilesVisible;
        EXPECT_EQ(model().message()->text, "x");
        if (c.shown) {
            EXPECT_EQ(prompter.alerts.front().title, "OrvaneHub");
        }
    }
}

TEST_F(HubModelTest, CapturesHoldOnlyLiveProcessesWhoseRecordSaysTheyCapture) {
    install(applications(), "Logic Pro", "com.apple.logic10");
    const QString edition = install(applications(), "LogicOrvane", "org.orvane.LogicOrvane");
    // Added without an announcement: the capture check needs process 77 to be in the running list,
    // nothing more.
    run(77, "org.orvane.LogicOrvane", edition, false);
    family::CaptureActivity activity(notifications, clock, paths);
    // Builds the model now, so that it is already there when the first record is written.
    model();
    activity.write(true, QString("capture de 3 plugins"), "org.orvane.LogicOrvane", 77);
    ASSERT_EQ(model().captures().size(), 1);
    EXPECT_EQ(model().captures().value("logic").label, "capture de 3 plugins");
    // No running application has pid 78. The new record takes the place of the one for 77, so the
    // capture disappears although this record also says it is capturing.
    activity.write(true, std::nullopt, "org.orvane.LogicOrvane", 78); // an older instance's record
    EXPECT_TRUE(model().captures().isEmpty());
}

TEST_F(HubModelTest, EventsDuringAnAlertWaitForItsEnd) {
    install(applications(), "Logic Pro", "com.apple.logic10");
    install(applications(), "LogicOrvane", "org.orvane.LogicOrvane");
    model();
    // Starts at -1 so that the check for 0 also fails if the alert is never shown and the callback
    // never runs.
    int refreshesDuringAlert = -1;
    prompter.onAlert = [&](const platform::AlertRequest&) {
        const int before = workspace.registryQueries.size();
        // Becoming active normally causes a refresh. While the alert is open it must only be
        // remembered, so the query count stays the same here and rises once post() has returned.
        model().applicationBecameActive();
        refreshesDuringAlert = workspace.registryQueries.size() - before;
        return platform::AlertResponse{};
    };
    const int before = workspace.registryQueries.size();
    model().post(HubMessage::Level::error, "panne");
    EXPECT_EQ(refreshesDuringAlert, 0);
    EXPECT_GT(workspace.registryQueries.size(), before);
}

TEST_F(HubModelTest, ListsForTheViewsLeaveOutUnreleasedMembers) {
    install(applications(), "Logic Pro", "com.apple.logic10");
    // LUNA is installed but not released yet, so it must be missing from both lists: it is neither
    // shown as installed nor offered among those to install.
    install(applications(), "LUNA", "com.uaudio.luna");
    QStringList installed;
    for (const auto& status : model().installedStatuses())
        installed.append(status.member.id);
    EXPECT_EQ(installed, QStringList{"logic"});
    ASSERT_EQ(model().notInstalledMembers().size(), 1u);
    EXPECT_EQ(model().notInstalledMembers().front().id, "ableton");
}

} // namespace
