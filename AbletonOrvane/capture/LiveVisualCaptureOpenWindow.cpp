/*
 * Captures the window of a plug-in the user already has open in Live, without loading anything or
 * touching a track. capture refuses native devices and hands the rest to a worker, where
 * captureFromOpenWindow looks for a window matching the plug-in's names, waits a while if there is
 * none, then photographs it and saves the image. Each failure ends as a line in the journal.
 */
#include "AbletonOrvane/bridge/AbletonApp.h"
#include "AbletonOrvane/capture/LiveCaptureError.h"
#include "AbletonOrvane/capture/LiveVisualCapture.h"
#include "AbletonOrvane/driver/AbletonInsertionError.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/model/CaptureError.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "platform/Worker.h"

namespace orvane::live {

namespace {
const QString failurePrefix = QStringLiteral("Capture depuis Live : ");
} // namespace

void LiveVisualCapture::capture(const AudioPlugin& plugin) {
    if (plugin.isNativeDAWPlugin) {
        insertions_.log(LogLevel::error, QStringLiteral("« ") + plugin.name +
                                             QStringLiteral(" » est un appareil natif de Live : il n'a pas de fenêtre "
                                                            "propre. Utilisez « Capturer automatiquement (via Ableton "
                                                            "Live) »."));
        return;
    }
    // Not serialised with a batch: matching by the plug-in's names keeps the batch's window apart.
    platform::Worker::runLong(
        this, [this, plugin, cancel = quitToken_] { captureFromOpenWindow(plugin, cancel); },
        [](platform::WorkOutcome<void>) {}, items().queue);
}

// Runs on a worker whose completion handler ignores the outcome, so every exception has to be
// caught and logged here or it would vanish.
void LiveVisualCapture::captureFromOpenWindow(const AudioPlugin& plugin, const platform::CancellationToken& cancel) {
    const ItemCapture& tools = items();
    const QString& name = plugin.name;
    try {
        ScreenCapturePermission& permission = tools.windows.permission();
        if (!permission.grantedOrAsk())
            throw CaptureError(CaptureError::Case::permissionDenied);
        if (!AbletonApp::runningApplication(workspace_)) {
            log(LogLevel::error, failurePrefix + AbletonInsertionError::liveNotRunning().message());
            return;
        }
        // The names are gathered on the main thread, then reused as they are for each search
        // below.
        const QStringList names = tools.queue.invoke([&] { return candidateNames(plugin); });
        std::optional<LiveWindow> window = tools.windows.livePluginWindow(names);
        if (!window) {
            // Live is brought forward only when the first search finds nothing. The search is then
            // repeated every windowPoll until a window matches or openWindowWait has passed, and a
            // stop breaks the wait by an exception.
            activateLive();
            const auto deadline = tools.clock.now() + openWindowWait;
            while (!window && tools.clock.now() < deadline) {
                sleep(windowPoll, cancel);
                window = tools.windows.livePluginWindow(names);
            }
        }

        log(LogLevel::info,
            QStringLiteral("Capture depuis Live de « ") + name + QStringLiteral(" » : fenêtres visibles —"));
        const std::optional<quint32> chosen = window ? std::optional(window->id) : std::nullopt;
        // Logged before the outcome is known to be good, so that the journal shows which windows
        // were there when none matched.
        for (const QString& line : tools.windows.liveWindowReport(chosen, std::nullopt))
            log(LogLevel::info, QStringLiteral("  ") + line);

        if (!window) {
            // Tells two failures apart: no plug-in window open at all, or some open whose titles
            // match none of the names. The second lists both sides for comparison.
            QStringList titles;
            for (const LiveWindow& open : tools.windows.livePluginWindows())
                titles << open.title;
            if (titles.isEmpty())
                throw LiveCaptureError::noOpenPluginWindow();
            throw LiveCaptureError::openWindowMismatch(name, names, titles);
        }
        const QImage image = tools.windows.captureLiveWindow(*window, cancel);
        // Reached only with a complete image: a capture that throws leaves the stored thumbnail as
        // it was.
        thumbnails_.save(image, plugin);
        log(LogLevel::success,
            QStringLiteral("Visuel de « %1 » capturé depuis Ableton Live (%2×%3 px, fenêtre %4).")
                .arg(name, QString::number(image.width()), QString::number(image.height()), window->summary()));
    } catch (const LiveCaptureError& error) {
        log(LogLevel::error, failurePrefix + error.description());
    } catch (const CaptureError& error) {
        log(LogLevel::error, failurePrefix + error.description());
        // Of all the failures, only a refused permission also opens the system settings, since the
        // user alone can grant it.
        if (error.kind() == CaptureError::Case::permissionDenied)
            tools.queue.invoke([&] { tools.windows.permission().openSettings(); });
    } catch (...) {
        log(LogLevel::error, failurePrefix + VisualCaptureService::errorText(std::current_exception()));
    }
}

} // namespace orvane::live
