/*
 * Captures a native Live device, which has no window of its own, by cutting its frame out of a
 * photograph of Live's main window. The temporary track is prepared twice, first empty for a
 * reference image, then with the device loaded. Two methods then look for the frame, accessibility
 * on a worker and a comparison of the two photographs on the calling thread, and
 * LiveDeviceFrame::decide settles on a rectangle. Either method may be missing; the item fails if
 * no usable rectangle comes out. Deleting the track is left to the caller.
 */
#include "AbletonOrvane/bridge/AbletonApp.h"
#include "AbletonOrvane/capture/LiveCaptureError.h"
#include "AbletonOrvane/capture/LiveDeviceFrame.h"
#include "AbletonOrvane/capture/LiveVisualCapture.h"
#include "OrvaneCore/capture/CaptureCancelled.h"
#include "OrvaneCore/model/CaptureError.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "platform/Worker.h"
#include "platform/ax/Accessibility.h"

#include <cmath>
#include <future>
#include <memory>

namespace orvane::live {

namespace {

using BridgeCase = AbletonInsertionError::Case;

// Failures of the empty track that would fail the load as well: the item stops at once.
bool stopsTheItem(const LiveCaptureError& error) {
    switch (error.kind()) {
    case LiveCaptureError::Case::scriptTooOld:
    case LiveCaptureError::Case::nativeScriptTooOld:
        return true;
    case LiveCaptureError::Case::bridge:
        switch (error.bridgeError()->kind()) {
        case BridgeCase::scriptNotResponding:
        case BridgeCase::scriptTimeout:
        case BridgeCase::noAudioUnitsFolder:
        case BridgeCase::cleanupFailed:
        case BridgeCase::unexpected:
        case BridgeCase::liveNotRunning:
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

// From screen points to whole pixels of the window's photograph.
QRectF inPixels(const QRectF& rect, const QRectF& window, double scale) {
    // Rounds outwards, so that no partly covered pixel is lost. With the window at (100, 50) and a
    // scale of 2, a frame at (110.25, 60) of 20.5×10 points scales to x 20.5 to 61.5 and y 20 to
    // 40, which gives (20, 20) with a size of 42×20.
    const QRectF scaled((rect.x() - window.x()) * scale, (rect.y() - window.y()) * scale, rect.width() * scale,
                        rect.height() * scale);
    const double left = std::floor(scaled.left());
    const double top = std::floor(scaled.top());
    return QRectF(left, top, std::ceil(scaled.right()) - left, std::ceil(scaled.bottom()) - top);
}

} // namespace

QString LiveVisualCapture::captureNativeDevice(const AudioPlugin& plugin, const LiveNativeCatalog::Device& device,
                                               const platform::CancellationToken& cancel) {
    const ItemCapture& tools = items();
    const QString prefix = plugin.name + QStringLiteral(" : ");
    // Only logs: the reference stays empty, which later rules out the comparison of images but not
    // the capture.
    const auto noReference = [&](const QString& why) {
        log(LogLevel::warning,
            prefix + QStringLiteral("pas d'image de référence (%1) — contrôle par l'image impossible.").arg(why));
    };

    // The reference: Live's window with the temporary track still empty.
    struct Reference {
        LiveWindow window;
        QImage image;
    };
    std::optional<Reference> reference;
    try {
        // With false, the track is prepared without loading the device.
        tools.bridge.prepareNative(device, false);
        sleep(referenceDelay, cancel);
        if (const auto main = LiveDeviceFrame::mainWindow(tools.windows))
            reference = Reference{*main, tools.windows.photographed(main->id)};
        else
            noReference(QStringLiteral("fenêtre principale de Live introuvable"));
    } catch (const LiveCaptureError& error) {
        // Going on would only meet the same failure at the real load, after more waiting.
        if (stopsTheItem(error))
            throw;
        if (!error.description().isEmpty())
            noReference(error.description());
    } catch (const CaptureCancelled&) {
        // Placed ahead of the general handler, so that a stop ends the item instead of passing for
        // a missing reference.
        throw;
    } catch (const std::exception& error) {
        if (const QString description = QString::fromUtf8(error.what()); !description.isEmpty())
            noReference(description);
    }

    // Outside the tolerant block above: without the loaded device there is nothing to capture, so
    // any failure here ends the item.
    const LiveCaptureBridge::NativePrepared prepared = tools.bridge.prepareNative(device, true);
    QString loaded =
        prefix + QStringLiteral("appareil « %1 » chargé sur la piste « %2 »").arg(prepared.device, prepared.track);
    if (prepared.previousTrack)
        loaded += QStringLiteral(" (piste mémorisée : « %1 »)").arg(*prepared.previousTrack);
    log(LogLevel::info, loaded + QStringLiteral(" — ") + prepared.view + QLatin1Char('.'));
    sleep(loadedDelay, cancel);

    activateLive();
    const auto live = AbletonApp::runningApplication(workspace_);
    // Live and its window are looked up afresh, as either may have gone or changed since the
    // reference was taken.
    const auto main = LiveDeviceFrame::mainWindow(tools.windows);
    if (!live || !main)
        throw LiveCaptureError::liveMainWindowNotFound();
    QImage image;
    try {
        image = tools.windows.photographed(main->id);
    } catch (const CaptureError& error) {
        // Only a window that cannot be found is reworded with the window's summary; other capture
        // errors keep their own text.
        if (error.kind() == CaptureError::Case::windowNotFound)
            throw LiveCaptureError::windowNotCapturable(main->summary());
        throw;
    }
    const QRectF frame = main->frame;
    // Pixels of the photograph per screen point; a width of 1 or less counts as 1, which avoids a
    // division by zero. A 1440×900 frame photographed at 2880×1800 gives 2, and 900 × 2 matches
    // the height. Cut to 2160 pixels wide, it gives 1.5, and 1350 against 1800 is refused below.
    const double scale = double(image.width()) / (frame.width() <= 1 ? 1 : frame.width());
    // X11 reads only what lies on the screen: a window partly off it comes out narrower or lower
    // than its frame, and every converted frame would land in the wrong place.
    if (std::abs(image.height() - frame.height() * scale) > 1)
        throw LiveCaptureError::windowNotCapturable(main->summary());

    // Method a on a worker while method b compares the photographs here.
    std::optional<std::future<LiveDeviceFrame::AXResult>> searched;
    if (tools.accessibility.isProcessTrusted()) {
        // Shared with the worker, so the promise outlives this method if an exception leaves it
        // early. A future obtained from a promise does not block when destroyed.
        auto promise = std::make_shared<std::promise<LiveDeviceFrame::AXResult>>();
        searched = promise->get_future();
        platform::Worker::runLong(
            nullptr,
            [promise, pid = qint32(live->processIdentifier()), frame, name = prepared.device, cancel] {
                try {
                    promise->set_value(LiveDeviceFrame::locateByAccessibility(pid, frame, name, cancel));
                } catch (...) {
                    // Carries a failed search over to get(), which throws it again on this thread.
                    promise->set_exception(std::current_exception());
                }
            },
            [](platform::WorkOutcome<void>) {}, tools.queue);
    }
    std::optional<LiveDeviceFrame::ImageResult> compared;
    QString bText;
    // The two photographs can be compared only if Live's window has neither moved nor changed size
    // between them.
    if (reference && reference->window.frame == frame) {
        compared = LiveDeviceFrame::locateByImage(reference->image, image, scale);
        bText = compared->detail;
    } else {
        bText = reference ? QStringLiteral("la fenêtre de Live a changé depuis l'image de référence")
                          : QStringLiteral("pas d'image de référence");
    }
    // Waits for the worker to finish its search; without the permission no search was started and
    // the result stays empty.
    const std::optional<LiveDeviceFrame::AXResult> a =
        searched ? std::optional<LiveDeviceFrame::AXResult>(searched->get()) : std::nullopt;
    // A stop made during the search is honoured before anything is decided or saved.
    if (cancel.isCancelled())
        throw CaptureCancelled();

    const QString aText =
        a ? a->detail : QStringLiteral("autorisation « %1 » absente").arg(tools.accessibilitySettingName);
    std::optional<QRectF> aRect;
    std::optional<QRectF> zone;
    // Accessibility gives screen points, while the crop below is made in pixels of the photograph.
    if (a && a->device)
        aRect = inPixels(*a->device, frame, scale);
    if (a && a->zone)
        zone = inPixels(*a->zone, frame, scale);
    log(LogLevel::info,
        prefix + QStringLiteral("a (accessibilité) — ") + aText +
            (aRect ? QStringLiteral(" → ") + LiveDeviceFrame::rectText(*aRect) + QStringLiteral(" px") : QString()) +
            QStringLiteral(" ; b (image) — ") + bText + QLatin1Char('.'));

    const LiveDeviceFrame::Decision decision = LiveDeviceFrame::decide(aRect, compared ? compared->rect : std::nullopt,
                                                                       zone, image.width(), image.height(), scale);
    if (decision.tooNarrow)
        throw LiveCaptureError::liveWindowTooNarrow(prepared.device, decision.detail);
    // A decision without a rectangle or a method gives a null image and so ends in the error
    // below; past that point both can be dereferenced.
    const QImage cropped = decision.rect && decision.method ? image.copy(decision.rect->toRect()) : QImage();
    if (cropped.isNull())
        throw LiveCaptureError::deviceFrameNotFound(prepared.device, decision.detail);
    thumbnails_.save(cropped, plugin);

    // When the device was found through the structure of Live's view, the leading "a" becomes "a
    // (TrackView.Device[0])" and the rest of the method's text is kept.
    QString method = *decision.method;
    if (a && a->byStructure && method.startsWith(QLatin1Char('a')))
        method.replace(0, 1, QStringLiteral("a (TrackView.Device[0])"));
    log(LogLevel::info, prefix + QStringLiteral("méthode retenue — ") + method + QLatin1Char('.'));
    // All texts go into one arg call, which fills the markers in a single pass: a "%1" inside the
    // method's text is not replaced in turn.
    return QStringLiteral(
               "Captured OK — méthode %1, cadre %2 px dans la fenêtre de Live (%3×%4 px), image %5×%6 px (%7)")
        .arg(method, LiveDeviceFrame::rectText(*decision.rect), QString::number(image.width()),
             QString::number(image.height()), QString::number(cropped.width()), QString::number(cropped.height()),
             decision.detail);
}

} // namespace orvane::live
