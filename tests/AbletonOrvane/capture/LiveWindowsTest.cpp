/*
 * Checks how LiveWindows sorts the windows on screen and photographs one of them. A window belongs
 * to Live through the process id of the running application; its title, "device/track", then tells
 * plugin windows from the others. The tests fill a fake window list and a fake screen, and ask for
 * the lists, the matching window, the written report or the picture. Photographs go through a
 * permission check and the main queue, with one more attempt for a blank picture, all timed by a
 * virtual clock.
 */
#include "AbletonOrvane/capture/LiveWindows.h"
#include "AbletonOrvane/capture/LiveCaptureError.h"
#include "OrvaneCore/capture/CaptureCancelled.h"
#include "OrvaneCore/model/CaptureError.h"
#include "platform/fakes/FakeRunningApplication.h"
#include "platform/fakes/FakeScreenCapture.h"
#include "platform/fakes/FakeWindowList.h"
#include "platform/fakes/FakeWorkspace.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/VirtualClock.h"
#include "tests/support/Thrown.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <thread>

namespace orvane::live {
namespace {

using orvane::testing::thrown;
using platform::FakeWindowList;
using namespace std::chrono_literals;

// The fake application and the windows made by live() share this id. That is what makes them
// Live's windows, whatever the owner name says.
constexpr qint64 livePid = 4310;
const QString captureTrack = QStringLiteral("Orvane (capture)");

// The default size is well above the limits for a plugin window, so a test about small windows has
// to give its own bounds.
QVariantMap live(quint32 id, const QString& title, const QRectF& bounds = QRectF(0, 0, 640, 420)) {
    return FakeWindowList::entry(id, livePid, QStringLiteral("Live"), title, bounds);
}

// Has another process id, so the window stays outside Live even when its owner's name contains
// "Live".
QVariantMap other(quint32 id, const QString& owner, const QString& title,
                  const QRectF& bounds = QRectF(0, 0, 640, 420)) {
    return FakeWindowList::entry(id, 777, owner, title, bounds);
}

// A new QImage holds undefined pixels, so it is filled before use.
QImage picture(int width, int height, Qt::GlobalColor color) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Grabs answer with the queued pictures first, then with the windows on screen; each grab notes
// the thread it ran on.
struct SequencedScreen : platform::FakeScreenCapture {
    std::optional<WindowImage> grab(quint32 windowNumber) override {
        // Noted before the picture is chosen, so a grab that finds no window is counted as well.
        threads.push_back(std::this_thread::get_id());
        if (next.empty())
            return FakeScreenCapture::grab(windowNumber);
        // The base class notes its own grabs. The queued ones skip it and have to be added here
        // for the totals to be right.
        grabs.append(windowNumber);
        const QImage image = next.front();
        next.pop_front();
        return WindowImage{image, 1};
    }
    std::deque<QImage> next;
    // Written without a lock, so a test with a second thread may read it only after joining that
    // thread.
    std::vector<std::thread::id> threads;
};

// The members are built in the order they are declared, and each one is made from those above it.
// The windows object must therefore stay last.
class LiveWindowsTest : public ::testing::Test {
protected:
    void SetUp() override { setLiveRunning(true); }

    // Starting or quitting Live changes only the list of applications. The windows already listed
    // stay, which lets a test see what happens to them once their process is gone.
    void setLiveRunning(bool running) {
        workspace.running.clear();
        if (running)
            workspace.running = {std::make_shared<platform::FakeRunningApplication>(livePid, "com.ableton.live")};
    }
    QStringList ids(const QList<LiveWindow>& found) const {
        QStringList result;
        for (const LiveWindow& window : found)
            result << QString::number(window.id);
        return result;
    }
    // Gives the id alone, or nothing when no window matches. The ids in passOver are skipped as if
    // they were not on screen.
    std::optional<quint32> onTrack(const QString& track = captureTrack, const QSet<quint32>& passOver = {}) const {
        const auto window = windows.livePluginWindow(QStringLiteral("Synth A"), track, passOver);
        return window ? std::optional<quint32>(window->id) : std::nullopt;
    }
    // Lists the window and returns the matching LiveWindow. No picture is set, so a test that
    // expects one must add it to the screen itself.
    LiveWindow shown(quint32 id, double height) {
        const QVariantMap entry = live(id, QStringLiteral("Verb/Orvane (capture)"), QRectF(0, 0, 300, height));
        list.setWindows({entry});
        return *LiveWindow::fromInfo(entry);
    }

    platform::VirtualClock clock;
    platform::ManualMainQueue queue{clock};
    FakeWindowList list{clock};
    platform::FakeWorkspace workspace;
    SequencedScreen screen;
    ScreenCapture capture{screen};
    ScreenCapturePermission permission{screen, workspace};
    LiveWindows windows{list, workspace, capture, permission, clock, queue};
};

// Sizes are cut to whole points and not rounded: 640.9×420.2 reads 640×420. A missing owner name
// becomes "?", and the position is not part of the text.
TEST_F(LiveWindowsTest, SummaryNamesOwnerSizeLayerAndTitle) {
    const struct {
        QVariantMap entry;
        QString summary;
    } cases[] = {
        {FakeWindowList::entry(8121, livePid, "Live", "Synth A/Audio 1", QRectF(3, 4, 640.9, 420.2)),
         QStringLiteral("n°8121, « Live » (pid 4310), 640×420, niveau 0, « Synth A/Audio 1 »")},
        {FakeWindowList::entry(5, 12, "Live", "", QRectF(0, 0, 200, 120), 3),
         QStringLiteral("n°5, « Live » (pid 12), 200×120, niveau 3, sans titre")},
        {[] {
             QVariantMap entry = FakeWindowList::entry(6, 12, "x", "T", QRectF(0, 0, 10, 10));
             entry.remove(platform::WindowList::ownerNameKey);
             return entry;
         }(),
         QStringLiteral("n°6, « ? » (pid 12), 10×10, niveau 0, « T »")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LiveWindow::fromInfo(c.entry)->summary(), c.summary);
}

// The three lists narrow down step by step. Full transparency removes window 9 from the first,
// another process removes window 2 from the second. The third needs a slash in the title, no
// "Ableton Live" in either case of letters, and more than 150×100 points.
TEST_F(LiveWindowsTest, ListsKeepLiveWindowsAndThenItsPluginWindows) {
    list.setWindows({
        live(1, "Synth A/Audio 1"),
        other(2, "Helper", "Synth B/Audio 1"),
        live(3, "Set.als - Ableton Live 12 Suite"),
        live(4, "Synth A/Audio 2 — ABLETON LIVE"),
        live(5, "Bass/Audio 1", QRectF(0, 0, 150, 300)),
        live(6, "Bass/Audio 1", QRectF(0, 0, 300, 100)),
        live(7, "Bass/Audio 1", QRectF(0, 0, 151, 101)),
        live(8, "Untitled"),
        [] {
            QVariantMap invisible = live(9, "Ghost/Audio 1");
            invisible.insert(platform::WindowList::alphaKey, 0.0);
            return invisible;
        }(),
    });

    EXPECT_EQ(ids(windows.visibleWindows()), QStringList({"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(ids(windows.liveWindows()), QStringList({"1", "3", "4", "5", "6", "7", "8"}));
    // Window 7, with 151×101, is just large enough; 150 wide or 100 high is not, which removes
    // windows 5 and 6.
    EXPECT_EQ(ids(windows.livePluginWindows()), QStringList({"1", "7"}));

    // Without a running application there is no process id to compare with, so both lists are
    // empty although the windows are still there.
    setLiveRunning(false);
    EXPECT_TRUE(windows.liveWindows().isEmpty());
    EXPECT_TRUE(windows.livePluginWindows().isEmpty());
}

// The track in the title decides, and windows of Live go before those of other processes even when
// these are further in front. Window 2 is listed before 4 and 5 but is taken only when both are
// passed over. Window 3 is on the track too, but its 150 points of width are too few.
TEST_F(LiveWindowsTest, LoadedPluginWindowIsFoundByItsTrackLiveFirst) {
    list.setWindows({live(1, "Synth A/Audio 1"), other(2, "Plugin Host", "Synth A/Orvane (capture)"),
                     live(3, "Synth A/Orvane (capture)", QRectF(0, 0, 150, 400)),
                     live(4, "Synth A (Live)/Orvane (capture)"), live(5, "Synth A/Orvane (capture)")});
    EXPECT_EQ(onTrack(), 4u);
    EXPECT_EQ(onTrack(captureTrack, {4}), 5u);
    EXPECT_EQ(onTrack(captureTrack, {4, 5}), 2u) << "another process's window when Live has none";
    EXPECT_EQ(onTrack(QStringLiteral("Audio 2")), std::nullopt);

    setLiveRunning(false);
    EXPECT_EQ(onTrack(), 2u) << "Live gone: any process's window still counts";
}

// Names are compared by their letters and digits without regard to case, so "Synth-A 2" finds
// "Synth A2". Any of the given names may match, and only the part before the slash counts.
TEST_F(LiveWindowsTest, OpenWindowIsFoundByTheNameKeyOfItsDevicePart) {
    list.setWindows({live(1, "Synth B/1-Audio"), live(2, "Synth A2/1-Audio"), live(3, "—/1-Audio")});
    const auto found = [&](const QStringList& names) {
        const auto window = windows.livePluginWindow(names);
        return window ? std::optional<quint32>(window->id) : std::nullopt;
    };
    EXPECT_EQ(found({"Synth-A 2"}), 2u);
    EXPECT_EQ(found({"Synth C", "synth b"}), 1u);
    EXPECT_EQ(found({"Synth C"}), std::nullopt);
    // Window 3 has a dash for a name. Reduced to letters and digits, both it and "?" leave
    // nothing, and two empty keys must not count as equal.
    EXPECT_EQ(found({"?"}), std::nullopt) << "a name without letters or digits matches nothing";
}

// Each window of Live gets the first verdict that applies. Being the chosen one comes first, so
// window 8123 is "RETENUE" in spite of its 100×80 points. Size comes before the title: "Small" is
// called too small although it has no slash either. Other processes follow at the end, and with a
// track given only those on that track are listed, whatever their size.
TEST_F(LiveWindowsTest, ReportGivesEachLiveWindowItsVerdictThenOtherProcesses) {
    list.setWindows({
        live(8123, "Tiny/Orvane (capture)", QRectF(0, 0, 100, 80)),
        live(2, "Small", QRectF(0, 0, 150, 300)),
        live(3, ""),
        live(4, "Set/Ableton Live 12"),
        live(5, "Main window"),
        live(6, "Synth A/Audio 1"),
        live(7, "Synth B/Orvane (capture)"),
        other(8, "Plugin Host", "Verb/Orvane (capture)", QRectF(0, 0, 10, 10)),
        other(9, "Plugin Host", "Verb/Audio 1"),
        other(10, "Live Helper", "Verb/Audio 1"),
        other(11, "Live Helper", "Ableton Live/x"),
    });
    const QString tail = QStringLiteral("640×420, niveau 0, ");
    EXPECT_EQ(
        windows.liveWindowReport(8123, captureTrack),
        QStringList({
            "n°8123, « Live » (pid 4310), 100×80, niveau 0, « Tiny/Orvane (capture) » — RETENUE",
            "n°2, « Live » (pid 4310), 150×300, niveau 0, « Small » — ignorée : trop petite",
            "n°3, « Live » (pid 4310), " + tail +
                "sans titre — ignorée : sans titre (autorisation Enregistrement de l'écran ?)",
            "n°4, « Live » (pid 4310), " + tail +
                "« Set/Ableton Live 12 » — ignorée : fenêtre principale ou autre (titre sans « appareil/piste »)",
            "n°5, « Live » (pid 4310), " + tail +
                "« Main window » — ignorée : fenêtre principale ou autre (titre sans « appareil/piste »)",
            "n°6, « Live » (pid 4310), " + tail + "« Synth A/Audio 1 » — ignorée : plugin d'une autre piste",
            "n°7, « Live » (pid 4310), " + tail +
                "« Synth B/Orvane (capture) » — fenêtre de plugin (une autre est plus en avant)",
            "hors du processus de Live : n°8, « Plugin Host » (pid 777), 10×10, niveau 0, « Verb/Orvane (capture) »",
        }));

    // Without a track, the other processes' windows count only when their owner names Live.
    const QStringList untracked = windows.liveWindowReport(10, std::nullopt);
    // With no track to compare, window 6 is no longer on the wrong one and becomes an ordinary
    // plugin window.
    EXPECT_EQ(untracked.at(5), "n°6, « Live » (pid 4310), " + tail +
                                   "« Synth A/Audio 1 » — fenêtre de plugin (une autre est plus en avant)");
    // The first seven lines belong to Live's seven windows. Of the others, 8 and 9 have an owner
    // that does not name Live, and 11 has "Ableton Live" in its title, so only 10 is left.
    EXPECT_EQ(untracked.mid(7), QStringList({"hors du processus de Live : n°10, « Live Helper » (pid 777), " + tail +
                                             "« Verb/Audio 1 » — RETENUE"}));
}

// The sentence about the missing windows takes the place of Live's lines, and windows of other
// processes on the track are still reported after it.
TEST_F(LiveWindowsTest, ReportWhenLiveShowsNothing) {
    const QString nothing = QStringLiteral("aucune fenêtre visible d'Ableton Live (Live masqué, autre bureau, ou "
                                           "fenêtres de plugin masquées quand Live n'est pas au premier plan ?)");
    list.setWindows({other(9, "Plugin Host", "Verb/Orvane (capture)")});
    EXPECT_EQ(windows.liveWindowReport(std::nullopt, captureTrack),
              QStringList({nothing, "hors du processus de Live : n°9, « Plugin Host » (pid 777), 640×420, niveau 0, "
                                    "« Verb/Orvane (capture) »"}));

    list.setWindows({live(1, "Synth A/Orvane (capture)")});
    setLiveRunning(false);
    EXPECT_EQ(windows.liveWindowReport(std::nullopt, captureTrack),
              QStringList({nothing, "hors du processus de Live : n°1, « Live » (pid 4310), 640×420, niveau 0, "
                                    "« Synth A/Orvane (capture) »"}))
        << "Live gone: its former windows are other processes' windows";
}

// The bar of 28 points is cut only when more than 100 would be left. At 128 exactly 100 would
// remain, so the picture stays whole; at 129 the cut gives 101, and 400 gives 372.
TEST_F(LiveWindowsTest, PhotographCutsTheTitleBarOnlyFromATallWindow) {
    list.setTitleBarHeight(28);
    const struct {
        double height;
        int pictureHeight;
    } cases[] = {{120, 120}, {128, 128}, {129, 101}, {400, 372}};
    for (const auto& c : cases) {
        const LiveWindow window = shown(20, c.height);
        screen.windows[20] = {picture(300, int(c.height), Qt::white), 1};
        EXPECT_EQ(windows.captureLiveWindow(window, {}).height(), c.pictureHeight) << c.height;
    }
}

// A plugin may not have drawn its window yet, so a blank picture is worth a second try after
// blankRetryDelay. A second blank one is an error.
TEST_F(LiveWindowsTest, BlankPictureIsTakenAgainOnceAfterTheWait) {
    const LiveWindow window = shown(20, 300);
    // Once the queued pictures are used up, each grab falls back on this black one.
    screen.windows[20] = {picture(300, 300, Qt::black), 1};

    screen.next = {picture(300, 300, Qt::black), picture(300, 300, Qt::white)};
    const auto start = clock.now();
    EXPECT_EQ(windows.captureLiveWindow(window, {}).pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(clock.now() - start, LiveWindows::blankRetryDelay);

    // The queue is empty now, so both attempts see black. With the two grabs of the first call
    // that makes four.
    EXPECT_EQ(thrown<CaptureError>([&] { windows.captureLiveWindow(window, {}); }),
              CaptureError(CaptureError::Case::blankCapture));
    EXPECT_EQ(screen.grabs.size(), 4);

    platform::CancellationToken stop;
    // Already cancelled before the call: the first photograph is still taken, and the stop is
    // noticed when the wait for the second would begin.
    stop.cancel();
    EXPECT_TRUE(thrown<CaptureCancelled>([&] { windows.captureLiveWindow(window, stop); }));
    EXPECT_EQ(screen.grabs.size(), 5) << "no second photograph after a stop";
}

// The refusal is found before the screen is touched. The permission is asked for once, and the
// call fails without waiting for an answer.
TEST_F(LiveWindowsTest, PermissionRefusedIsAskedForAndNothingIsPhotographed) {
    const LiveWindow window = shown(20, 300);
    screen.granted = false;
    EXPECT_EQ(thrown<CaptureError>([&] { windows.captureLiveWindow(window, {}); }),
              CaptureError(CaptureError::Case::permissionDenied));
    EXPECT_EQ(screen.requests, 1);
    EXPECT_TRUE(screen.grabs.isEmpty());
}

// A capture may run on its own thread, but the photograph has to be taken on the main one. The
// test thread plays the main thread here.
TEST_F(LiveWindowsTest, GoneWindowFromACaptureThreadIsPhotographedOnTheMainThread) {
    // The screen has no picture for window 20, as if it had closed after it was found.
    const LiveWindow window = shown(20, 300);
    std::optional<LiveCaptureError> error;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        error = thrown<LiveCaptureError>([&] { windows.captureLiveWindow(window, {}); });
        // Set last, so that the queue is kept running until the error has been stored.
        done = true;
    });
    // The worker waits for work it hands to this queue. Joining it without running the queue first
    // would block both threads.
    EXPECT_TRUE(queue.runUntil([&] { return done.load(); }));
    worker.join();

    EXPECT_EQ(error, LiveCaptureError::windowNotCapturable(window.summary()));
    // A single grab: a window that is gone is not tried again, unlike a blank picture.
    ASSERT_EQ(screen.threads.size(), 1u);
    EXPECT_EQ(screen.threads.front(), std::this_thread::get_id());
}

} // namespace
} // namespace orvane::live
