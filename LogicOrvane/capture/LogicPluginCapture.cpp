/*
 * Takes one plug-in through a fixed sequence on the calling thread: close old plug-in windows,
 * note those that stay, insert, wait for a new window, let it draw, photograph it and store the
 * picture. The set of window ids to pass over is filled before the insertion and given to each
 * later search, so that a window left from before is not taken for the plug-in's. Failures and
 * stops leave as exceptions. The journal, the toast and the settle delay are reached through the
 * main queue, while the session and the window finder are called directly.
 */
#include "LogicOrvane/capture/LogicPluginCapture.h"

#include "LogicOrvane/capture/LogicCaptureError.h"
#include "LogicOrvane/capture/LogicCaptureSession.h"
#include "LogicOrvane/capture/LogicWindowFinder.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/SecondsSince.h"
#include "LogicOrvane/driver/StripSlots.h"
#include "OrvaneCore/capture/CaptureCancelled.h"
#include "OrvaneCore/capture/ScreenCapture.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/model/CaptureError.h"
#include "OrvaneCore/model/InsertionRequest.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"

#include <QSet>
#include <algorithm>

namespace orvane::logic {

LogicPluginCapture::LogicPluginCapture(Collaborators collaborators) : tools_(collaborators) {}

// invoke waits for the main thread, which keeps the reference captures valid and the journal lines
// in step with the capture.
void LogicPluginCapture::log(LogLevel level, const QString& message) const {
    tools_.queue.invoke([&] { tools_.journal.log(level, message); });
}

QString LogicPluginCapture::captureInLogic(const AudioPlugin& plugin, const platform::CancellationToken& cancel) {
    const PluginType type = plugin.effectiveType();
    const std::optional<InsertionSlot> slot = logicSlot(type);
    // A type without a slot is refused here, before any window of Logic is closed or anything is
    // inserted.
    if (!slot)
        throw CaptureError(CaptureError::Case::invalidComponent,
                           QStringLiteral("type « ") + type.label() + QStringLiteral(" » non inséré par Logic Pro"));
    InsertionRequest request(plugin);
    request.isCapture = true;
    // Only an audio effect replaces the first effect. This goes with openSlotWindow, which looks
    // for an audio effect's window at the first slot.
    request.replaceFirstEffect = *slot == InsertionSlot::audioFX;

    tools_.session.closePluginWindows();
    // A window that close left open (one of Logic's questions, a window without a close button)
    // would be taken for the plug-in's: every window the finder would take now is passed over.
    QSet<quint32> passOver;
    // Each round adds the id just returned, so the next scan skips it and the loop ends once
    // nothing is left to find. With two windows left open, ids 41 and 42, three scans run and the
    // set ends up holding both.
    while (const auto leftOpen = tools_.windows.scanLogicWindows(passOver, plugin.name).pluginWindow)
        passOver.insert(leftOpen->id);

    tools_.queue.invoke([&] {
        tools_.journal.showToast(ToastStyle::running, tools_.service.progressText() +
                                                          QStringLiteral(" — insertion de « ") + plugin.name +
                                                          QStringLiteral(" »…"));
    });
    const std::optional<SessionOutcome> inserted = tools_.session.insert(request);
    if (!inserted)
        throw InsertionError(InsertionError::Case::noMainWindow);
    if (!inserted->isSuccess()) {
        // The Logic driver's sessions fail only with its own errors.
        if (const auto* failure = dynamic_cast<const InsertionError*>(inserted->error().get()))
            throw *failure;
        // Also reached when the outcome carries no error object, since dynamic_cast of a null
        // pointer gives null.
        throw InsertionError(InsertionError::Case::menuDidNotOpen);
    }

    // Time zero for both the journalled search time and the settle delay; the insertion itself is
    // not counted.
    const platform::Clock::TimePoint start = tools_.clock.now();
    const auto found = [&](const LogicWindow& window) {
        log(LogLevel::info, plugin.name + QStringLiteral(" : fenêtre trouvée après ") +
                                QString::number(secondsSince(tools_.clock, start), 'f', 1) + QStringLiteral(" s (") +
                                window.summary() + QStringLiteral(")."));
    };
    bool openedWithButton = false;
    std::optional<LogicWindow> window =
        tools_.windows.waitForLogicPluginWindow(windowWait, cancel, passOver, plugin.name);
    if (!window) {
        log(LogLevel::info,
            plugin.name + QStringLiteral(" : aucune fenêtre après 10 s, ouverture via le bouton « open » du slot…"));
        // No answer from the session counts as a button that did not open. After a successful open
        // the wait is a full windowWait again, so the two searches together can last 20 s.
        if (tools_.session.openSlotWindow(*slot).value_or(false)) {
            window = tools_.windows.waitForLogicPluginWindow(windowWait, cancel, passOver, plugin.name);
            openedWithButton = window.has_value();
        }
    }
    if (!window) {
        log(LogLevel::warning, plugin.name + QStringLiteral(" : fenêtres visibles de Logic —"));
        for (const QString& line : tools_.windows.logicWindowReport(plugin.name))
            log(LogLevel::info, QStringLiteral("  ") + line);
        throw LogicCaptureError::noLogicPluginWindow();
    }
    found(*window);

    const double settleDelay = tools_.queue.invoke([&] { return tools_.service.dawSettleDelay(); });
    // The delay counts from the end of the insertion, not from the moment the window was found.
    // With a delay of 3 s, 1.2 s already spent leaves 1.8 s to sleep; after 10.5 s the difference
    // is -7.5 s, and minimumSettle gives the window 800 ms all the same.
    const platform::Clock::Duration settle = std::max<platform::Clock::Duration>(
        std::chrono::duration_cast<platform::Clock::Duration>(
            std::chrono::duration<double>(settleDelay - secondsSince(tools_.clock, start))),
        minimumSettle);
    if (!tools_.clock.sleep(settle, cancel))
        throw CaptureCancelled();

    // Serves only the result text; the photograph does its own search, so none here is not a
    // failure.
    const std::optional<LogicWindow> shown = tools_.windows.scanLogicWindows(passOver, plugin.name).pluginWindow;
    QImage image = tools_.windows.captureLogicPluginWindow(passOver, plugin.name);
    // A first blank picture may mean that the window has not drawn yet, so it gets one more try
    // after 1.5 s. A second one throws before save, which keeps blank pictures out of the store.
    if (ScreenCapture::isBlank(image)) {
        if (!tools_.clock.sleep(blankRetry, cancel))
            throw CaptureCancelled();
        image = tools_.windows.captureLogicPluginWindow(passOver, plugin.name);
        if (ScreenCapture::isBlank(image))
            throw CaptureError(CaptureError::Case::blankCapture);
    }
    tools_.thumbnails.save(image, plugin);
    tools_.session.closePluginWindows();

    QString text = QStringLiteral("Captured OK (%1×%2 px").arg(image.width()).arg(image.height());
    if (shown)
        text += QStringLiteral(", fenêtre ") + shown->summary();
    if (openedWithButton)
        text += QStringLiteral(", ouverte via le bouton « open »");
    return text + QLatin1Char(')');
}

} // namespace orvane::logic
