#pragma once
// The capture inside Ableton Live as the core sees it: which plug-ins and Live devices a batch
// would photograph and in which order, the journalled request of a batch and the batch of one
// plug-in (both handed to the batch run), the devices Live's browser no longer offers (kept in
// memory, forgotten at every launch), Live's version, the help text and the symbol; the batch run
// on a thread of its own, the removal of leftover capture tracks and the capture of a window the
// user opened in Live. Main thread, except the blocking capture code, which runs on the batch's
// thread or a worker.

#include "AbletonOrvane/capture/LiveCaptureBridge.h"
#include "AbletonOrvane/capture/LiveWindows.h"
#include "AbletonOrvane/driver/LiveNativeCatalog.h"
#include "OrvaneCore/capture/CaptureTask.h"
#include "OrvaneCore/capture/DAWCaptureMarks.h"
#include "OrvaneCore/model/DAWSession.h"
#include "OrvaneCore/model/DAWVisualCapture.h"
#include "platform/AppPaths.h"
#include "platform/CancellationToken.h"
#include "platform/Clock.h"
#include "platform/MainBundle.h"
#include "platform/MainQueue.h"
#include "platform/Prompter.h"
#include "platform/SystemInfo.h"
#include "platform/Workspace.h"

#include <QList>
#include <QSet>
#include <QString>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace orvane {
class InsertionCenter;
class ThumbnailStore;
class VisualCaptureService;
} // namespace orvane

namespace orvane::platform::ax {
class Accessibility;
}

namespace orvane::live {

class AbletonSession;

class LiveVisualCapture : public DAWVisualCapture {
    Q_OBJECT

public:
    // The batch run, given the plug-ins to capture in order.
    using Runner = std::function<void(const QList<AudioPlugin>& plugins)>;

    // What capturing one item uses besides the selection's stores; given by the batch run's owner.
    struct ItemCapture {
        LiveWindows& windows;
        const LiveCaptureBridge& bridge;
        // Live's catalogue entry of a device's component key.
        std::function<std::optional<LiveNativeCatalog::Device>(const QString& componentKey)> nativeDevice;
        // The library's plug-ins, in library order.
        std::function<QList<AudioPlugin>()> libraryPlugins;
        // Live's sessions, for the batch's environment line.
        DAWSession::Maker<AbletonSession> sessions;
        platform::ax::Accessibility& accessibility;
        // The name of the privacy setting that grants the accessibility requests.
        QString accessibilitySettingName;
        platform::Clock& clock;
        platform::MainQueue& queue;
        // The batch's confirmation and its environment line.
        platform::Prompter& prompter;
        const platform::SystemInfo& system;
        const platform::MainBundle& bundle;
    };

    // Waits for a plug-in's window, in seconds.
    static constexpr double firstWindowWait = 10;
    static constexpr double secondWindowWait = 1.5;
    static constexpr platform::Clock::Duration windowPoll = std::chrono::milliseconds(250);
    static constexpr double minimumSettle = 0.8;
    // Before the reference photograph of the empty track, and before the one of the loaded device.
    static constexpr platform::Clock::Duration referenceDelay = std::chrono::milliseconds(1200);
    static constexpr platform::Clock::Duration loadedDelay = std::chrono::seconds(2);
    static constexpr platform::Clock::Duration cleanupRetryPause = std::chrono::seconds(3);
    static constexpr platform::Clock::Duration itemPause = std::chrono::milliseconds(800);
    // For a window the user opened, once Live is in front.
    static constexpr platform::Clock::Duration openWindowWait = std::chrono::seconds(2);
    // Items in a row without a plug-in window that stop a run which has captured nothing yet.
    static constexpr int stopWithoutWindow = 2;
    static constexpr std::chrono::seconds quitWait{2};

    // `insertions` takes the journal lines and toasts, lends Live's sessions and tells whether an
    // insertion runs.
    LiveVisualCapture(VisualCaptureService& service, ThumbnailStore& thumbnails, InsertionCenter& insertions,
                      const platform::Workspace& workspace, Runner runner,
                      const platform::AppPaths& paths = platform::AppPaths::shared(),
                      std::optional<ItemCapture> items = std::nullopt, QObject* parent = nullptr);

    // A batch still running is stopped, and joined when it has ended.
    ~LiveVisualCapture() override;
    // At quit, on the main thread: stops the batch and the open-window captures, and gives the
    // batch up to quitWait to write its end, calling `serveMainThread` (which runs the work posted
    // to the main thread) meanwhile; a track it leaves goes at the next launch.
    void stopAtQuit(const std::function<void()>& serveMainThread);

    // Removes the temporary tracks an interrupted capture left in Live's Set; `reason` names
    // the moment in the journal ("lancement de l'app"). Calls run one at a time, in order; a call
    // whose turn comes while a batch runs sends nothing, since the batch removes them itself.
    void cleanUpLeftoverCaptureTracks(const QString& reason);

    // The batch's checks and confirmation on the main thread, then its run on the batch's thread.
    void runBatch(const QList<AudioPlugin>& plugins);
    // The run itself, on the batch's thread: every item, the stop rules and the summary, ending
    // the service's run and marking `task` finished.
    void runItems(const QList<AudioPlugin>& plugins, const CaptureTask& task);
    // The picture of the plug-in's window the user opened in Live, blocking (a worker); every
    // outcome ends as a journal line.
    void captureFromOpenWindow(const AudioPlugin& plugin, const platform::CancellationToken& cancel);

    bool canCapture(PluginType type) const override;
    // Live's devices that need a picture, then the other makers' plug-ins Live must show, one per
    // picture key, in capture order.
    QList<AudioPlugin> capturablePlugins(const QList<AudioPlugin>& nativePlugins,
                                         const QList<AudioPlugin>& otherPlugins, bool onlyMissing) const override;
    void logBatchRequest(const QList<AudioPlugin>& nativePlugins, const QList<AudioPlugin>& otherPlugins,
                         bool onlyMissing, const std::optional<QString>& hiddenNote) override;
    // The plug-in alone, whatever the selection would say of it.
    void startBatch(const AudioPlugin& plugin) override;
    void capture(const AudioPlugin& plugin) override;
    QSet<QString> unavailableNativeKeys() const override { return marks_.unavailableNativeKeys(); }
    void clearUnavailableMarks() override { marks_.clearUnavailableMarks(); }
    // The first installation's version.
    std::optional<QString> dawVersion() const override;
    QString helpText() const override;
    QString symbolName() const override { return QStringLiteral("waveform"); }

    // The devices Live's browser does not offer, and the note on hidden plug-ins of the last request.
    DAWCaptureMarks& marks() { return marks_; }

    // One item of a batch, on the run's thread: loaded on the temporary track, photographed in
    // its window or cut out of Live's main window, stored, and the track deleted whatever
    // happened. The success line; throws LiveCaptureError, CaptureError, a store's error, or
    // CaptureCancelled once `cancel` fired during a wait (after the clean-up).
    QString captureInLive(const AudioPlugin& item, const platform::CancellationToken& cancel);
    // The plug-in loaded by "capture_prepare". Throws LiveCaptureError.
    LiveCaptureBridge::Prepared prepareCapture(const AudioPlugin& plugin) const;
    // The window of the plug-in just loaded, photographed after its settle and stored; windows of
    // `passOver` (on screen before the load) are never taken for it.
    QString capturePluginWindow(const AudioPlugin& plugin, const LiveCaptureBridge::Prepared& prepared,
                                const QSet<quint32>& passOver, const platform::CancellationToken& cancel);
    // Polled until `timeout` seconds have passed; none when no window came. Throws CaptureCancelled.
    std::optional<LiveWindow> waitForPluginWindow(const QString& device, const QString& track, double timeout,
                                                  const QSet<quint32>& passOver,
                                                  const platform::CancellationToken& cancel);
    // The plug-in's names, then those of the library's plug-ins sharing its picture key, each with
    // its base name; no name twice.
    QStringList candidateNames(const AudioPlugin& plugin) const;
    // The device loaded on the temporary track, located in a photograph of Live's main window and
    // cut out of it.
    QString captureNativeDevice(const AudioPlugin& plugin, const LiveNativeCatalog::Device& device,
                                const platform::CancellationToken& cancel);
    // Deletes the temporary track, insisting twice after 3 s pauses that no stop cuts short;
    // never throws, journals every outcome under `name`.
    void cleanUpCaptureTrack(const QString& name);

private:
    const ItemCapture& items() const;
    // The journal lines of a capture, queued in order for the main thread.
    void log(LogLevel level, const QString& message) const;
    // Brings Live to the front when it runs.
    void activateLive() const;
    void sleep(platform::Clock::Duration duration, const platform::CancellationToken& cancel) const;
    // A cleanup attempt after a failed one; false when it failed too.
    bool retryCleanup(const QString& name, QString& failure) const;

    struct LeftoverCall {
        QString reason;
        bool fromBatch = false;
        std::function<void()> done;
    };
    void requestLeftoverCleanUp(LeftoverCall call);
    void startNextLeftoverCleanUp();
    // One item's outcome: counters, result line and journal; the reason the run stops, if it does.
    std::optional<QString> settleFailure(const AudioPlugin& item, std::exception_ptr error, bool last,
                                         int& withoutWindow);

    VisualCaptureService& service_;
    ThumbnailStore& thumbnails_;
    InsertionCenter& insertions_;
    const platform::Workspace& workspace_;
    Runner runner_;
    const platform::AppPaths& paths_;
    std::optional<ItemCapture> items_;
    DAWCaptureMarks marks_;
    std::deque<LeftoverCall> leftoverCalls_;
    bool leftoverCallRunning_ = false;
    bool batchRunning_ = false;
    std::optional<CaptureTask> batchTask_;
    std::thread batchThread_;
    // Fired at quit: ends the waits of the open-window captures.
    platform::CancellationToken quitToken_;
};

} // namespace orvane::live
