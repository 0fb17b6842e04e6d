// The capture inside Logic end to end on the simulated Logic's program, run as a child process in
// French on an X server of the test's own and driven in real time as the edition binds it: the
// insertion centre with the Logic driver on a workspace that sees only this copy, the capture
// session's steps, the window finder on the X11 window list and the Linux screen capture. Each
// picture must show the plug-in's view; the project is read back from the program's state file.
#include "LogicOrvane/capture/LogicCaptureRun.h"

#include "LogicOrvane/LogicDAWDriver.h"
#include "LogicOrvane/capture/CaptureTestTrack.h"
#include "LogicOrvane/capture/LegacyMenuDumpOnce.h"
#include "LogicOrvane/capture/LogicDAWCaptureSession.h"
#include "LogicOrvane/capture/LogicPluginCapture.h"
#include "LogicOrvane/capture/LogicVisualCapture.h"
#include "LogicOrvane/capture/LogicWindowFinder.h"
#include "LogicOrvane/capture/StripStart.h"
#include "LogicOrvane/driver/LogicApp.h"
#include "OrvaneCore/capture/ScreenCapture.h"
#include "OrvaneCore/capture/ScreenCapturePermission.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "platform/ComponentBundles.h"
#include "platform/SystemClock.h"
#include "platform/WindowList.h"
#include "platform/fakes/BundleFixture.h"
#include "sim/logic/LogicPainter.h"
#include "sim/logic/LogicProject.h"
#include "tests/LogicOrvane/capture/LogicCaptureWorld.h"
#include "tests/LogicOrvane/capture/LogicOnScreen.h"
#include "tests/LogicOrvane/driver/LogicProgram.h"
#include "tests/platform/WaitFor.h"
#include "tests/support/core/PluginFixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>

namespace orvane::logic {
namespace {

using orvane::testing::PluginFixture;
using sim::logic::LogicProject;

// Real time throughout: each step waits for the program as it would for Logic. A whole batch takes
// well under this; it stays within CTest's limit of 120 s, so that a run that stalls fails with its
// journal.
constexpr std::chrono::seconds generous{100};

class LogicCaptureProgramTest : public ::testing::Test, protected testing::LogicCaptureWorld {
protected:
    LogicCaptureProgramTest() {
        thumbnails.start();
        service.setDawSettleDelay(1.5);
        testTrack.reset();
    }
    ~LogicCaptureProgramTest() override { testTrack.reset(); }

    void SetUp() override {
        if (!onScreen.available())
            return platform::XvfbServer::skipOrFail();
        shots.emplace(*onScreen.grabber);
        granted.emplace(*onScreen.grabber, h.workspace);
        finder.emplace(
            *onScreen.windows, [this] { return program.runningProcess(); }, h.accessibility, *shots, *granted, clock,
            h.queue);
        capture.emplace(LogicVisualCapture::Collaborators{
            .service = service,
            .thumbnails = thumbnails,
            .journal = h.center,
            .marks = marks,
            .defaults = h.defaults,
            .windows = *finder,
            .permission = *granted,
            .libraryPlugins = [] { return QList<AudioPlugin>(); },
            .workspace = *program.workspace,
            .queue = h.queue,
            .runner = [this](const QList<AudioPlugin>& plugins) { runner->runBatch(plugins); },
        });
        runner.emplace(LogicCaptureRun::Collaborators{
            .capture = *capture,
            .service = service,
            .journal = h.center,
            .toasts = h.toastController(),
            .insertions = h.center,
            .accessibility = h.permission,
            .workspace = *program.workspace,
            .queue = h.queue,
            .testTrack = testTrack,
            .menuDump = LegacyMenuDumpOnce::shared(),
            .prompter = h.prompter,
            .defaults = h.defaults,
            .session =
                [this] { return std::make_unique<LogicDAWCaptureSession>(h.center, driver->logicSessions(), h.queue); },
            .captureInLogic = LogicCaptureRun::pluginCapture(*finder, thumbnails, service, h.center,
                                                             h.toastController(), h.queue, clock),
            .clock = clock,
        });
    }

    // Starts the program on `project` with `options`; the project as it opened.
    LogicProject startLogic(const LogicProject& project, const QStringList& options = {}) {
        const QString file = program.home.filePath("project.json");
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(project.toJson());
        out.close();
        EXPECT_TRUE(
            program.start(QStringList{"--language", "fr", "--project", file, "--state-file", stateFile()} + options));
        EXPECT_TRUE(platform::waitFor([&] { return program.runningProcess() == program.pid; }));
        for (const AudioPlugin& plugin : LogicNativeCatalog(*program.workspace, h.defaults).loadPlugins().plugins)
            builtIns.insert(plugin.name, plugin);
        return state();
    }
    QString stateFile() const { return program.home.filePath("state.json"); }
    // The project as the program last wrote it.
    LogicProject state() const {
        QFile in(stateFile());
        in.open(QIODevice::ReadOnly);
        QString error;
        const auto project = LogicProject::fromJson(in.readAll(), &error);
        EXPECT_TRUE(project) << error.toStdString();
        return project.value_or(LogicProject());
    }
    AudioPlugin builtIn(const QString& name) const {
        EXPECT_TRUE(builtIns.contains(name)) << name.toStdString();
        return builtIns.value(name);
    }
    // Blocking work on a thread of its own, as the run's thread does it, while the main queue turns.
    template <typename Work> void onRunThread(Work work) {
        std::atomic<bool> done = false;
        std::thread thread([&] {
            work();
            done = true;
        });
        EXPECT_TRUE(h.queue.runUntil([&] { return done.load(); }, generous));
        thread.join();
        h.queue.runPending();
    }
    // True once the window server lists no plug-in window of Logic's; it unmaps them a little later.
    bool windowsClose() {
        const auto deadline = clock.now() + platform::testPatience;
        while (finder->scanLogicWindows().pluginWindow) {
            if (clock.now() > deadline)
                return false;
            clock.sleep(std::chrono::milliseconds(50));
        }
        return true;
    }
    // Confirmed and run to its end; `watch` is called on the main thread as the run goes.
    void runToTheEnd(
        const std::function<void()>& start, const std::function<void()>& watch = [] {}) {
        h.prompter.answerButton(0);
        start();
        EXPECT_TRUE(h.queue.runUntil(
            [&] {
                watch();
                return runner->waitUntilFinished(std::chrono::milliseconds(0));
            },
            generous));
        h.queue.runPending();
    }
    // The program shows a window bearing that title.
    bool showsWindow(const QString& title) const {
        const QList<QVariantMap> windows = onScreen.windows->onScreenWindows();
        return std::any_of(windows.begin(), windows.end(), [&](const QVariantMap& window) {
            return window.value(platform::WindowList::ownerPidKey).toLongLong() == program.pid &&
                   window.value(platform::WindowList::nameKey).toString() == title;
        });
    }
    // The plug-in's picture shows its view, in the colour of the plug-in its window bears (a
    // variant's window bears the plug-in's name): its top rows are the view's, not Logic's header.
    // Drum Machine Designer's picture is its pads, below Logic's title bar.
    void expectPictureOfView(const AudioPlugin& plugin) const {
        const auto file = thumbnails.fileURL(plugin.visualKey());
        const auto image = file ? ThumbnailStore::loadThumbnail(*file, 10000) : std::nullopt;
        ASSERT_TRUE(image) << plugin.name.toStdString();
        EXPECT_EQ(image->pixelColor(2, 0).rgb(), sim::logic::LogicPainter::viewColour(plugin.baseName()).rgb())
            << plugin.name.toStdString();
    }
    std::string journalText() const { return h.journal().join('\n').toStdString(); }

    testing::LogicOnScreen onScreen;
    testing::LogicProgram program;
    platform::SystemClock clock;
    std::shared_ptr<LogicDAWDriver> driver = std::make_shared<LogicDAWDriver>(LogicServices{
        .defaults = h.defaults,
        .mainQueue = h.queue,
        .clock = clock,
        .workspace = *program.workspace,
        .paths = program.paths,
        .prompter = h.prompter,
    });
    Orvane::ConfigurationScope configuration{QStringLiteral("LogicOrvane"), driver};
    CaptureTestTrack& testTrack = CaptureTestTrack::shared();
    QHash<QString, AudioPlugin> builtIns;
    std::optional<ScreenCapture> shots;
    std::optional<ScreenCapturePermission> granted;
    std::optional<LogicWindowFinder> finder;
    std::optional<LogicVisualCapture> capture;
    std::optional<LogicCaptureRun> runner;
};

TEST_F(LogicCaptureProgramTest, AnotherTestsCopyOfLogicIsNotTakenForThisOne) {
    testing::LogicProgram other;
    ASSERT_TRUE(other.start({"--language", "fr"}));
    ASSERT_TRUE(platform::waitFor([&] { return other.runningProcess() == other.pid; }));
    h.prompter.answerButton(0);
    runner->runBatch({PluginFixture::au("Wide Delay", "Acme")});

    EXPECT_EQ(h.journal().value(h.journal().size() - 1), LogicApp::notRunningMessage(*program.workspace));
    EXPECT_TRUE(h.prompter.alerts.empty()) << "refused before the confirmation";
    EXPECT_TRUE(other.stop());
}

TEST_F(LogicCaptureProgramTest, TwoPlugInsArePhotographedOnATestTrackAndTheTracksEndAsTheyBegan) {
    const LogicProject before = startLogic(LogicProject::demo());
    const QList<AudioPlugin> plugins{builtIn("Channel EQ"), builtIn("Alchemy")};
    QStringList outcomes;
    onRunThread([&] {
        // The steps of a run, in its order, with the test track recorded as the run records it.
        LogicDAWCaptureSession steps(h.center, driver->logicSessions(), h.queue);
        const std::optional<StripStart> start = steps.recordCaptureStart().value_or(std::nullopt);
        const auto creation = steps.createTestTrack();
        const auto* tracks = creation ? std::get_if<CaptureTracks>(&*creation) : nullptr;
        if (!tracks || !start) {
            outcomes << "no test track";
            return;
        }
        testTrack.setLayout(CaptureTestTrack::Layout{.original = tracks->original,
                                                     .originalIndex = tracks->originalIndex,
                                                     .testIndex = tracks->index,
                                                     .headerCount = tracks->headerCount,
                                                     .reselectionsLeft = 2});
        testTrack.setValue(tracks->test);
        LogicPluginCapture one({steps, *finder, thumbnails, service, h.center, h.toastController(), h.queue, clock});
        for (const AudioPlugin& plugin : plugins) {
            try {
                outcomes << one.captureInLogic(plugin, {}).section(' ', 0, 1);
            } catch (const std::exception& error) {
                outcomes << plugin.name + ": " + error.what();
            }
            if (!windowsClose())
                outcomes << plugin.name + ": its window stays open";
        }
        if (!steps.deleteTestTrack(tracks->test).value_or(false))
            outcomes << "test track left";
        steps.reselectOriginalTrack(tracks->original, tracks->originalIndex, tracks->originalHeaderCount,
                                    tracks->existingNames);
        steps.returnToCaptureStart(*start, true);
    });

    EXPECT_EQ(outcomes.join(" | "), "Captured OK | Captured OK") << journalText();
    for (const AudioPlugin& plugin : plugins)
        expectPictureOfView(plugin);
    const LogicProject after = state();
    EXPECT_EQ(after.tracks, before.tracks) << journalText();
    EXPECT_EQ(after.selected, before.selected);
    EXPECT_TRUE(h.journal().contains("Retour à la fenêtre « Démo - Pistes », tranche « Basse » sélectionnée."))
        << journalText();
    EXPECT_TRUE(program.stop());
}

// Another maker's effect as the library holds it, marked for the capture inside Logic, and its
// component where the program's Logic finds it.
AudioPlugin acme(const QString& name, const QString& subtype, const QString& variant) {
    return AudioPlugin{.id = "/Library/Audio/Plug-Ins/Components/Acme.component#" + name,
                       .name = name + " (" + variant + ")",
                       .manufacturer = "Acme",
                       .detectedType = PluginType::effect,
                       .typeCode = "aufx",
                       .subtypeCode = subtype,
                       .manufacturerCode = "Acme",
                       .bundleURL = QUrl::fromLocalFile("/Library/Audio/Plug-Ins/Components/Acme.component")};
}

class LogicCaptureBatchProgramTest : public LogicCaptureProgramTest {
protected:
    // The maker's two effects among the program's Audio Units, then the program on `project`.
    LogicProject startWithAcme(const LogicProject& project) {
        QVariantList components;
        for (const AudioPlugin& plugin : {wideDelay, surroundRoom})
            components << QVariantMap{{"type", "aufx"},
                                      {"subtype", plugin.subtypeCode},
                                      {"manufacturer", "Acme"},
                                      {"name", "Acme: " + plugin.baseName()}};
        EXPECT_TRUE(
            platform::BundleFixture::write(platform::ComponentBundles::systemFolder(program.paths) + "/Acme.component",
                                           {{"CFBundleName", "Acme"}, {"AudioComponents", components}}));
        const LogicProject before = startLogic(
            project, QStringList{"--variants", "Wide Delay=mono,stereo,m->s", "--variants", "Surround Room=6->6"});
        for (const AudioPlugin& plugin : {wideDelay, surroundRoom})
            service.markForDAWCapture(plugin);
        return before;
    }
    // The capture sheet's batch: Logic's own plug-ins then the others, sorted by the capture.
    void requestBatch(const QStringList& builtInNames, const QList<AudioPlugin>& others = {}) {
        QList<AudioPlugin> natives;
        for (const QString& name : builtInNames)
            natives << builtIn(name);
        capture->logBatchRequest(natives, others, false, std::nullopt);
    }
    // The run's summary, its last line.
    QString summary() const { return h.journal().value(h.journal().size() - 1); }

    const AudioPlugin wideDelay = acme("Wide Delay", "wdly", "m->s");
    const AudioPlugin surroundRoom = acme("Surround Room", "srnd", "6->6");
};

TEST_F(LogicCaptureBatchProgramTest, ABatchFromTheSheetPhotographsEachPlugInAndLeavesTheProjectAsItBegan) {
    LogicProject project = LogicProject::demo();
    project.browserShown = true;
    const LogicProject before = startWithAcme(project);
    const QStringList names{"Alchemy",    "Arpeggiator", "Chord Trigger",
                            "Channel EQ", "Compressor",  "Drum Machine Designer"};
    runToTheEnd([&] { requestBatch(names, {wideDelay, surroundRoom}); });

    EXPECT_EQ(summary(), "Terminé : 7 capturés, 0 échec, 1 non capturable via Logic (surround).") << journalText();
    ASSERT_EQ(h.prompter.alerts.size(), 1u);
    EXPECT_EQ(h.prompter.alerts[0].buttons.value(0), "Démarrer la capture");
    EXPECT_EQ(QDir(thumbnails.directory()).entryList({"*.png"}, QDir::Files).size(), 7);
    for (const QString& name : names)
        expectPictureOfView(builtIn(name));
    expectPictureOfView(wideDelay);
    EXPECT_FALSE(thumbnails.hasThumbnail(surroundRoom));
    const QStringList journal = h.journal();
    for (const QString line :
         {"Browser de Logic fermé pendant la capture (rouvert à la fin).",
          "Piste de test « Inst 8 » créée et sélectionnée (position 2 sur 8).", "Piste de test « Inst 8 » supprimée.",
          "Wide Delay (m->s) : variante Mono → Stéréo, proposée par Logic sur une piste mono seulement : piste "
          "test passée en Mono (External Instrument › Mono).",
          "Piste « Basse » resélectionnée.", "Browser rouvert.",
          "Retour à la fenêtre « Démo - Pistes », tranche « Basse » sélectionnée."})
        EXPECT_TRUE(journal.contains(line)) << line.toStdString() << "\n" << journalText();
    // No test track and no MIDI FX left, the start track selected, the Browser open again.
    const LogicProject after = state();
    EXPECT_EQ(after.tracks, before.tracks);
    EXPECT_EQ(after.selected, before.selected);
    EXPECT_TRUE(after.browserShown);
    EXPECT_TRUE(program.stop());
}

TEST_F(LogicCaptureBatchProgramTest, LogicEndedWhileTheThirdWindowIsOpenStopsTheRunAndLeavesTheTestTrackToTheUser) {
    startLogic(LogicProject::demo());
    bool ended = false;
    // The third plug-in in the run's order, after Alchemy and Arpeggiator.
    runToTheEnd(
        [&] {
            requestBatch({"Alchemy", "Arpeggiator", "Chord Trigger", "Channel EQ"});
        },
        [&] {
            if (!ended && showsWindow("Chord Trigger"))
                ended = ::kill(program.pid, SIGTERM) == 0;
        });

    ASSERT_TRUE(ended) << journalText();
    EXPECT_TRUE(summary().startsWith("Arrêté (Logic Pro a été fermé) : ")) << journalText();
    const QStringList journal = h.journal();
    EXPECT_EQ(journal
                  .filter("La piste de test, créée sous le nom « Inst 8 » (position 2 dans la liste des pistes à "
                          "sa création), n'a pas été supprimée : ")
                  .size(),
              1)
        << journalText();
    EXPECT_TRUE(
        journal.contains("Piste de départ « Basse » non resélectionnée : la piste de test est restée dans le projet."))
        << journalText();
    // The program wrote its project until it ended: the test track was left in it.
    const LogicProject last = state();
    EXPECT_TRUE(std::any_of(last.tracks.begin(), last.tracks.end(),
                            [](const LogicProject::Track& track) { return track.name == "Inst 8"; }));
}

TEST_F(LogicCaptureBatchProgramTest, AStopFromTheSheetDuringTheSecondPlugInEndsTheRunAndDeletesTheTestTrack) {
    const LogicProject before = startLogic(LogicProject::demo());
    bool stopped = false;
    runToTheEnd(
        [&] {
            requestBatch({"Alchemy", "Arpeggiator", "Chord Trigger"});
        },
        [&] {
            // The sheet's « Arrêter » cancels the service's task.
            if (!stopped && service.currentName() == "Arpeggiator" && service.task()) {
                service.task()->cancel();
                stopped = true;
            }
        });

    ASSERT_TRUE(stopped) << journalText();
    EXPECT_EQ(summary(), "Arrêté : 1 capturé, 0 échec.") << journalText();
    EXPECT_TRUE(h.journal().contains("Piste de test « Inst 8 » supprimée.")) << journalText();
    const LogicProject after = state();
    EXPECT_EQ(after.tracks, before.tracks);
    EXPECT_EQ(after.selected, before.selected);
    EXPECT_TRUE(program.stop());
}

} // namespace
} // namespace orvane::logic
