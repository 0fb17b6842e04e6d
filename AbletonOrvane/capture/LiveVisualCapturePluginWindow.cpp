/*
 * Photographs the window of a plug-in that is already loaded on a Live track and stores the
 * picture as that plug-in's thumbnail. capturePluginWindow logs how the device was loaded, polls
 * through waitForPluginWindow, brings Live to the front for a second try, lets the window settle,
 * then looks it up again before the photograph. The windows come from LiveWindows, which matches
 * them on the track name, so the track has to be the one the device was loaded on. candidateNames
 * stands apart from this path: it gathers the names under which a plug-in may appear.
 */
#include "AbletonOrvane/bridge/AbletonApp.h"
#include "AbletonOrvane/capture/LiveCaptureError.h"
#include "AbletonOrvane/capture/LiveVisualCapture.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/model/PluginVariant.h"
#include "OrvaneCore/model/Plural.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"

#include <algorithm>

namespace orvane::live {

namespace {

double secondsBetween(platform::Clock::TimePoint start, platform::Clock::TimePoint end) {
    return std::chrono::duration<double>(end - start).count();
}

platform::Clock::Duration duration(double seconds) {
    return std::chrono::duration_cast<platform::Clock::Duration>(std::chrono::duration<double>(seconds));
}

} // namespace

QString LiveVisualCapture::capturePluginWindow(const AudioPlugin& plugin, const LiveCaptureBridge::Prepared& prepared,
                                               const QSet<quint32>& passOver,
                                               const platform::CancellationToken& cancel) {
    const ItemCapture& tools = items();
    const QString prefix = plugin.name + QStringLiteral(" : ");

    QString loaded =
        prefix + QStringLiteral("appareil « %1 » chargé sur la piste « %2 »").arg(prepared.device, prepared.track);
    if (prepared.previousTrack)
        loaded += QStringLiteral(" (piste mémorisée : « %1 »)").arg(*prepared.previousTrack);
    // An exact match is the expected case and goes unmentioned; any other kind of match is added
    // to the line.
    if (prepared.match && *prepared.match != QLatin1String("exacte"))
        loaded += QStringLiteral(", correspondance ") + *prepared.match;
    log(LogLevel::info, loaded + QLatin1Char('.'));
    if (prepared.windowAPI)
        log(LogLevel::info,
            QStringLiteral("API de Live pour l'appareil (attributs window/show/open/view…) : ") + *prepared.windowAPI);
    if (prepared.leftoverTracks >= 1)
        log(LogLevel::warning,
            Plural::counted(prepared.leftoverTracks, QStringLiteral("autre piste"), QStringLiteral("autres pistes")) +
                QStringLiteral(" « ") + LiveCaptureBridge::captureTrackName() +
                QStringLiteral(" » dans le Set (supprimées au début de la prochaine capture, ou au lancement de "
                               "l'app si Live est ouvert)."));

    // Taken before both waits, so the time in the journal, in the error and in the settle
    // computation covers the first wait, the activation of Live and the second wait together.
    const platform::Clock::TimePoint start = tools.clock.now();
    auto window = waitForPluginWindow(prepared.device, prepared.track, firstWindowWait, passOver, cancel);
    if (!window) {
        // Live may show the windows of its plug-ins only while it is in front.
        activateLive();
        // The second wait gets its own full timeout instead of what is left of the first.
        window = waitForPluginWindow(prepared.device, prepared.track, secondWindowWait, passOver, cancel);
    }
    if (!window) {
        // No window was chosen, so the report is asked with an empty choice: each line then says
        // why that window was passed over.
        log(LogLevel::warning, prefix + QStringLiteral("fenêtres visibles d'Ableton Live —"));
        for (const QString& line : tools.windows.liveWindowReport(std::nullopt, prepared.track))
            log(LogLevel::info, QStringLiteral("  ") + line);
        throw LiveCaptureError::pluginWindowDidNotOpen(prepared.device, prepared.track,
                                                       secondsBetween(start, tools.clock.now()));
    }

    const double waited = secondsBetween(start, tools.clock.now());
    const auto live = AbletonApp::runningApplication(workspace_);
    // If Live has quit since the window was found, `live` is empty and the owner is described as a
    // process outside Live.
    const QString owner = live && window->ownerPID == live->processIdentifier()
                              ? QStringLiteral("processus de Live")
                              : QStringLiteral("hors du processus de Live : « %1 »").arg(window->ownerName);
    log(LogLevel::info, prefix + QStringLiteral("fenêtre trouvée après %1 s (%2 — %3).")
                                     .arg(QString::number(waited, 'f', 1), window->summary(), owner));

    // The time spent waiting counts towards the settle delay, with minimumSettle as the floor.
    // With a delay of 3 s and a window found after 1.2 s, 1.8 s remain; found after 5 s, the
    // difference is -2 and minimumSettle applies.
    const double settleDelay = tools.queue.invoke([this] { return service_.dawSettleDelay(); });
    sleep(duration(std::max(settleDelay - waited, minimumSettle)), cancel);

    // The plug-in may have reopened its window meanwhile.
    if (auto again = tools.windows.livePluginWindow(prepared.device, prepared.track, passOver))
        window = std::move(again);
    // When the second lookup finds nothing, the window found first is still tried. The picture is
    // saved after the capture returns, so a capture that throws leaves the stored thumbnail as it
    // was.
    const QImage image = tools.windows.captureLiveWindow(*window, cancel);
    thumbnails_.save(image, plugin);
    // The first size is the picture's, in pixels; the one inside the summary is the window's frame
    // in points, title bar included, so the two can differ.
    return QStringLiteral("Captured OK (%1×%2 px, fenêtre %3)")
        .arg(QString::number(image.width()), QString::number(image.height()), window->summary());
}

// Looks at once, then after each windowPoll, until a window appears or the deadline passes; an
// empty result means the time ran out. The token goes to each sleep, so cancelling is handled
// there.
std::optional<LiveWindow> LiveVisualCapture::waitForPluginWindow(const QString& device, const QString& track,
                                                                 double timeout, const QSet<quint32>& passOver,
                                                                 const platform::CancellationToken& cancel) {
    const ItemCapture& tools = items();
    const platform::Clock::TimePoint deadline = tools.clock.now() + duration(timeout);
    if (auto window = tools.windows.livePluginWindow(device, track, passOver))
        return window;
    for (;;) {
        sleep(windowPoll, cancel);
        auto window = tools.windows.livePluginWindow(device, track, passOver);
        // The deadline is tested after the lookup, so a window that opened during the last sleep
        // is still returned. The wait can therefore run past `timeout` by about one poll.
        if (window || tools.clock.now() >= deadline)
            return window;
    }
}

QStringList LiveVisualCapture::candidateNames(const AudioPlugin& plugin) const {
    const QString key = plugin.visualKey();
    // The plug-in asked for comes first so that its own names lead the list. The library may hold
    // it too; the repeated names are dropped by `add`.
    QList<AudioPlugin> sharing{plugin};
    for (const AudioPlugin& other : items().libraryPlugins()) {
        if (other.visualKey() == key)
            sharing.append(other);
    }
    QStringList names;
    const auto add = [&names](const QString& name) {
        if (!names.contains(name))
            names.append(name);
    };
    for (const AudioPlugin& each : sharing) {
        add(each.name);
        // The base name follows the full name, for a window whose title leaves out the variant.
        // When both are equal, the list keeps one.
        add(PluginVariant::parse(each.name).baseName);
    }
    return names;
}

} // namespace orvane::live
