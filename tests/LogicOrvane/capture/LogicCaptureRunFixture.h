/*
 * Lets a real LogicCaptureRun work through a batch with no Logic behind it. The run gets its steps
 * from makeSession: ScriptedSteps writes each one, with its arguments, into the Script's log, then
 * answers from the Script's fields, or with false or nothing once the script counts Logic as gone.
 * Captures go through captureInLogic into the same log, so calls() gives steps and captures in one
 * order. A test sets the Script's answers before run(), which answers the confirmation and serves
 * the main queue until the run has finished.
 */
#pragma once
// The batch capture inside Logic against scripted steps, shared by the run's and the loop's
// tests: what Logic answers to each step (its strip's MIDI FX included), every step asked in
// order, and a run of LogicCaptureRun whose captures are scripted too, on the virtual clock.

#include "LogicOrvane/capture/CaptureTestTrack.h"
#include "LogicOrvane/capture/LegacyMenuDumpOnce.h"
#include "LogicOrvane/capture/LogicCaptureRun.h"
#include "LogicOrvane/capture/LogicCaptureSession.h"
#include "LogicOrvane/capture/LogicVisualCapture.h"
#include "LogicOrvane/capture/LogicWindowFinder.h"
#include "LogicOrvane/capture/StripStart.h"
#include "LogicOrvane/capture/TestTrackIdentity.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "platform/fakes/FakeRunningApplication.h"
#include "tests/LogicOrvane/capture/LogicCaptureWorld.h"
#include "tests/support/core/PluginFixture.h"

#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace orvane::logic::testing {

inline AudioPlugin effect(const QString& name) {
    return orvane::testing::PluginFixture::au(name, QStringLiteral("Acme")).type(PluginType::effect);
}

// One of Logic's own plug-ins.
inline AudioPlugin builtIn(const QString& name, PluginType type) {
    return AudioPlugin{.id = "logic-native:" + name,
                       .name = name,
                       .manufacturer = QStringLiteral("Logic Pro"),
                       .detectedType = type,
                       .location = PluginLocation::dawNative,
                       .isNativeDAWPlugin = true};
}

// A test track created under « Basse »: index 2 counts from zero among the 3 headers after the
// creation, and the original track sat at 1 among 2 before it. The expected calls repeat these
// numbers, as in « followTestTrackRename Inst 3 2 Batterie/Basse 3 », while the journal counts
// from one and says position 3.
inline CaptureTracks created(const QString& test = QStringLiteral("Inst 3")) {
    return CaptureTracks{.test = test,
                         .original = QStringLiteral("Basse"),
                         .existingNames = {QStringLiteral("Batterie"), QStringLiteral("Basse")},
                         .index = 2,
                         .headerCount = 3,
                         .originalIndex = 1,
                         .originalHeaderCount = 2};
}

// What Logic answers to each step, and every step asked, in order. Logic quits at the step named
// `quitAt`: that step and every later one find it gone.
struct Script {
    BrowserPanelState browser = BrowserPanelState::closed;
    bool browserCloses = true;
    std::function<LogicCaptureSession::TrackCreation()> create = [] { return created(); };
    // An empty answer means the track can no longer be told apart, which is not the same as Logic
    // being gone.
    std::function<std::optional<TestTrackIdentity>(const QString&)> follow = [](const QString& name) {
        return TestTrackIdentity{name, 2};
    };
    bool deletes = true;
    std::optional<QString> quitAt;
    // The utility's answer for the Mono or the Stéréo mode.
    std::function<LogicCaptureSession::UtilityLoad(bool mono)> utility = [](bool mono) {
        return LogicCaptureSession::UtilityLoad(mono ? QStringLiteral("Mono") : QStringLiteral("Gain"));
    };
    bool restores = true;
    // The test track's MIDI FX: each captured MIDI FX joins them, an undo takes off the last one
    // unless it is stuck; the next `unreadableStrip` reads fail.
    QStringList midiFX;
    QSet<QString> stuck;
    int unreadableStrip = 0;
    // One plug-in's capture: its text, or its failure thrown.
    std::function<QString(const AudioPlugin&)> capture = [](const AudioPlugin&) {
        return QStringLiteral("Captured OK (820×540 px)");
    };

    // Held by note() for the log and by the MIDI FX steps for midiFX and unreadableStrip. The
    // functions and plain flags above are read without it, so they are to change only between
    // runs.
    std::mutex lock;
    QStringList calls;
    bool gone = false;

    // False when Logic is gone.
    bool note(const QString& call) {
        // The step is logged before the check for Logic's end, so the step it quits at and those
        // asked later still appear in the list. quitAt is compared as a prefix because the log
        // adds arguments: « deleteTestTrack » matches « deleteTestTrack Inst 3 ». Once set, gone
        // stays set until a test clears it.
        std::lock_guard guard(lock);
        calls << call;
        if (quitAt && call.startsWith(*quitAt))
            gone = true;
        return !gone;
    }
};

// Turns each step into a log entry and a scripted answer. An empty optional stands for Logic gone;
// in a nested one, a filled outer optional around an empty inner one means Logic answered but had
// nothing to give. The script is held by reference and has to outlive the session; a later session
// continues the same log.
class ScriptedSteps : public LogicCaptureSession {
public:
    explicit ScriptedSteps(Script& script) : script_(script) {}

    bool logEnvironment() override { return script_.note("logEnvironment"); }
    std::optional<std::optional<StripStart>> recordCaptureStart() override {
        return answer("recordCaptureStart", std::optional(StripStart{"Projet - Pistes", "Basse"}));
    }
    bool returnToCaptureStart(const StripStart& start, bool reselectStrip) override {
        return script_.note(
            QStringLiteral("returnToCaptureStart %1 %2").arg(start.stripName.value_or("-")).arg(reselectStrip));
    }
    std::optional<BrowserPanelState> browserPanelState() override {
        return answer("browserPanelState", script_.browser);
    }
    std::optional<bool> setBrowserOpen(bool open) override {
        return answer(QStringLiteral("setBrowserOpen %1").arg(open), !open ? script_.browserCloses : true);
    }
    bool closeBrowserIfOpen() override { return script_.note("closeBrowserIfOpen"); }
    std::optional<TrackCreation> createTestTrack() override {
        if (!script_.note("createTestTrack"))
            return std::nullopt;
        return script_.create();
    }
    std::optional<bool> restoreInstrumentSlot() override { return answer("restoreInstrumentSlot", script_.restores); }
    std::optional<bool> removeMIDIFX(int slotCount) override {
        if (!script_.note(QStringLiteral("removeMIDIFX %1").arg(slotCount)))
            return std::nullopt;
        // note() has let go of the mutex by now; it is not recursive, so the two locks must not
        // overlap. At most two undos happen in a call: with three MIDI FX loaded and slotCount 0,
        // the first call leaves one and answers false, and a second call clears it. A stuck last
        // plug-in stops the undos at once.
        std::lock_guard guard(script_.lock);
        QStringList& loaded = script_.midiFX;
        for (int undo = 0; undo < 2 && loaded.size() > slotCount && !script_.stuck.contains(loaded.last()); ++undo)
            loaded.removeLast();
        return loaded.size() <= slotCount;
    }
    std::optional<bool> openSlotWindow(InsertionSlot) override { return answer("openSlotWindow", true); }
    std::optional<UtilityLoad> loadStereoUtility(bool mono, bool reload) override {
        if (!script_.note(QStringLiteral("loadStereoUtility %1 %2").arg(mono).arg(reload)))
            return std::nullopt;
        return script_.utility(mono);
    }
    std::optional<bool> deleteTestTrack(const QString& name) override {
        return answer("deleteTestTrack " + name, script_.deletes);
    }
    std::optional<bool> reselectOriginalTrack(const QString& name, std::optional<qsizetype> position,
                                              std::optional<qsizetype> headerCount,
                                              const QStringList& existingNames) override {
        return answer(QStringLiteral("reselectOriginalTrack %1 %2 %3 %4")
                          .arg(name, position ? QString::number(*position) : "-",
                               headerCount ? QString::number(*headerCount) : "-", existingNames.join('/')),
                      true);
    }
    std::optional<std::optional<TestTrackIdentity>> followTestTrackRename(const QString& name, qsizetype position,
                                                                          const QStringList& existingNames,
                                                                          qsizetype headerCount) override {
        if (!script_.note(
                QStringLiteral("followTestTrackRename %1 %2 %3 %4")
                    .arg(name, QString::number(position), existingNames.join('/'), QString::number(headerCount))))
            return std::nullopt;
        return script_.follow(name);
    }
    std::optional<std::optional<QStringList>> loadedPluginNames() override {
        if (!script_.note("loadedPluginNames"))
            return std::nullopt;
        std::lock_guard guard(script_.lock);
        // A failed read gives a filled outer optional with nothing in it, unlike an empty list,
        // which says the strip holds no MIDI FX. Each failure uses up one of the count, so later
        // reads succeed again.
        if (script_.unreadableStrip > 0) {
            --script_.unreadableStrip;
            return std::optional<QStringList>();
        }
        return std::optional(script_.midiFX);
    }
    std::optional<int> closeOpenMenu() override { return answer("closeOpenMenu", 0); }
    std::optional<int> closePluginWindows() override { return answer("closePluginWindows", 0); }
    std::optional<SessionOutcome> insert(const InsertionRequest&) override {
        // Answers as if Logic were gone whatever the script says; the fixture's own captureInLogic
        // does not come through here.
        script_.note("insert");
        return std::nullopt;
    }

private:
    // The value is worked out before the check, so this serves steps whose answer is ready made.
    // Steps that run a script function or change the MIDI FX call note() first themselves, so that
    // nothing happens once Logic is gone.
    template <typename T> std::optional<T> answer(const QString& call, T value) {
        if (!script_.note(call))
            return std::nullopt;
        return value;
    }

    Script& script_;
};

// Member order matters: the capture and the runner are built from the members above them, and the
// runner, declared last, is destroyed before the members it refers to.
class LogicCaptureRunFixture : public ::testing::Test, protected LogicCaptureWorld {
protected:
    LogicCaptureRunFixture() {
        thumbnails.start();
        // Logic runs from its copy in the Applications folder.
        const QString bundle = folder.filePath("Applications/Logic Pro.app");
        h.workspace.registered["com.apple.logic10"] = {bundle};
        logicApp =
            std::make_shared<platform::FakeRunningApplication>(6120, QStringLiteral("com.apple.logic10"), bundle);
        h.workspace.running.push_back(logicApp);
        // The test track holder is shared by the whole process, so it is emptied here and again in
        // the destructor to keep one test's names out of the next.
        testTrack.reset();
    }
    ~LogicCaptureRunFixture() override {
        // Every run's end leaves the service idle and the insertions free again.
        EXPECT_FALSE(service.isRunning());
        EXPECT_FALSE(service.task());
        EXPECT_FALSE(h.center.isDAWCaptureRunning());
        testTrack.reset();
    }

    // Confirmed (or declined) and run to its end.
    void run(const QList<AudioPlugin>& plugins, bool confirm = true) {
        h.prompter.answerButton(confirm ? 0 : 1);
        runner.runBatch(plugins);
        // A zero wait only polls, which leaves this thread free to serve what the run sends to the
        // main queue; a blocking wait would hold up that work. The last runPending delivers what
        // the end of the run still had queued.
        ASSERT_TRUE(h.queue.runUntil([&] { return runner.waitUntilFinished(std::chrono::milliseconds(0)); },
                                     std::chrono::seconds(60)));
        h.queue.runPending();
    }
    // A picture stored for the plug-in, as a capture would, from a thread of its own.
    void picture(const AudioPlugin& plugin) {
        QImage image(20, 10, QImage::Format_ARGB32);
        image.fill(Qt::darkCyan);
        std::atomic<bool> saved = false;
        std::thread saver([&] {
            thumbnails.save(image, plugin);
            saved = true;
        });
        // Joining at once would block this thread, and a save that waits for the main queue would
        // never return; so the queue is served until the flag is up.
        EXPECT_TRUE(h.queue.runUntil([&] { return saved.load(); }));
        saver.join();
        h.queue.runPending();
    }
    QStringList journalFrom(qsizetype start) const { return h.journal().mid(start); }
    QStringList calls() {
        std::lock_guard guard(script.lock);
        return script.calls;
    }

    std::shared_ptr<platform::FakeRunningApplication> logicApp;
    LogicWindowFinder windows = windowFinder(process(6120));
    QList<AudioPlugin> library;
    LogicVisualCapture capture{captureCollaborators(windows, [this] { return library; })};
    CaptureTestTrack& testTrack = CaptureTestTrack::shared();
    LegacyMenuDumpOnce menuDump;
    Script script;
    std::function<std::unique_ptr<LogicCaptureSession>()> makeSession = [this] {
        return std::make_unique<ScriptedSteps>(script);
    };
    LogicCaptureRun::CaptureInLogic captureInLogic = [this](LogicCaptureSession&, const AudioPlugin& plugin,
                                                            const platform::CancellationToken&) {
        // The result is ignored: a quit named at a capture marks Logic gone from then on, but this
        // capture still gets its scripted answer. A MIDI FX joins the strip before that answer, so
        // it stays loaded even when the capture throws.
        script.note("captureInLogic " + plugin.name);
        if (plugin.effectiveType() == PluginType::midiProcessor) {
            std::lock_guard guard(script.lock);
            script.midiFX << plugin.name;
        }
        return script.capture(plugin);
    };
    // The session and the capture are reached through the fixture's members at each call, so a
    // test or a derived fixture can replace makeSession or captureInLogic after the runner is
    // built.
    LogicCaptureRun runner{{
        .capture = capture,
        .service = service,
        .journal = h.center,
        .toasts = h.toastController(),
        .insertions = h.center,
        .accessibility = h.permission,
        .workspace = h.workspace,
        .queue = h.queue,
        .testTrack = testTrack,
        .menuDump = menuDump,
        .prompter = h.prompter,
        .defaults = h.defaults,
        .session = [this] { return makeSession(); },
        .captureInLogic =
            [this](LogicCaptureSession& steps, const AudioPlugin& plugin, const platform::CancellationToken& cancel) {
                return captureInLogic(steps, plugin, cancel);
            },
        .clock = h.clock,
    }};
};

} // namespace orvane::logic::testing
