/*
 * Takes one item of a batch through Live: load it on the temporary track, capture it, delete the
 * track. captureInLive sends plug-ins to capturePluginWindow and native devices to
 * captureNativeDevice, and once something has been sent to Live it calls cleanUpCaptureTrack on
 * success and on failure alike. Errors travel on to the batch, which records them. It also holds
 * the small helpers the other capture steps share: access to the collaborators, the journal,
 * bringing Live forward and a pause that a stop interrupts.
 */
#include "AbletonOrvane/bridge/AbletonApp.h"
#include "AbletonOrvane/capture/LiveCaptureError.h"
#include "AbletonOrvane/capture/LiveVisualCapture.h"
#include "OrvaneCore/capture/CaptureCancelled.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/insertion/InsertionCenter.h"

#include <stdexcept>

namespace orvane::live {

namespace {

const QString trackGone = QStringLiteral("Live avait déjà supprimé la piste « Orvane (capture) ».");

bool isNativeNotInBrowser(const LiveCaptureError& error) {
    // The kind alone does not guarantee a bridge error, so its presence is tested before it is
    // read.
    return error.kind() == LiveCaptureError::Case::bridge && error.bridgeError() &&
           error.bridgeError()->kind() == AbletonInsertionError::Case::nativeNotInBrowser;
}

// Where Live's browser shows the plug-in, for the journal.
QString browserText(const AudioPlugin& plugin) {
    if (plugin.format == PluginFormat::au)
        return QStringLiteral("Plug-ins › AUv2 › « %1 » › « %2 »").arg(plugin.listedManufacturer(), plugin.name);
    // Without a known browser path, the text ends after "Plug-ins › ".
    return QStringLiteral("Plug-ins › ") + plugin.browserPath.value_or(QStringList()).join(QStringLiteral(" › "));
}

} // namespace

// Throws rather than returning nothing. runBatch calls it first, so a capture built without its
// collaborators fails in the caller and not on the batch thread.
const LiveVisualCapture::ItemCapture& LiveVisualCapture::items() const {
    if (!items_)
        throw std::logic_error("the capture inside Live was made without its item collaborators");
    return *items_;
}

void LiveVisualCapture::log(LogLevel level, const QString& message) const {
    items().bridge.logOnMainActor(level, message);
}

void LiveVisualCapture::activateLive() const {
    if (const auto live = AbletonApp::runningApplication(workspace_))
        live->activate();
}

// Turns an interrupted pause into an exception, so that a stop unwinds through the handlers that
// delete the track.
void LiveVisualCapture::sleep(platform::Clock::Duration duration, const platform::CancellationToken& cancel) const {
    if (!items().clock.sleep(duration, cancel))
        throw CaptureCancelled();
}

// Returns the text of the success line and throws on failure. It runs on the batch thread, which
// is why the toast and the marks go through tools.queue.
QString LiveVisualCapture::captureInLive(const AudioPlugin& item, const platform::CancellationToken& cancel) {
    const ItemCapture& tools = items();
    const QString& name = item.name;
    tools.queue.invoke([&] {
        insertions_.showToast(ToastStyle::running,
                              service_.progressText() + QStringLiteral(" — chargement de « %1 »…").arg(name));
    });

    if (!item.isNativeDAWPlugin) {
        activateLive();
        log(LogLevel::info, QStringLiteral("Format ") + item.format.label() +
                                QStringLiteral(" — Live › piste temporaire « ") +
                                LiveCaptureBridge::captureTrackName() + QStringLiteral(" » › ") + browserText(item));
        // A window left open under the capture track's name (a track that could not be deleted)
        // must never be taken for the new plug-in's.
        QSet<quint32> passOver;
        // Has to be listed before the load: afterwards the plug-in's own new window would be among
        // those passed over.
        for (const LiveWindow& window : tools.windows.visibleWindows())
            passOver.insert(window.id);
        QString text;
        try {
            const LiveCaptureBridge::Prepared prepared = prepareCapture(item);
            text = capturePluginWindow(item, prepared, passOver, cancel);
        } catch (...) {
            // Cleaned up even if the preparation failed, as the track may already exist by then.
            // Errors from the bridge are caught inside, so the one thrown on is still the item's
            // own.
            cleanUpCaptureTrack(name);
            throw;
        }
        // Kept outside the try block: within it, an exception from the clean-up would start a
        // second one.
        cleanUpCaptureTrack(name);
        return text;
    }

    const auto device = tools.nativeDevice(item.componentKey());
    if (!device) {
        // Nothing was sent to Live: no track to delete.
        tools.queue.invoke([&] { marks_.markNativeUnavailable(item.componentKey()); });
        throw LiveCaptureError::bridge(AbletonInsertionError::nativeNotInBrowser(name, std::nullopt));
    }
    activateLive();
    log(LogLevel::info, QStringLiteral("Appareil natif — Live › piste temporaire « ") +
                            LiveCaptureBridge::captureTrackName() + QStringLiteral(" » › ") +
                            device->path.join(QStringLiteral(" › ")) + QStringLiteral(" (") +
                            device->uri.value_or(QStringLiteral("sans URI")) + QLatin1Char(')'));
    QString text;
    try {
        text = captureNativeDevice(item, *device, cancel);
    } catch (const LiveCaptureError& error) {
        // Only a device missing from Live's browser is marked unavailable; any other failure says
        // nothing about whether it exists.
        if (isNativeNotInBrowser(error))
            tools.queue.invoke([&] { marks_.markNativeUnavailable(item.componentKey()); });
        cleanUpCaptureTrack(name);
        throw;
    } catch (...) {
        cleanUpCaptureTrack(name);
        throw;
    }
    cleanUpCaptureTrack(name);
    return text;
}

LiveCaptureBridge::Prepared LiveVisualCapture::prepareCapture(const AudioPlugin& plugin) const {
    // Live finds an Audio Unit by its maker and name, any other plug-in by its browser path.
    const bool vst = plugin.format == PluginFormat::vst3 || plugin.format == PluginFormat::vst2;
    // The path is handed over for VST2 and VST3 alone: an Audio Unit's is left out even when it is
    // known.
    return items().bridge.prepare(plugin.listedManufacturer(), plugin.name, vst ? plugin.browserPath : std::nullopt,
                                  plugin.format, plugin.componentKey());
}

// Up to three attempts, one at once and two after a pause each. Failures of the bridge end in the
// journal and are not thrown, so they never replace the item's own result.
void LiveVisualCapture::cleanUpCaptureTrack(const QString& name) {
    const LiveCaptureBridge& bridge = items().bridge;
    const QString prefix = name + QStringLiteral(" : ");
    try {
        const LiveCaptureBridge::CleanupSummary summary = bridge.cleanup();
        log(summary.level, prefix + summary.message);
        return;
    } catch (const LiveCaptureError& error) {
        // The item failed for the same reason already.
        if (error.kind() == LiveCaptureError::Case::scriptTooOld)
            return;
        log(LogLevel::warning, prefix + QStringLiteral("nettoyage de la piste temporaire sans réponse (") +
                                   error.description() + QStringLiteral(") — nouvel essai dans 3 s."));
    }

    QString failure;
    // The second retry runs only if the first returns false, and the text then holds the error of
    // the latest attempt.
    if (retryCleanup(name, failure) || retryCleanup(name, failure))
        return;
    log(LogLevel::error, prefix + QStringLiteral("nettoyage de la piste temporaire impossible (") + failure +
                             QStringLiteral("). La piste « ") + LiveCaptureBridge::captureTrackName() +
                             QStringLiteral(" » sera supprimée au début de la prochaine capture (ou supprimez-la à "
                                            "la main dans Live)."));
}

// Returns true once Live has answered, even if no track was left; on false, the failure text is
// filled in.
bool LiveVisualCapture::retryCleanup(const QString& name, QString& failure) const {
    const LiveCaptureBridge& bridge = items().bridge;
    const QString prefix = name + QStringLiteral(" : ");
    // A stop does not cut the pause short: the track is worth the three seconds.
    items().clock.sleep(cleanupRetryPause);
    try {
        // An empty list means that the earlier clean-up took effect although its answer never
        // arrived. This call goes by the tracks' mark and not by the item, hence the wider wording
        // of its summary.
        if (const auto leftovers = bridge.removeLeftoverTracks()) {
            log(LogLevel::info, prefix + QStringLiteral("nouvel essai de nettoyage — ") +
                                    (leftovers->removed.empty() ? trackGone : leftovers->text()));
            return true;
        }
        // A script without "remove_capture_tracks".
        const LiveCaptureBridge::CleanupSummary summary = bridge.cleanup();
        // Falls back on the command of the first attempt, whose own level decides how the line is
        // logged.
        log(summary.level, prefix + QStringLiteral("nouvel essai — ") + summary.message);
        return true;
    } catch (const LiveCaptureError& error) {
        failure = error.description();
        return false;
    }
}

} // namespace orvane::live
