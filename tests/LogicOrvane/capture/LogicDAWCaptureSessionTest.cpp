// The capture run's steps on the simulated Logic in process, through the insertion centre and the
// Logic edition's driver, awaited from a thread of the test's own as the run's thread awaits them:
// none without Logic, the step's journal lines before its answer, the test track created, and one
// plug-in captured with a window Logic cannot close left in front.
#include "LogicOrvane/capture/LogicDAWCaptureSession.h"
#include "LogicOrvane/capture/LogicCaptureGuard.h"

#include "LogicOrvane/LogicDAWDriver.h"
#include "LogicOrvane/capture/CaptureTestTrack.h"
#include "LogicOrvane/capture/LogicPluginCapture.h"
#include "LogicOrvane/capture/LogicWindowFinder.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "platform/SharedInstance.h"
#include "platform/fakes/BundleFixture.h"
#include "platform/fakes/FakeRunningApplication.h"
#include "platform/fakes/FakeScreenCapture.h"
#include "platform/fakes/FakeWindowList.h"
#include "sim/logic/LogicPainter.h"
#include "sim/logic/SimulatedLogic.h"
#include "tests/LogicOrvane/capture/SimulatedLogicWindowList.h"
#include "tests/support/core/InsertionCenterHarness.h"
#include "tests/support/core/TestDataFolder.h"

#include <QDir>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace orvane::logic {
namespace {

constexpr qint32 logicPid = 6130;
const QString logic10 = QStringLiteral("com.apple.logic10");

using testing::SimulatedLogicWindowList;

// The members are declared in the order they depend on one another: the harness first, then the
// scopes, the guard and the driver that borrow its fakes, and the session last. Destruction runs
// the other way, so a borrower is gone before what it refers to.
class LogicDAWCaptureSessionTest : public ::testing::Test, protected orvane::testing::TestDataFolder {
protected:
    // Logic ends up installed but not running: its bundle is registered and its accessibility tree
    // is in place, while the workspace's list of running programs is still empty. That gap is the
    // state the first test begins in, and launch() closes it.
    LogicDAWCaptureSessionTest() {
        const QString bundle = paths.system("/Applications/Logic Pro.app");
        platform::BundleFixture::write(bundle, platform::BundleFixture::info(logic10, "11.1", "6140"));
        for (const char* language : {"en", "fr", "de", "es", "it"})
            QDir().mkpath(bundle + "/Contents/Resources/" + language + ".lproj");
        h.workspace.registered[logic10] = {bundle};
        application =
            std::make_shared<platform::FakeRunningApplication>(logicPid, logic10, bundle, QStringLiteral("Logic Pro"));
        h.accessibility.addApplication(logic.application());
    }
    void launch() { h.workspace.running = {application}; }

    // `work` on a thread of its own while the main queue turns, as the run's thread does it.
    template <typename Work> void onRunThread(Work work) {
        // Joining at once would block this thread while `work` waits for blocks handed to the main
        // queue, as journalNow() does, and neither would move. The queue is therefore turned until
        // the flag is raised, and joined after.
        std::atomic<bool> done = false;
        std::thread run([&] {
            work();
            done = true;
        });
        EXPECT_TRUE(h.queue.runUntil([&] { return done.load(); }, std::chrono::seconds(60)));
        run.join();
        // Blocks that `work` posted without waiting for them may still be queued; they run here,
        // so that assertions made after the call see their effects.
        h.queue.runPending();
    }
    // For use inside onRunThread: the journal belongs to the main queue, so it is read there and
    // the text handed back. On the test's own thread h.journal() is read directly.
    QStringList journalNow() {
        return h.queue.invoke([this] { return h.journal(); });
    }

    orvane::testing::InsertionCenterHarness h;
    // The services given to the driver below name no accessibility object, so the harness's one is
    // put in the shared place for as long as the fixture lives.
    platform::SharedInstance<platform::ax::Accessibility>::Scope axScope{h.accessibility};
    CaptureTestTrack testTrack;
    // The driver keeps a pointer to this guard, so it has to stay declared before `edition`.
    LogicCaptureGuard guard{testTrack, LegacyMenuDumpOnce::shared()};
    Orvane::ConfigurationScope edition{QStringLiteral("LogicOrvane"),
                                       std::make_shared<LogicDAWDriver>(LogicServices{.defaults = h.defaults,
                                                                                      .mainQueue = h.queue,
                                                                                      .clock = h.clock,
                                                                                      .workspace = h.workspace,
                                                                                      .paths = paths,
                                                                                      .prompter = h.prompter,
                                                                                      .captureGuard = &guard})};
    // It has the same process number as `application`, so the running program and the tree
    // describe one Logic, and it runs on the harness's clock like the driver that waits on it.
    sim::logic::SimulatedLogic logic{sim::logic::LogicProject::demo(), logicPid, h.clock};
    std::shared_ptr<platform::FakeRunningApplication> application;
    LogicDAWCaptureSession session{h.center, h.queue};
};

TEST_F(LogicDAWCaptureSessionTest, StepsAnswerNoneWithoutLogicAndOtherwiseAfterTheirJournalLines) {
    // Without Logic the outer optional is empty. That is a different answer from a failure, which
    // comes back as a value holding an InsertionError, as the last part of this test shows.
    onRunThread([&] {
        EXPECT_FALSE(session.logEnvironment());
        EXPECT_EQ(session.createTestTrack(), std::nullopt);
        EXPECT_EQ(session.closePluginWindows(), std::nullopt);
        EXPECT_EQ(session.insert(InsertionRequest(QStringLiteral("Channel EQ"), QStringLiteral("Apple"),
                                                  PluginType::effect, QStringLiteral("aufx:chqe:appl"))),
                  std::nullopt);
    });
    EXPECT_TRUE(h.journal().isEmpty());

    launch();
    onRunThread([&] {
        EXPECT_TRUE(session.logEnvironment());
        // Counted from the run's thread straight after the answer. Checked once onRunThread had
        // returned, a line written late would pass too, because the remaining blocks are run
        // there.
        EXPECT_TRUE(journalNow().filter("Logic utilisé : ").size() == 1) << "logged before the answer";

        const auto created = session.createTestTrack();
        // A fatal assertion in this lambda leaves the lambda alone: the thread still ends normally
        // and the test goes on after onRunThread.
        ASSERT_TRUE(created);
        const auto* tracks = std::get_if<CaptureTracks>(&*created);
        ASSERT_TRUE(tracks) << std::get<InsertionError>(*created).message().toStdString();
        EXPECT_FALSE(tracks->test.isEmpty());
        EXPECT_FALSE(tracks->existingNames.contains(tracks->test));
        EXPECT_EQ(session.browserPanelState(), BrowserPanelState::closed);
        // Zero means that Logic answered and had no plug-in window to close, unlike the nullopt
        // expected before the launch.
        EXPECT_EQ(session.closePluginWindows(), 0);
    });

    // The creation's failures as the run words them.
    struct Case {
        sim::logic::SimulatedLogic::NewTrackLook look;
        InsertionError::Case error;
    };
    sim::logic::SimulatedLogic::NewTrackLook nowhere;
    nowhere.place = sim::logic::SimulatedLogic::NewTrackLook::Place::none;
    sim::logic::SimulatedLogic::NewTrackLook leftBehind;
    leftBehind.returns = 3;
    // Both cases run on the Logic that already holds the track created above. A track that shows
    // nowhere gives testTrackNotCreated, and the second look gives captureTrackNotSelected: the
    // run can tell the two apart by kind.
    for (const Case& c : {Case{nowhere, InsertionError::Case::testTrackNotCreated},
                          Case{leftBehind, InsertionError::Case::captureTrackNotSelected}}) {
        logic.setNewTrackLook(c.look);
        onRunThread([&] {
            const auto created = session.createTestTrack();
            ASSERT_TRUE(created);
            const auto* error = std::get_if<InsertionError>(&*created);
            ASSERT_TRUE(error);
            EXPECT_EQ(error->kind(), c.error) << error->message().toStdString();
            EXPECT_FALSE(error->details().text.isEmpty()) << "the failure's text is carried";
        });
    }
}

TEST_F(LogicDAWCaptureSessionTest, APluginOpenedWithItsButtonIsCapturedPastAWindowLogicCannotClose) {
    launch();
    // The finder reads `windowsOnScreen`, which is built over the simulated Logic and these two
    // fakes, so windows opened or closed during the capture are seen without the test listing them
    // by hand.
    platform::FakeWindowList list{h.clock};
    platform::FakeScreenCapture screen;
    SimulatedLogicWindowList windowsOnScreen(logic, list, screen);
    ScreenCapture photographs{screen};
    ScreenCapturePermission permission{screen, h.workspace};
    LogicWindowFinder windows(
        windowsOnScreen, [] { return std::optional<qint64>(logicPid); }, h.accessibility, photographs, permission,
        h.clock, h.queue);
    ThumbnailStore thumbnails{h.defaults, h.queue};
    thumbnails.start();
    VisualCaptureService service{{.defaults = &h.defaults, .journal = &h.center, .thumbnails = &thumbnails}};
    LogicPluginCapture capture{{.session = session,
                                .windows = windows,
                                .thumbnails = thumbnails,
                                .service = service,
                                .journal = h.center,
                                .queue = h.queue,
                                .clock = h.clock}};
    const AudioPlugin eq{.id = QStringLiteral("logic-native:aufx:Channel EQ"),
                         .name = QStringLiteral("Channel EQ"),
                         .manufacturer = QStringLiteral("Logic Pro"),
                         .detectedType = PluginType::effect,
                         .location = PluginLocation::dawNative,
                         .isNativeDAWPlugin = true};

    onRunThread([&] {
        const auto created = session.createTestTrack();
        ASSERT_TRUE(created && std::holds_alternative<CaptureTracks>(*created));
        // The guard was built with testTrack before a track existed. The created name has to be
        // set before the capture inserts anything, since the driver works under that guard.
        testTrack.setValue(std::get<CaptureTracks>(*created).test);
    });
    // In front of everything: the plug-in's window opens only with its slot's « open » button.
    logic.showWindow(sim::logic::SimulatedLogic::ExtraWindow::untitled);
    sim::logic::LogicPluginLook late;
    late.opening = sim::logic::LogicPluginLook::Opening::onOpenButton;
    // The look is stored under the plug-in's name, so it must be the name the capture asks Logic
    // to insert.
    logic.setPluginLook(eq.name, late);
    // Taken after the untitled window is shown and before the capture, this list of one handle is
    // what must remain at the end: the capture closes its own window and gets past this one.
    const QStringList leftOpen = logic.windowHandles();
    ASSERT_EQ(leftOpen.size(), 1);

    QString text;
    // The exception is checked inside the lambda because one that left a std::thread would end the
    // whole test program.
    onRunThread(
        [&] { EXPECT_NO_THROW(text = capture.captureInLogic(eq, {})) << h.journal().join('\n').toStdString(); });
    // Only the two ends of the text are compared; the window's number and size stand between them
    // and are left to the simulation.
    EXPECT_TRUE(text.startsWith("Captured OK (")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("« Channel EQ », ouverte via le bouton « open »)")) << text.toStdString();
    const auto file = thumbnails.fileURL(eq.visualKey());
    ASSERT_TRUE(file);
    const auto picture = ThumbnailStore::loadThumbnail(*file, 10000);
    ASSERT_TRUE(picture);
    // The pixel lies in the top row, so a picture that kept Logic's header, or one of the untitled
    // window, would show another colour there.
    EXPECT_EQ(picture->pixelColor(2, 0).rgb(), sim::logic::LogicPainter::viewColour(eq.name).rgb())
        << "the plug-in's view, not the window left open";
    EXPECT_EQ(logic.windowHandles(), leftOpen) << "the plug-in's window is closed after";
    // The first wait runs its full 10 seconds because the insertion opens nothing. The button then
    // shows the window at once, hence 10.0 s. The filter stops before the window's number, which
    // is not fixed here.
    EXPECT_EQ(h.journal().filter("Channel EQ : fenêtre trouvée après 10.0 s (n°").size(), 1)
        << h.journal().join('\n').toStdString();
}

} // namespace
} // namespace orvane::logic
