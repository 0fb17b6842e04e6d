#pragma once
// The program's capture service, on the main thread: the settings the capture sheet edits, the
// state of the current or last run, the marks kept across launches (failed, to capture through
// the DAW, crashed during a capture), the recovery after a crash, and the checks made before a
// batch starts (the screen-recording permission, a program started from Desktop or Downloads).

#include "OrvaneCore/capture/AUHost.h"
#include "OrvaneCore/capture/CaptureFamilies.h"
#include "OrvaneCore/capture/CaptureTask.h"
#include "OrvaneCore/capture/ScreenCapturePermission.h"
#include "OrvaneCore/capture/VisualCaptureClearSelection.h"
#include "OrvaneCore/capture/VisualCaptureItemResult.h"
#include "OrvaneCore/capture/VisualCaptureSkipped.h"
#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/LogLevel.h"
#include "OrvaneCore/services/ToastStyle.h"
#include "platform/AppPaths.h"
#include "platform/MainBundle.h"
#include "platform/MainQueue.h"
#include "platform/Prompter.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace orvane {

class AUHostingServiceMonitor;
class CapturableWindow;
class CaptureHostWindow;
class CaptureRunSteps;
struct VisualCaptureRunState;
class FavoritesStore;
class InsertionCenter;
class PluginVariantStore;
class ThumbnailStore;

namespace family {
class CaptureActivity;
}

namespace platform {
class AudioUnitHosting;
class ComponentRegistry;
class ProcessTable;
class ScreenCapture;
class UserDefaults;
} // namespace platform

class VisualCaptureService : public QObject {
    Q_OBJECT

public:
    enum class Scope { favorites, missing };
    enum class Mode { audioUnit, daw };
    using ItemResult = VisualCaptureItemResult;
    using Skipped = VisualCaptureSkipped;
    using ClearSelection = VisualCaptureClearSelection;
    // The plug-ins to capture, at most one a family, and the families left out.
    using Plan = std::pair<QList<AudioPlugin>, QList<Skipped>>;
    using Runner = std::function<void(const QList<AudioPlugin>& plugins, bool batch)>;

    // A null member stands for the shared one.
    struct Collaborators {
        platform::UserDefaults* defaults = nullptr;
        InsertionCenter* journal = nullptr;
        ThumbnailStore* thumbnails = nullptr;
        FavoritesStore* favorites = nullptr;
        PluginVariantStore* variants = nullptr;
        Runner runner{};                                   // replaces the run of a started batch
        const family::CaptureActivity* activity = nullptr; // one of our own when none
        platform::Prompter* prompter = nullptr;
        std::optional<ScreenCapturePermission> permission{};
        const platform::MainBundle* bundle = nullptr;
        const platform::AppPaths* paths = nullptr;
        std::optional<qint32> processIdentifier{}; // this process's by default
        platform::MainQueue* queue = nullptr;
        platform::Clock* clock = nullptr;
        platform::AudioUnitHosting* hosting = nullptr;
        platform::ComponentRegistry* registry = nullptr;
        platform::ScreenCapture* screen = nullptr; // the photographs of the host window
        CaptureHostWindow* hostWindows = nullptr;
        platform::ProcessTable* processes = nullptr; // the hosting-service processes
        CaptureRunSteps* steps = nullptr;            // what a run asks of the outside; our own when none
    };

    static inline const QString settleDelayKey = QStringLiteral("captureSettleDelay");
    static inline const QString dawSettleDelayKey = QStringLiteral("captureLogicSettleDelay");
    static inline const QString failedKeysKey = QStringLiteral("captureFailedComponentKeys");
    static inline const QString dawFallbackKeysKey = QStringLiteral("captureLogicFallbackComponentKeys");
    static inline const QString crashedKeysKey = QStringLiteral("captureCrashedComponentKeys");
    static inline const QString inFlightKey = QStringLiteral("captureInFlightComponentKey");
    static constexpr qsizetype maxResults = 200;
    // The out-of-process capture of one unit, in seconds.
    static constexpr double instantiationTimeout = 10;
    static constexpr double renderTimeout = 6;
    static constexpr double viewTimeout = 8;
    static constexpr double secondShotMinimumDelay = 1.5;
    static constexpr double probeTimeout = 10;
    static constexpr int minimumViewSide = 50;
    static constexpr QSize initialHostSize{800, 500};
    static constexpr QSize maximumHostSize{2400, 1600};
    static constexpr platform::Clock::Duration recyclePause = std::chrono::milliseconds(500);
    static constexpr platform::Clock::Duration restartPause = std::chrono::seconds(2);

    // Reads the stored settings and marks, then recovers from a crash during a capture.
    explicit VisualCaptureService(QObject* parent = nullptr);
    explicit VisualCaptureService(const Collaborators& collaborators, QObject* parent = nullptr);
    // A run still going is stopped; the shared service outlives every run of the program.
    ~VisualCaptureService() override;

    static VisualCaptureService& shared();
    static std::unique_ptr<VisualCaptureService> makeShared();

    static QString rawValue(Scope scope);
    static std::optional<Scope> scopeFromRawValue(const QString& raw);
    static QString title(Scope scope);

    // Each setter notifies only on a real change; the two delays are written even when equal.
    Scope scope() const { return scope_; }
    void setScope(Scope scope);
    bool includeExisting() const { return includeExisting_; }
    void setIncludeExisting(bool include);
    bool skipPreviousFailures() const { return skipPreviousFailures_; }
    void setSkipPreviousFailures(bool skip);
    double settleDelay() const { return settleDelay_; }
    void setSettleDelay(double seconds);
    double dawSettleDelay() const { return dawSettleDelay_; }
    void setDawSettleDelay(double seconds);
    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    bool isRunning() const { return isRunning_; }
    // A real change writes the capture-activity record.
    void setRunning(bool running);
    int total() const { return total_; }
    void setTotal(int total);
    int processed() const { return processed_; }
    void setProcessed(int processed);
    int succeeded() const { return succeeded_; }
    void setSucceeded(int succeeded);
    int failed() const { return failed_; }
    void setFailed(int failed);
    const std::optional<QString>& currentName() const { return currentName_; }
    void setCurrentName(const std::optional<QString>& name);
    const std::optional<QString>& lastMessage() const { return lastMessage_; }
    void setLastMessage(const std::optional<QString>& message);
    // Oldest first, at most maxResults.
    const QList<ItemResult>& results() const { return results_; }

    const QSet<QString>& failedKeys() const { return failedKeys_; }
    const QSet<QString>& dawFallbackKeys() const { return dawFallbackKeys_; }
    const QSet<QString>& crashedKeys() const { return crashedKeys_; }
    // The component keys of the DAW's own devices, read once from its catalogue.
    const QSet<QString>& nativeKeys();

    // Moves a key left in flight by a capture that never ended into the crash and DAW marks.
    void recoverInterruptedCapture();

    // processed / total, 0 without a total.
    double progress() const;
    QString progressText() const;
    QString activityLabel() const;
    // Adds a row (dropping the oldest past maxResults) and shows its toast.
    void appendResult(const QString& name, bool succeeded, const QString& message);

    // Why a batch does not capture the plug-in out of process; none when it can.
    std::optional<QString> skipReason(const AudioPlugin& plugin) const;
    Plan capturePlan(const QList<AudioPlugin>& plugins) const;
    // The plan's capture list alone, from the plug-ins' families as captureFamilies() gives them.
    QList<AudioPlugin> captureList(const QList<CaptureFamilies::Family>& families) const;
    // The plug-ins' families in display order; those of the last list asked for while it stays the same.
    const QList<CaptureFamilies::Family>& captureFamilies(const QList<AudioPlugin>& plugins) const;
    // Plans, sums up the plan in the journal, then starts the run; nothing while one runs.
    void startCapture(const QList<AudioPlugin>& plugins, const std::optional<QString>& hiddenNote = std::nullopt);
    void logSelectionSummary(const QList<Skipped>& skipped, const QList<AudioPlugin>& plugins);
    // The checks, then the run state reset and the run handed the list; nothing while one runs.
    void startRun(const QList<AudioPlugin>& plugins, bool batch);
    // Why a capture or an action on the pictures cannot go ahead: status, journal and toast.
    void report(const QString& message, LogLevel level);
    // From a card: a DAW-native or non-AU plug-in goes to the DAW's capture when there is one,
    // an Audio Unit to a run of one (no retry, no failure mark).
    void captureOne(const AudioPlugin& plugin);

    // The running capture's handle, out of process or inside the DAW; stopping cancels it.
    const std::optional<CaptureTask>& task() const { return task_; }
    void setTask(const std::optional<CaptureTask>& task);
    // A run inside the DAW reports through these; they only set the shared state. While it runs,
    // the insertion centre refuses insertions.
    void beginDAWRun(int total);
    // Adds to each counter, which notifies even for 0.
    void addCounts(int succeeded, int failed, int processed);
    void endRun(const QString& message);

    // Pictures are chosen, protected and counted by picture key, so a hidden plug-in whose
    // picture lives under another key still protects it. Reads nativeKeys once.
    ClearSelection clearSelection(bool otherMakersOnly, const QList<AudioPlugin>& visible,
                                  const QList<AudioPlugin>& hidden);
    // Both menu commands' selections, from one pass over the lists.
    struct ClearSelections {
        ClearSelection all;
        ClearSelection otherMakers;
    };
    ClearSelections clearSelections(const QList<AudioPlugin>& visible, const QList<AudioPlugin>& hidden);
    // The picture keys of the manufacturer's visible plug-ins that no other visible plug-in and
    // no hidden one also uses.
    QSet<QString> manufacturerVisualKeys(const QString& manufacturer, const QList<AudioPlugin>& visible,
                                         const QList<AudioPlugin>& hidden) const;
    // None without hidden families.
    static std::optional<QString> keptHiddenText(int hiddenFamilies, int keptPictures);
    // Words the question and the report for one of the two menu commands (all pictures, or only
    // those of other makers than the DAW), then clears.
    void confirmClearVisuals(bool otherMakersOnly, const QList<AudioPlugin>& visible, const QList<AudioPlugin>& hidden);
    // The same for one manufacturer's visible plug-ins; a reset forgets only their marks.
    void confirmClearManufacturerVisuals(const QString& manufacturer, const QList<AudioPlugin>& visible,
                                         const QList<AudioPlugin>& hidden);
    // Asks, moves the pictures to the Trash, reports, and with the box ticked resets every mark
    // but those of `hiddenKeys`. Refused while a capture runs.
    void clearVisuals(const QSet<QString>& keys, const QString& title, const QString& explanation,
                      const QString& scopeWords, const std::optional<QString>& kept, const QSet<QString>& hiddenKeys);
    // The same, where a reset removes exactly the marks of `resetKeys`.
    void clearManufacturerVisuals(const QSet<QString>& keys, const QString& title, const QString& explanation,
                                  const QString& reportLabel, const std::optional<QString>& hiddenSummary,
                                  const QSet<QString>& resetKeys);
    // Asks for an image file, then imports it as the plug-in's picture on a worker; the outcome
    // goes to the journal.
    void chooseImage(const AudioPlugin& plugin);

    // Marks, component keys. Each change is saved at once.
    void clearMarks(const AudioPlugin& plugin);
    void markForDAWCapture(const AudioPlugin& plugin);
    bool isMarkedForDAWCapture(const AudioPlugin& plugin) const;
    void clearDAWMarks();
    void clearFailedMarks();
    void saveFailedKeys();
    void saveMarks();

    // True when granted (checked silently, then asked for); otherwise explains where to grant it,
    // offers to open the settings, and gives false whichever button was chosen. Main thread.
    bool ensureScreenRecordingPermission();

    // "Bureau" or "Téléchargements" when the running program's bundle lies in the user's Desktop
    // or Downloads folder, links resolved; none otherwise.
    std::optional<QString> blockedLaunchFolderLabel() const;
    static std::optional<QString> blockedLaunchFolderLabel(const QString& bundlePath, const QString& desktopFolder,
                                                           const QString& downloadsFolder);

    // Blocking code for the run's own thread: instantiates the unit out of process, shows its view
    // in the host window, photographs it and stores the picture; gives the success text. Throws
    // CaptureError, CaptureCancelled (a stopped run, during a wait), the window capture's or the
    // store's error. Sets "captureInFlightComponentKey" once the checks pass and always removes
    // it, last, on the way out.
    QString captureAudioUnit(const AudioPlugin& plugin, const platform::CancellationToken& cancel);
    // Main thread. Replaces the window shown, if any; the window is also `hostWindow()`.
    const CapturableWindow& showHostWindow(const AUHost::View& view, const QString& title);
    void closeHostWindow();
    const CapturableWindow* hostWindow() const { return hostWindow_; }
    // The preferred size, else the frame size, else the fitting size, while one side is under
    // 50 points; 800 × 500 when all are; then at most 2,400 × 1,600.
    static QSize hostContentSize(const AUHost::View& view);

    // Run thread. A preventive restart of our hosting-service processes (`number` counts from 1
    // within a run); false when the run was stopped or the service no longer answers.
    bool recycleHostingService(const QString& reason, int number, bool probeAvailable,
                               const platform::CancellationToken& cancel);
    // Run thread. A restart after the service stopped answering; false when the run was stopped
    // or the service still does not answer (without the probe: when no process was found).
    bool recoverStalledService(bool probeAvailable, const platform::CancellationToken& cancel);
    // Run thread. Whether the hosting service instantiates AUDelay within the time-out.
    bool probeHostingService(double timeoutSeconds);

    // False for a stopped run, an invalid component and a refused permission: trying again cannot help.
    static bool isRetryableFailure(std::exception_ptr error);
    // The sentence the user sees for a failure of a capture, of the picture store or of anything else.
    static QString errorText(std::exception_ptr error);

signals:
    void scopeChanged();
    void includeExistingChanged();
    void skipPreviousFailuresChanged();
    void settleDelayChanged();
    void dawSettleDelayChanged();
    void modeChanged();
    void isRunningChanged();
    void countersChanged();
    void currentNameChanged();
    void lastMessageChanged();
    void resultsChanged();
    void failedKeysChanged();
    void dawFallbackKeysChanged();
    void crashedKeysChanged();

private:
    InsertionCenter& journal() const;
    platform::MainQueue& queue() const;
    platform::Clock& clock() const;
    AUHost host() const;
    AUHostingServiceMonitor monitor() const;
    platform::ComponentRegistry& registry() const;
    platform::ScreenCapture& screen() const;
    CaptureHostWindow& hostWindows() const;
    // From a run thread: the journal line or the toast, written on the main thread before going on.
    void logFromRun(LogLevel level, const QString& message);
    void toastFromRun(ToastStyle style, const QString& message);
    // A sleep cut short by a stop; false when the run was stopped.
    bool pause(platform::Clock::Duration duration, const platform::CancellationToken& cancel);
    // The host window's picture, taken on the main thread; its errors are thrown here.
    QImage photograph(const CapturableWindow& window);
    // Why a batch leaves a plug-in out, in the order the checks are made; `key` is its component key.
    enum class SkipCause { native, vst, notInRegistry, unreadableCodes, notFavorite, crashed, failed };
    std::optional<SkipCause> skipCause(const AudioPlugin& plugin, const QString& key) const;
    // The capture list; the families left out go to `skipped` when there is one.
    QList<AudioPlugin> planned(const QList<CaptureFamilies::Family>& families, QList<Skipped>* skipped) const;
    // Assigns and notifies when the value differs.
    template <typename T> void assign(T& field, const T& value, void (VisualCaptureService::*changed)());
    QSet<QString> readKeys(const QString& key) const;
    void writeKeys(const QString& key, const QSet<QString>& keys);
    // Starts the run on a thread of its own; its field writes go through the main queue.
    void startRunTask(const QList<AudioPlugin>& plugins, bool batch);
    CaptureRunSteps& steps();
    // The run's thread from here on.
    void runBatch(VisualCaptureRunState& run);
    // Two time-outs in a row: the first fails, the service is recovered; false ends the run.
    bool twoTimeOuts(VisualCaptureRunState& run, const AudioPlugin& current, const QString& text);
    void settleFailure(VisualCaptureRunState& run, const AudioPlugin& plugin, const QString& text, bool retryable);
    void resolvePendingTimeout(VisualCaptureRunState& run);
    // True when queued for a retry at the end of the run.
    bool queueForRetry(VisualCaptureRunState& run, const AudioPlugin& plugin, const QString& text);
    void recordFailure(VisualCaptureRunState& run, const AudioPlugin& plugin, QString text, bool dawMarkAllowed);
    // False when the run must end (stopped, or the service no longer answers).
    bool recycleForRun(VisualCaptureRunState& run, const QString& reason);
    void finishRun(VisualCaptureRunState& run);
    // Which marks a ticked reset box forgets: all but `keepOnly`'s, or exactly `remove`'s.
    struct MarkReset {
        std::optional<QSet<QString>> keepOnly;
        std::optional<QSet<QString>> remove;
    };
    void clearPictures(const QSet<QString>& keys, const QString& title, QString explanation, const QString& reportLabel,
                       const std::optional<QString>& kept, const MarkReset& reset);

    platform::UserDefaults& defaults_;
    InsertionCenter* journal_;
    ThumbnailStore& thumbnails_;
    FavoritesStore& favorites_;
    PluginVariantStore& variants_;
    Runner runner_;
    const family::CaptureActivity* activity_;
    std::unique_ptr<family::CaptureActivity> ownedActivity_; // made at the first write without one
    platform::Prompter& prompter_;
    ScreenCapturePermission permission_;
    const platform::MainBundle& bundle_;
    const platform::AppPaths& paths_;
    qint32 processIdentifier_;
    platform::MainQueue* queue_;
    platform::Clock* clock_;
    platform::AudioUnitHosting* hosting_;
    platform::ComponentRegistry* registry_;
    platform::ScreenCapture* screen_;
    CaptureHostWindow* hostWindows_;
    platform::ProcessTable* processes_;
    const CapturableWindow* hostWindow_ = nullptr;
    CaptureRunSteps* steps_;
    std::unique_ptr<CaptureRunSteps> ownSteps_;
    std::optional<CaptureTask> task_;
    std::thread runThread_;

    Scope scope_ = Scope::missing;
    bool includeExisting_ = false;
    bool skipPreviousFailures_ = true;
    double settleDelay_ = 2.0;
    double dawSettleDelay_ = 3.0;
    Mode mode_ = Mode::audioUnit;
    bool isRunning_ = false;
    int total_ = 0;
    int processed_ = 0;
    int succeeded_ = 0;
    int failed_ = 0;
    std::optional<QString> currentName_;
    std::optional<QString> lastMessage_;
    mutable CaptureFamilies captureFamilies_;
    QSet<QString> failedKeys_;
    QList<ItemResult> results_;
    QSet<QString> dawFallbackKeys_;
    QSet<QString> crashedKeys_;
    std::optional<QSet<QString>> nativeKeys_;
};

} // namespace orvane
