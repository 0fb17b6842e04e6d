/*
 * Drives a BridgeMonitor with fakes only: a scripted peer that refuses or answers, a virtual clock
 * and a main queue run by hand, so that delays and probes take no real waiting. A tick starts a
 * probe on a worker, and its result counts only once the queue delivers it. The verdict then shows
 * in two places the tests compare: the warning held by the centre and the logged lines. Each test
 * sets when Live started, the time and the peer's mood before it ticks.
 */
#include "AbletonOrvane/bridge/BridgeMonitor.h"
#include "platform/Worker.h"
#include "platform/fakes/FakeRunningApplication.h"
#include "platform/fakes/FakeWorkspace.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/ScriptedPrompter.h"
#include "platform/fakes/VirtualClock.h"
#include "tests/support/live/ScriptedBridgePeer.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::live;
using namespace std::chrono_literals;

namespace {

// The %1 takes the port at run time, since the scripted peer's port is only known once it exists;
// silent() fills it in.
const QString silentLine =
    "Remote Script OrvaneBridge muet (rien n'écoute sur le port %1) : avertissement affiché dans "
    "le menu 🧩 et la bibliothèque. Dans Live : Réglages (Settings) › Tempo & MIDI › Surface de "
    "contrôle (Control Surface) = OrvaneBridge.";
const QString backLine = "Remote Script OrvaneBridge de nouveau à l'écoute dans Live : avertissement retiré.";
const QString closedLine = "Live fermé : avertissement « surface de contrôle » retiré.";

// The monitor is declared last because its initialiser uses the peer, the centre, the queue, the
// clock and the workspace; it is also destroyed before them.
class BridgeMonitorTest : public ::testing::Test {
protected:
    void SetUp() override { peer.setRefusing(true); }
    // The workers end first, then the queue delivers what they posted while the fixture's members
    // still exist. The other way round, a late result could be posted after the queue was emptied.
    void TearDown() override {
        platform::Worker::waitForAll();
        queue.runPending();
    }

    // The launch date counts back from the virtual clock, so 0 means launched now and 3600 an hour
    // ago. It replaces whatever application was running.
    void launchLive(qint64 secondsAgo) {
        auto live = std::make_shared<platform::FakeRunningApplication>(5, "com.ableton.live");
        live->launched = clock.date().addSecs(-secondsAgo);
        workspace.running = {live};
    }
    // One periodic tick, its probe answered.
    void tick() {
        monitor.tick();
        ASSERT_TRUE(queue.runUntil([this] { return !monitor.isProbing(); }));
    }
    void after(qint64 seconds) { clock.advance(std::chrono::seconds(seconds)); }
    bool warned() const { return center.current().has_value(); }
    QString silent() const { return silentLine.arg(peer.port()); }

    orvane::live::testing::ScriptedBridgePeer peer;
    platform::VirtualClock clock;
    platform::ManualMainQueue queue{clock};
    platform::FakeWorkspace workspace;
    platform::ScriptedPrompter prompter;
    DAWWarningCenter center{queue, prompter, [] {}};
    QStringList lines;
    BridgeMonitor monitor{BridgeClient(peer.clientEnvironment(clock, queue)),
                          center,
                          [this](LogLevel level, const QString& message) {
                              // The level goes in front of the text as a number, so one comparison
                              // checks both: "2 " for the silence, "1 " for the return and "0 "
                              // for Live closed.
                              lines << QString::number(int(LogLevel::Value(level))) + " " + message;
                          },
                          clock.date(),
                          queue,
                          clock,
                          workspace};
};

TEST_F(BridgeMonitorTest, TheGraceStartsAtTheLaterOfLiveAndTheProgram) {
    // Live has run for an hour when the program starts: 60 s after the program's start.
    launchLive(3600);
    // Ticks at 0, 30 and 59 s stay quiet and the one at 60 s warns, so the limit itself is already
    // past the grace.
    tick();
    after(30);
    tick();
    after(29);
    tick();
    EXPECT_FALSE(warned());
    EXPECT_TRUE(lines.isEmpty());
    after(1);
    tick();
    EXPECT_EQ(center.current(), BridgeMonitor::bridgeSilenceWarning());
    // The script is still silent, yet no second line is logged: lines mark a change of state, not
    // a probe.
    tick();
    EXPECT_EQ(lines, QStringList{"2 " + silent()});

    // Live quits with the warning shown, then starts again: 60 s after its own launch.
    workspace.running.clear();
    tick();
    EXPECT_FALSE(warned());
    tick();
    EXPECT_EQ(lines.mid(1), QStringList{"0 " + closedLine});
    after(600);
    // This launch comes 660 s after the program's start, so only a grace counted from Live's own
    // launch keeps the tick at 690 s quiet and warns at 720 s.
    launchLive(0);
    after(30);
    tick();
    EXPECT_FALSE(warned());
    after(30);
    tick();
    EXPECT_TRUE(warned());

    // The script answers: one success line.
    peer.setRefusing(false);
    tick();
    tick();
    EXPECT_FALSE(warned());
    EXPECT_EQ(lines.mid(2), (QStringList{"2 " + silent(), "1 " + backLine}));

    // Live without a launch date has run since ever; the script stops: warned at the next tick.
    workspace.running = {std::make_shared<platform::FakeRunningApplication>(6, "com.ableton.live")};
    peer.setRefusing(true);
    tick();
    EXPECT_TRUE(warned());
}

TEST_F(BridgeMonitorTest, StartInstallsTheRecheckAndTicksEveryFiveSecondsOnce) {
    launchLive(3600);
    after(120);
    monitor.start();
    monitor.start();
    // A second timer would make two ticks every five seconds.
    EXPECT_EQ(queue.scheduledCount(), 1);
    // The queue has not advanced yet, so this probe comes from start() itself and not from the
    // five-second timer.
    ASSERT_TRUE(queue.runUntil([this] { return !monitor.isProbing(); }));
    EXPECT_TRUE(warned());

    peer.setRefusing(false);
    queue.advance(5s);
    ASSERT_TRUE(queue.runUntil([this] { return !monitor.isProbing(); }));
    EXPECT_FALSE(warned());
    EXPECT_EQ(queue.scheduledCount(), 1);

    // The warning centre's re-check probes at once.
    peer.setRefusing(true);
    ASSERT_TRUE(center.recheck());
    center.recheck()();
    // The warning is there without running the queue: the re-check gives its verdict before it
    // returns.
    EXPECT_TRUE(warned());
    EXPECT_EQ(lines.size(), 3);
}

TEST_F(BridgeMonitorTest, ATickDuringAProbeDoesNothing) {
    launchLive(3600);
    after(120);
    peer.setRefusing(false);
    monitor.tick();
    EXPECT_TRUE(monitor.isProbing());
    monitor.tick();
    ASSERT_TRUE(queue.runUntil([this] { return !monitor.isProbing(); }));
    // Once the workers are done, a second probe would have left its result in the queue; zero
    // pending calls shows that none was started.
    platform::Worker::waitForAll();
    EXPECT_EQ(queue.runPending(), 0);
}

TEST_F(BridgeMonitorTest, APeriodicProbeOlderThanACheckIsDropped) {
    launchLive(3600);
    after(120);
    tick();
    ASSERT_TRUE(warned());

    // A periodic probe finds the script silent; before its result is evaluated, the script comes
    // up and an insertion's check withdraws the warning.
    monitor.tick();
    // The worker ends but the queue is not run, so the result "silent" stays waiting while the
    // newer check below is made.
    platform::Worker::waitForAll();
    peer.setRefusing(false);
    monitor.checkNow();
    EXPECT_FALSE(warned());
    // The outdated result arrives now. It must end the probing state, or no later tick would
    // probe, but it must not bring the warning back.
    queue.runPending();
    EXPECT_FALSE(monitor.isProbing());
    EXPECT_FALSE(warned());
    EXPECT_EQ(lines, (QStringList{"2 " + silent(), "1 " + backLine}));

    // The next periodic probe is evaluated again.
    peer.setRefusing(true);
    tick();
    EXPECT_TRUE(warned());
}

TEST_F(BridgeMonitorTest, TheWarningsTexts) {
    const DAWWarning warning = BridgeMonitor::bridgeSilenceWarning();
    // U+FE0E after the sign asks for its plain text form instead of the coloured one.
    EXPECT_TRUE(warning.menuTitle.startsWith(QString::fromUtf16(u"\u26A0\uFE0E Live : ")));
    EXPECT_TRUE(warning.alertText.endsWith("\n\nCet avertissement disparaît dès que le script répond."));
}

} // namespace
