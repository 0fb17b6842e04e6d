#pragma once
// The batch capture inside Logic: the refusals and the confirmation on the main thread, then the
// run on a thread of its own — the test track created, each plug-in captured on it in turn
// (LogicCaptureLoop), and at the end the plug-in windows closed, the test track deleted when it can
// still be told apart, the user put back on a track, the Browser and the start window restored, and
// the summary published. Logic is reached only through the capture session; the capture service,
// the journal and the toasts through the main queue.

#include "OrvaneCore/capture/CaptureTask.h"
#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/LogLevel.h"
#include "OrvaneCore/services/ToastStyle.h"
#include "platform/CancellationToken.h"

#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace orvane {
class AccessibilityPermission;
class InsertionCenter;
class ThumbnailStore;
class VisualCaptureService;
namespace platform {
class Clock;
class MainQueue;
class Prompter;
class UserDefaults;
class Workspace;
} // namespace platform
} // namespace orvane

namespace orvane::logic {

class CaptureTestTrack;
class LegacyMenuDumpOnce;
class LogicCaptureSession;
class LogicVisualCapture;
class LogicWindowFinder;
struct LogicCaptureRunState;

class LogicCaptureRun {
public:
    // The steps of one run, made on its thread when it starts.
    using MakeSession = std::function<std::unique_ptr<LogicCaptureSession>()>;
    // One plug-in inserted on the test track through the run's steps and photographed; its result
    // text, or the capture's failure (CaptureCancelled on a stop).
    using CaptureInLogic = std::function<QString(LogicCaptureSession& steps, const AudioPlugin& plugin,
                                                 const platform::CancellationToken& cancel)>;

    struct Collaborators {
        LogicVisualCapture& capture;
        VisualCaptureService& service;
        InsertionCenter& journal;
        AccessibilityPermission& accessibility;
        const platform::Workspace& workspace;
        platform::MainQueue& queue;
        CaptureTestTrack& testTrack;
        LegacyMenuDumpOnce& menuDump;
        platform::Prompter& prompter;
        platform::UserDefaults& defaults;
        MakeSession session;
        CaptureInLogic captureInLogic;
        // The pause between two plug-ins.
        platform::Clock& clock;
    };

    // The one-plug-in capture through these pieces, a plug-in at a time on the run's steps.
    static CaptureInLogic pluginCapture(LogicWindowFinder& windows, ThumbnailStore& thumbnails,
                                        const VisualCaptureService& service, InsertionCenter& journal,
                                        platform::MainQueue& queue, platform::Clock& clock);

    // How long a quit waits for a started run to end; the test track's deletion takes some seconds.
    static constexpr std::chrono::seconds quitWait{20};
    // The test track's last name and its position at creation while a run has one, so that the
    // next launch can tell about a track a crash left behind.
    static inline const QString testTrackSetting = QStringLiteral("captureLogicTestTrack");

    explicit LogicCaptureRun(Collaborators collaborators);
    // A run still going is stopped; one that cannot end any more is left to the end of the process.
    ~LogicCaptureRun();
    LogicCaptureRun(const LogicCaptureRun&) = delete;
    LogicCaptureRun& operator=(const LogicCaptureRun&) = delete;

    static LogicCaptureRun& shared();
    static std::unique_ptr<LogicCaptureRun> makeShared();

    // Main thread. Every refusal is reported; a started run ends on its own thread.
    void runBatch(const QList<AudioPlugin>& plugins);
    // At quit: stops a started run and holds the quit until its end has run (the test track
    // deleted), at most quitWait, calling `serveMainThread` meanwhile for the end's main-thread work.
    void stopAtQuit(const std::function<void()>& serveMainThread);
    // At launch (main thread): a test track an interrupted run may have left, told once; nothing
    // is deleted.
    void reportInterruptedRun();
    // True when the last run wrote its end within `timeout` (or none ran).
    bool waitUntilFinished(std::chrono::milliseconds timeout) const;

private:
    // The loop over the plug-ins shares the run's state, steps and words.
    friend class LogicCaptureLoop;
    using RunState = LogicCaptureRunState;

    bool isReuseOnly(const QList<AudioPlugin>& plugins) const;
    // Runs `body` on the run's thread, then marks its task finished.
    void start(bool stoppable, std::function<void(const CaptureTask&)> body);
    // The run's thread.
    void reuseVariants(const QList<AudioPlugin>& plugins);
    void runOnTestTrack(const QList<AudioPlugin>& plugins, const CaptureTask& task);
    void createTestTrack(LogicCaptureSession& steps, RunState& state);
    void end(LogicCaptureSession& steps, RunState& state, const CaptureTask& task);
    void endTestTrack(LogicCaptureSession& steps, RunState& state, bool& testTrackLeft, bool& targetIsForeign);
    // The test track found again under the name it now bears, which the record and the setting
    // follow; false when it cannot be told apart with certainty (or Logic is gone).
    bool followTestTrack(LogicCaptureSession& steps, RunState& state) const;
    // The setting follows the test track, from the run's thread.
    void rememberTestTrack(const QString& name, std::optional<qsizetype> position) const;
    void log(LogLevel level, const QString& message) const;
    void toast(ToastStyle style, const QString& message) const;

    Collaborators tools_;
    std::optional<CaptureTask> runTask_;
    std::thread thread_;
};

} // namespace orvane::logic
