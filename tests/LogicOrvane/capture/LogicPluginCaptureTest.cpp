// One plug-in captured inside Logic on virtual time: a scripted Logic session (insertion, « open »
// button, window closing) and windows scripted on the fake window list and screen, so the waits,
// the settle sleep, the blank retry and the failures are timed and worded exactly.
#include "LogicOrvane/capture/LogicPluginCapture.h"

#include "LogicOrvane/capture/LogicCaptureError.h"
#include "LogicOrvane/capture/LogicCaptureSession.h"
#include "LogicOrvane/capture/LogicWindowFinder.h"
#include "LogicOrvane/capture/StripStart.h"
#include "LogicOrvane/capture/TestTrackIdentity.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "OrvaneCore/capture/CaptureCancelled.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/model/CaptureError.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "platform/fakes/FakeScreenCapture.h"
#include "tests/LogicOrvane/capture/LogicCaptureWindows.h"
#include "tests/support/Thrown.h"
#include "tests/support/core/CaptureWorld.h"
#include "tests/support/core/PluginFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace orvane::logic {
namespace {

using namespace std::chrono_literals;
using orvane::testing::thrown;

constexpr qint64 logicPid = 6120;
const QRectF mainFrame(0, 0, 1800, 1100);
// The 820×540 appears twice in the expected texts: as the size of the picture, whose fake image is
// made equally large, and as the size of the window.
const QRectF pluginFrame(300, 200, 820, 540);

// The entry belongs to logicPid, so the finder takes it for one of Logic's windows. The layer is
// what the messages call « niveau »: 0 for the project window and 3 for the plug-in's.
QVariantMap logicWindow(quint32 id, const QRectF& frame, const QString& title, int layer = 0) {
    return platform::FakeWindowList::entry(id, logicPid, QStringLiteral("Logic Pro"), title, frame, layer);
}

double seconds(platform::Clock::Duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// Logic as the capture's steps see it: only the steps a capture of one plug-in takes answer.
class ScriptedSession : public LogicCaptureSession {
public:
    bool logEnvironment() override { return false; }
    // This nullopt empties the outer optional, so it reads as Logic not answering, not as an
    // answer without a start. The other nested results below work the same way.
    std::optional<std::optional<StripStart>> recordCaptureStart() override { return std::nullopt; }
    bool returnToCaptureStart(const StripStart&, bool) override { return false; }
    std::optional<BrowserPanelState> browserPanelState() override { return std::nullopt; }
    std::optional<bool> setBrowserOpen(bool) override { return std::nullopt; }
    bool closeBrowserIfOpen() override { return false; }
    std::optional<TrackCreation> createTestTrack() override { return std::nullopt; }
    std::optional<bool> restoreInstrumentSlot() override { return std::nullopt; }
    std::optional<bool> removeMIDIFX(int) override { return std::nullopt; }
    std::optional<UtilityLoad> loadStereoUtility(bool, bool) override { return std::nullopt; }
    std::optional<bool> deleteTestTrack(const QString&) override { return std::nullopt; }
    std::optional<bool> reselectOriginalTrack(const QString&, std::optional<qsizetype>, std::optional<qsizetype>,
                                              const QStringList&) override {
        return std::nullopt;
    }
    std::optional<std::optional<TestTrackIdentity>> followTestTrackRename(const QString&, qsizetype, const QStringList&,
                                                                          qsizetype) override {
        return std::nullopt;
    }
    std::optional<std::optional<QStringList>> loadedPluginNames() override { return std::nullopt; }
    std::optional<int> closeOpenMenu() override { return std::nullopt; }

    std::optional<int> closePluginWindows() override {
        // The count runs on over several captures in one test, so a test that captures twice
        // compares it with the value it had before.
        ++closes;
        return 0;
    }
    std::optional<bool> openSlotWindow(InsertionSlot slot) override {
        opened.append(slot);
        // The hook runs before the answer, whether or not the press is said to succeed, so a
        // window scheduled in it has its delay counted from the moment of the press.
        if (onOpen)
            onOpen();
        return pressesOpen;
    }
    std::optional<SessionOutcome> insert(const InsertionRequest& request) override {
        requests.append(request);
        // The hook runs before the outcome is returned, so the time it notes and the windows it
        // schedules are in place when the capture begins to wait.
        if (onInsert)
            onInsert();
        return outcome;
    }

    // Empty stands for Logic gone, a failure carries the driver's error, and the default success
    // lets the capture go on to look for a window.
    std::optional<SessionOutcome> outcome = SessionOutcome::success(QStringLiteral("inséré"));
    bool pressesOpen = true;
    std::function<void()> onInsert;
    std::function<void()> onOpen;
    int closes = 0;
    QList<InsertionSlot> opened;
    QList<InsertionRequest> requests;
};

// The fake screen, its first `blanks` photographs black; the time of every photograph.
class TimedScreen : public platform::FakeScreenCapture {
public:
    explicit TimedScreen(const platform::Clock& clock) : clock_(clock) {}

    std::optional<WindowImage> grab(quint32 windowNumber) override {
        // The time is noted before the picture is asked for, so an attempt that yields no image is
        // counted as well.
        grabTimes.append(clock_.now());
        std::optional<WindowImage> shot = FakeScreenCapture::grab(windowNumber);
        // A blank is spent only on a photograph that exists. The image keeps its size and turns
        // one colour, so what the capture refuses is its content and not its dimensions.
        if (shot && blanks > 0) {
            --blanks;
            shot->image.fill(Qt::black);
        }
        return shot;
    }

    int blanks = 0;
    QList<platform::Clock::TimePoint> grabTimes;

private:
    const platform::Clock& clock_;
};

// CaptureWorld has to be the first base: LogicCaptureWindows is built from its screen, workspace,
// accessibility, clock and queue.
class LogicPluginCaptureTest : public ::testing::Test,
                               protected orvane::testing::CaptureWorld<TimedScreen>,
                               protected testing::LogicCaptureWindows {
protected:
    LogicPluginCaptureTest() : LogicCaptureWindows(screen, h.workspace, h.accessibility, h.clock, h.queue) {
        thumbnails.start();
        list.setWindows({logicWindow(13, mainFrame, QStringLiteral("Projet.logicx"))});
        QImage view(QSize(820, 540), QImage::Format_ARGB32);
        view.fill(QColor(40, 160, 90));
        // The picture of window 11 is there from the start, but the window is not in the list yet.
        // What decides when the capture can find it is the list alone.
        screen.windows[11] = {view, 1};
        // The insertion ends at `inserted`, the reference of every wait.
        session.onInsert = [this] { inserted = h.clock.now(); };
    }

    // The plug-in window showing `delay` after now, over the project window.
    void pluginWindowAfter(platform::Clock::Duration delay) {
        // The new list replaces the old one whole when the delay is over, so the project window
        // has to be named again to stay visible.
        list.setWindowsAfter(delay, {logicWindow(11, pluginFrame, QStringLiteral("Channel EQ"), 3),
                                     logicWindow(13, mainFrame, QStringLiteral("Projet.logicx"))});
    }

    // captureInLogic on a thread of its own while the main queue turns; its exception rethrown.
    QString run(const AudioPlugin& plugin, const platform::CancellationToken& cancel = {}) {
        std::atomic<bool> done = false;
        QString text;
        // An exception that left the thread's function would end the program. It is kept here
        // instead, and thrown again on the test's thread after the join, where thrown<>() can
        // catch it.
        std::exception_ptr failure;
        std::thread worker([&] {
            try {
                text = capture.captureInLogic(plugin, cancel);
            } catch (...) {
                failure = std::current_exception();
            }
            // Set after the try block, so that a failed capture also ends the wait on the main
            // queue.
            done = true;
        });
        EXPECT_TRUE(h.queue.runUntil([&] { return done.load(); }));
        worker.join();
        h.queue.runPending();
        if (failure)
            std::rethrow_exception(failure);
        return text;
    }
    double grabbedAfterInsertion(qsizetype index = 0) const { return seconds(screen.grabTimes.at(index) - inserted); }

    LogicWindowFinder windows = windowFinder(process(logicPid));
    ScriptedSession session;
    LogicPluginCapture capture{{.session = session,
                                .windows = windows,
                                .thumbnails = thumbnails,
                                .service = service,
                                .journal = h.center,
                                .toasts = h.toastController(),
                                .queue = h.queue,
                                .clock = h.clock}};
    // A test that replaces session.onInsert and measures from the insertion must set this itself,
    // as the settle test does. The blank test leaves it alone because it compares two photographs
    // with each other.
    platform::Clock::TimePoint inserted{};
    const AudioPlugin eq = orvane::testing::PluginFixture::au("Channel EQ", "Apple").type(PluginType::effect);
};

TEST_F(LogicPluginCaptureTest, TheWindowIsGivenTheSettleDelayCountedFromTheInsertionAndAtLeast800ms) {
    struct Case {
        double settleDelay;
        double photographedAt;
    };
    // The photograph is due at the later of the settle delay and the moment of finding plus 0.8 s.
    // With the window found at 1.5 s, a delay of 3.0 wins over 2.3, while a delay of 0.5 has
    // already passed and 2.3 is used.
    for (const Case& c : {Case{3.0, 3.0}, Case{0.5, 1.5 + 0.8}}) {
        SCOPED_TRACE(c.settleDelay);
        service.setDawSettleDelay(c.settleDelay);
        // Both cases share one fixture, so the journal and the photograph times of the first must
        // go before the second is compared.
        h.center.clearLog();
        screen.grabTimes.clear();
        session.onInsert = [this] {
            inserted = h.clock.now();
            pluginWindowAfter(1500ms);
        };
        const int closesBefore = session.closes;

        const QString text = run(eq);
        EXPECT_EQ(text, "Captured OK (820×540 px, fenêtre n°11, 820×540, niveau 3, « Channel EQ »)");
        EXPECT_EQ(h.journal(), QStringList{"Channel EQ : fenêtre trouvée après 1.5 s (n°11, 820×540, niveau 3, « "
                                           "Channel EQ »)."});
        ASSERT_EQ(screen.grabTimes.size(), 1);
        // The clock is virtual, so the moment is compared as an exact value, without a margin.
        EXPECT_DOUBLE_EQ(grabbedAfterInsertion(), c.photographedAt);
        EXPECT_TRUE(thumbnails.hasThumbnail(eq));
        EXPECT_EQ(session.closes - closesBefore, 2) << "the plug-in windows are closed before and after";
        // Left in the list, window 11 would be on screen before the second insertion, and its
        // finding could not be timed at 1.5 s.
        list.setWindows({logicWindow(13, mainFrame, QStringLiteral("Projet.logicx"))});
    }
    ASSERT_EQ(session.requests.size(), 2);
    EXPECT_TRUE(session.requests[0].isCapture);
    EXPECT_TRUE(session.requests[0].replaceFirstEffect);
    // The window came after 1.5 s, within the first 10-second wait, so the slot's button was not
    // needed.
    EXPECT_TRUE(session.opened.isEmpty());
    // The counter reads 0/0 because no batch was begun: this capture was called directly.
    EXPECT_EQ(h.toasts.back(), (orvane::testing::InsertionCenterHarness::Toast{
                                   ToastStyle::running, "Visuels 0/0 — insertion de « Channel EQ »…"}));
}

TEST_F(LogicPluginCaptureTest, AWindowLogicDoesNotOpenIsOpenedWithTheSlotsButtonAndGetsTheMinimumSettle) {
    session.onOpen = [this] { pluginWindowAfter(2s); };
    const AudioPlugin alchemy = orvane::testing::PluginFixture::au("Alchemy", "Apple").type(PluginType::instrument);

    const QString text = run(alchemy);
    // The title is the one pluginWindowAfter() gives its window, although Alchemy is being
    // captured: a window is taken here without its title matching the plug-in's name.
    EXPECT_EQ(text, "Captured OK (820×540 px, fenêtre n°11, 820×540, niveau 3, « Channel EQ », ouverte via le "
                    "bouton « open »)");
    EXPECT_EQ(session.opened, QList<InsertionSlot>{InsertionSlot::instrument});
    // Replacing the first effect is asked for an effect, as in the test above, and not for an
    // instrument, which has its own slot.
    EXPECT_FALSE(session.requests[0].replaceFirstEffect);
    EXPECT_EQ(h.journal(), (QStringList{"Alchemy : aucune fenêtre après 10 s, ouverture via le bouton « open » du "
                                        "slot…",
                                        "Alchemy : fenêtre trouvée après 12.0 s (n°11, 820×540, niveau 3, « Channel "
                                        "EQ »)."}));
    // The first wait ends at 10 s, the button is pressed, the window shows 2 s later, and the
    // minimum settle of 0.8 s is added: 10 + 2 + 0.8 = 12.8.
    EXPECT_DOUBLE_EQ(grabbedAfterInsertion(), 12.8);
}

TEST_F(LogicPluginCaptureTest, ABlankPictureIsTakenAgainOnceAfter1500ms) {
    session.onInsert = [this] { pluginWindowAfter(0s); };
    // The first photograph is black and the second is the real view, so one retry is enough.
    screen.blanks = 1;
    EXPECT_TRUE(run(eq).startsWith("Captured OK (820×540 px"));
    ASSERT_EQ(screen.grabTimes.size(), 2);
    EXPECT_DOUBLE_EQ(seconds(screen.grabTimes[1] - screen.grabTimes[0]), 1.5);
    EXPECT_TRUE(thumbnails.hasThumbnail(eq));

    // A second plug-in is needed because the first now has a thumbnail, which would hide whether
    // the failed capture stored one.
    const AudioPlugin other = orvane::testing::PluginFixture::au("Other", "Apple").type(PluginType::effect);
    list.setWindows({logicWindow(13, mainFrame, QStringLiteral("Projet.logicx"))});
    // The first photograph and its one retry are both black now. The capture gives up with
    // blankCapture, and no picture is stored.
    screen.blanks = 2;
    const auto blank = thrown<CaptureError>([&] { run(other); });
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->kind(), CaptureError::Case::blankCapture);
    EXPECT_FALSE(thumbnails.hasThumbnail(other));
}

TEST_F(LogicPluginCaptureTest, FailuresBeforeAnyWindow) {
    AudioPlugin mixer = eq;
    mixer.typeOverride = PluginType::mixer;
    // The type is refused before the session is asked for anything, which the empty list of
    // requests confirms.
    EXPECT_EQ(thrown<CaptureError>([&] { run(mixer); }),
              CaptureError(CaptureError::Case::invalidComponent, QStringLiteral("type « ") +
                                                                     PluginType(PluginType::mixer).label() +
                                                                     QStringLiteral(" » non inséré par Logic Pro")));
    EXPECT_TRUE(session.requests.isEmpty()) << "nothing goes to Logic";

    // An insertion that answers nothing at all is reported as Logic having no main window, since
    // there is no driver error to pass on.
    session.outcome = std::nullopt;
    const auto gone = thrown<InsertionError>([&] { run(eq); });
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->kind(), InsertionError::Case::noMainWindow);

    session.outcome =
        SessionOutcome::failure(std::make_shared<InsertionError>(InsertionError::notInLogicMenus("Channel EQ")));
    EXPECT_EQ(thrown<InsertionError>([&] { run(eq); }), InsertionError::notInLogicMenus("Channel EQ"))
        << "the driver's own error, unchanged";
    EXPECT_TRUE(screen.grabTimes.isEmpty());

    session.outcome = SessionOutcome::success({});
    platform::CancellationToken stop;
    // The token is cancelled before the capture starts, while the insertion itself would succeed,
    // so the stop is the one reason for the exception.
    stop.cancel();
    EXPECT_TRUE(thrown<CaptureCancelled>([&] { run(eq, stop); }));
}

TEST_F(LogicPluginCaptureTest, NoWindowAfterBothWaysIsReportedWindowByWindow) {
    for (const bool pressed : {true, false}) {
        SCOPED_TRACE(pressed);
        session.pressesOpen = pressed;
        h.center.clearLog();
        const platform::Clock::TimePoint before = h.clock.now();
        EXPECT_EQ(thrown<LogicCaptureError>([&] { run(eq); }), LogicCaptureError::noLogicPluginWindow());
        // The journal is the same whether or not the button could be pressed: the attempt is
        // announced, then the windows Logic does show are listed, with the reason for passing over
        // them.
        EXPECT_EQ(h.journal(), (QStringList{"Channel EQ : aucune fenêtre après 10 s, ouverture via le bouton « open » "
                                            "du slot…",
                                            "Channel EQ : fenêtres visibles de Logic —",
                                            "  n°13, 1800×1100, niveau 0, « Projet.logicx » — ignorée : fenêtre du "
                                            "projet"}));
        // Entry 1 is the heading of the list, a warning; the window's own line under it is
        // information.
        EXPECT_EQ(h.center.entries().at(1).level, LogLevel::warning);
        EXPECT_EQ(h.center.entries().at(2).level, LogLevel::info);
        // With the press, two waits of 10 s give 20. When the press fails there is nothing new to
        // wait for, so the time stays at 10.
        EXPECT_EQ(seconds(h.clock.now() - before), pressed ? 20.0 : 10.0) << "a second wait only after a press";
    }
    EXPECT_TRUE(screen.grabTimes.isEmpty());
}

TEST_F(LogicPluginCaptureTest, AQuestionLeftOpenBeforeTheInsertionIsPassedOverForThePluginsWindow) {
    // At 420×180 the question is larger than the 150×100 minimum, so its size does not rule it
    // out: what sets it apart is that it was open before the insertion.
    const QVariantMap question = logicWindow(20, QRectF(700, 400, 420, 180), QStringLiteral("Enregistrer ?"));
    list.setWindows({question, logicWindow(13, mainFrame, QStringLiteral("Projet.logicx"))});
    QImage dialog(QSize(420, 180), QImage::Format_ARGB32);
    dialog.fill(Qt::white);
    // The question has a picture of its own, so a capture that chose it by mistake would succeed,
    // and the list of photographed windows below would show it.
    screen.windows[20] = {dialog, 1};
    session.onInsert = [&] {
        inserted = h.clock.now();
        list.setWindowsAfter(1s, {question, logicWindow(11, pluginFrame, QStringLiteral("Channel EQ"), 3),
                                  logicWindow(13, mainFrame, QStringLiteral("Projet.logicx"))});
    };

    EXPECT_EQ(run(eq), "Captured OK (820×540 px, fenêtre n°11, 820×540, niveau 3, « Channel EQ »)");
    EXPECT_EQ(screen.grabs, QList<quint32>{11});
    EXPECT_EQ(h.journal().front(),
              "Channel EQ : fenêtre trouvée après 1.0 s (n°11, 820×540, niveau 3, « Channel EQ »).");
}

} // namespace
} // namespace orvane::logic
