/*
 * Takes a list of plug-ins through a capture inside Ableton Live, from the checks before the start
 * to the summary at the end. runBatch refuses or asks for confirmation on the caller's thread,
 * then starts runItems on batchThread_; from there the service, the journal and the marks are
 * reached through tools.queue or awaitOnMain. Removals of leftover capture tracks wait in a queue
 * of their own, where each finished call starts the next, and requests from outside are dropped
 * while a batch runs. Both ways of ending, stopAtQuit and the destructor, cancel quitToken_ and
 * the task before they deal with the thread.
 */
#include "AbletonOrvane/bridge/AbletonApp.h"
#include "AbletonOrvane/bridge/BridgeReply.h"
#include "AbletonOrvane/capture/LiveCaptureError.h"
#include "AbletonOrvane/capture/LiveCaptureTexts.h"
#include "AbletonOrvane/capture/LiveVisualCapture.h"
#include "AbletonOrvane/driver/AbletonInsertionError.h"
#include "AbletonOrvane/driver/AbletonSession.h"
#include "OrvaneCore/capture/CaptureCancelled.h"
#include "OrvaneCore/capture/MainThreadAwait.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/model/Plural.h"
#include "platform/Worker.h"
#include "platform/ax/Accessibility.h"

namespace orvane::live {

namespace {

const QString toastPrefix = QStringLiteral("Capture Ableton Live — ");
const QString batchReason = QStringLiteral("début de la capture");
const QString liveClosed = QStringLiteral("Ableton Live a été fermé");

// The failure's sentence: a Live capture's own text, else the capture service's.
QString describe(std::exception_ptr error) {
    // Rethrowing is the only portable way back to the type inside an exception_ptr. The pointer
    // must hold an exception: rethrowing a null one is undefined behaviour.
    try {
        std::rethrow_exception(error);
    } catch (const LiveCaptureError& liveError) {
        return liveError.description();
    } catch (...) {
        return VisualCaptureService::errorText(std::current_exception());
    }
}

// A script too old for the capture, or a bridge failure that does not concern this item alone.
bool isFatal(const LiveCaptureError& error) {
    switch (error.kind()) {
    case LiveCaptureError::Case::scriptTooOld:
    case LiveCaptureError::Case::nativeScriptTooOld:
        return true;
    case LiveCaptureError::Case::bridge:
        // A bridge failure without its own error counts as fatal, and testing for it first keeps
        // isPluginSpecific from being called on nothing.
        return !error.bridgeError() || !error.bridgeError()->isPluginSpecific();
    default:
        return false;
    }
}

} // namespace

LiveVisualCapture::~LiveVisualCapture() {
    // Captures of an open window watch quitToken_, the batch watches the token of its task: both
    // need cancelling.
    quitToken_.cancel();
    // batchTask_ is filled before the thread starts, so a joinable thread implies a task to
    // dereference below. A std::thread destroyed while still joinable would terminate the process,
    // hence a join or a detach on each path that follows.
    if (!batchThread_.joinable())
        return;
    batchTask_->cancel();
    // Nothing serves the main queue any more: a run not yet ended is left to the end of the process.
    if (batchTask_->isFinished())
        batchThread_.join();
    else
        batchThread_.detach();
}

// Gives a running batch a bounded time to end while the main thread can still answer it. Past
// quitWait the thread stays joinable, and the destructor settles what becomes of it.
void LiveVisualCapture::stopAtQuit(const std::function<void()>& serveMainThread) {
    quitToken_.cancel();
    if (!batchThread_.joinable())
        return;
    batchTask_->cancel();
    // The run writes its end through the main thread, which serves it meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + quitWait;
    // Each turn waits up to 20 ms for the run, then serves the calls it may be blocked on. A plain
    // join here would deadlock, as runItems needs the main thread to write its summary.
    while (!batchTask_->waitUntilFinished(std::chrono::milliseconds(20)) && std::chrono::steady_clock::now() < deadline)
        serveMainThread();
    if (batchTask_->isFinished())
        batchThread_.join();
}

void LiveVisualCapture::cleanUpLeftoverCaptureTracks(const QString& reason) {
    requestLeftoverCleanUp({reason, false, {}});
}

// The flag, not an empty queue, tells that a call is under way: the running call has already been
// taken off the queue.
void LiveVisualCapture::requestLeftoverCleanUp(LeftoverCall call) {
    leftoverCalls_.push_back(std::move(call));
    if (!leftoverCallRunning_)
        startNextLeftoverCleanUp();
}

void LiveVisualCapture::startNextLeftoverCleanUp() {
    while (!leftoverCalls_.empty()) {
        LeftoverCall call = std::move(leftoverCalls_.front());
        leftoverCalls_.pop_front();
        // Removing every marked track now could delete the running item's own.
        if (batchRunning_ && !call.fromBatch) {
            // A dropped call still reports its end, so whoever waits on it is not left hanging.
            if (call.done)
                call.done();
            continue;
        }
        leftoverCallRunning_ = true;
        const LiveCaptureBridge& bridge = items().bridge;
        // The bridge call waits on Live, so it runs on a worker; the handler that touches the
        // queue and the flag is given the main queue to run on.
        platform::Worker::runLong(
            this, [&bridge] { return bridge.removeLeftoverTracks(); },
            [this,
             call = std::move(call)](platform::WorkOutcome<std::optional<LiveCaptureBridge::LeftoverSummary>> outcome) {
                const QString heading =
                    QStringLiteral(" d'une capture précédente (") + call.reason + QStringLiteral(") : ");
                const QString unchecked = QStringLiteral("Pistes « Orvane (capture) » restantes non vérifiées (") +
                                          call.reason + QStringLiteral(") : ");
                // Four outcomes: the call failed, the script does not know the command (no
                // summary), tracks were removed, or there was nothing to remove. The last one
                // leaves no line in the journal.
                if (outcome.error()) {
                    insertions_.log(LogLevel::warning, unchecked + describe(outcome.error()));
                } else if (const auto& summary = outcome.value(); !summary) {
                    insertions_.log(LogLevel::info, unchecked + BridgeReply::captureTracksTooOld());
                } else if (!summary->removed.empty()) {
                    insertions_.log(LogLevel::warning,
                                    (summary->removed.size() == 1 ? QStringLiteral("Piste temporaire restante")
                                                                  : QStringLiteral("Pistes temporaires restantes")) +
                                        heading + summary->text());
                }
                // The flag has to fall before the next call is started, because that call raises
                // it again for itself.
                leftoverCallRunning_ = false;
                if (call.done)
                    call.done();
                startNextLeftoverCleanUp();
            },
            items().queue);
        // One call at a time: the loop only skips dropped requests, and the handler above carries
        // on with the rest of the queue.
        return;
    }
}

// Every refusal, and a "no" to the confirmation, returns before beginDAWRun, so no run is left
// open that endRun would have to close.
void LiveVisualCapture::runBatch(const QList<AudioPlugin>& plugins) {
    const ItemCapture& tools = items();
    const auto refuse = [this](const QString& message, LogLevel level) { service_.report(message, level); };
    if (service_.isRunning())
        return refuse(QStringLiteral("Une capture est déjà en cours."), LogLevel::warning);
    if (plugins.isEmpty())
        return refuse(QStringLiteral("Aucun plugin à capturer via Ableton Live."), LogLevel::warning);
    if (!service_.ensureScreenRecordingPermission())
        return refuse(QStringLiteral("Autorisation « Enregistrement de l'écran » requise pour capturer les fenêtres "
                                     "d'Ableton Live."),
                      LogLevel::error);
    if (!AbletonApp::runningApplication(workspace_))
        return refuse(AbletonInsertionError::liveNotRunning().message(), LogLevel::error);
    if (insertions_.isBusy())
        return refuse(QStringLiteral("Une insertion est en cours dans Ableton Live."), LogLevel::warning);

    // Native devices and plug-ins are announced separately: 5 items with 2 native devices give 2
    // and 5 - 2 = 3 to the confirmation.
    const auto devices = std::count_if(plugins.begin(), plugins.end(),
                                       [](const AudioPlugin& plugin) { return plugin.isNativeDAWPlugin; });
    // Taken before the question is put, so the note is used up even if the user then declines.
    const std::optional<QString> note = marks_.takePendingHiddenNote();
    if (!LiveCaptureTexts::confirmLiveCapture(int(devices), int(plugins.size() - devices), note,
                                              service_.dawSettleDelay(), tools.accessibilitySettingName,
                                              tools.prompter)) {
        insertions_.log(LogLevel::info, QStringLiteral("Capture Ableton Live annulée."));
        return;
    }

    service_.beginDAWRun(int(plugins.size()));
    QString heading = QStringLiteral("──── Capture via Ableton Live de ") +
                      Plural::counted(plugins.size(), QStringLiteral("élément"));
    if (devices > 0)
        heading += QStringLiteral(" (dont ") +
                   Plural::counted(devices, QStringLiteral("appareil natif"), QStringLiteral("appareils natifs")) +
                   QLatin1Char(')');
    insertions_.log(LogLevel::info, heading);
    insertions_.log(LogLevel::info, LiveCaptureTexts::captureEnvironmentLine(tools.system, tools.bundle,
                                                                             QStringLiteral("AbletonOrvane")));
    // The system's prompt appears only if the batch holds native devices and the permission is
    // missing, as the second call is reached only after the first says no. The run goes on either
    // way, since plug-ins with their own window do not depend on it.
    if (devices > 0 && !tools.accessibility.isProcessTrusted() &&
        !tools.accessibility.isProcessTrustedWithOptions(
            {{platform::ax::Accessibility::trustedCheckOptionPrompt, true}}))
        insertions_.log(LogLevel::warning,
                        QStringLiteral("Autorisation « ") + tools.accessibilitySettingName +
                            QStringLiteral(" » absente : les appareils natifs ne pourront pas être découpés dans la "
                                           "fenêtre de Live (aucune image enregistrée). Autorisez AbletonOrvane, puis "
                                           "relancez la capture."));

    // The previous run wrote its end before marking it: its thread is leaving.
    if (batchThread_.joinable())
        batchThread_.join();
    // The member, the service and the thread all get this task: stopAtQuit cancels it and waits on
    // it through the member, while runItems reads its token and marks it finished.
    const CaptureTask task;
    batchTask_ = task;
    service_.setTask(task);
    // Raised before the thread exists, so that a clean-up requested from elsewhere cannot slip in
    // ahead of the first item. The thread gets its own copy of the list, which the caller may then
    // change or drop.
    batchRunning_ = true;
    batchThread_ = std::thread([this, plugins, task] { runItems(plugins, task); });
}

// Body of the batch thread. Both opening steps are awaited, because leftover tracks must be gone
// before the first item creates its own.
void LiveVisualCapture::runItems(const QList<AudioPlugin>& plugins, const CaptureTask& task) {
    const ItemCapture& tools = items();
    const platform::CancellationToken& cancel = task.token();
    // The callback ignores the session's outcome and reports done regardless: a failed environment
    // line must not hold up the batch.
    awaitOnMain(tools.queue, [this, &tools](std::function<void()> done) {
        insertions_.withSession<AbletonSession>(
            tools.sessions, [](AbletonSession& session) { session.logEnvironment(); },
            [done = std::move(done)](auto) { done(); });
    });
    // Marked as coming from the batch; without that, batchRunning_ would have the request dropped.
    awaitOnMain(tools.queue, [this](std::function<void()> done) {
        requestLeftoverCleanUp({batchReason, true, std::move(done)});
    });

    std::optional<QString> stopReason;
    int withoutWindow = 0;
    // Testing the token here also covers a stop made during the two opening steps, before any item
    // was touched.
    for (qsizetype index = 0; index < plugins.size() && !cancel.isCancelled(); ++index) {
        const AudioPlugin& item = plugins[index];
        tools.queue.invoke([&] { service_.setCurrentName(item.name); });
        // Checked before each item, so that closing Live ends the batch with one message instead
        // of one failure for every item left. The current item gets no count and no result.
        if (!AbletonApp::runningApplication(workspace_)) {
            log(LogLevel::error, QStringLiteral("Ableton Live a été fermé — capture arrêtée (") +
                                     AbletonInsertionError::liveNotRunning().message() + QLatin1Char(')'));
            stopReason = liveClosed;
            break;
        }
        const bool last = index + 1 == plugins.size();
        try {
            const QString text = captureInLive(item, cancel);
            tools.queue.invoke([&] {
                // A success adds 1, 0, 1 where settleFailure adds 0, 1, 1: the third count moves
                // by one for each item settled, whichever way it went.
                service_.addCounts(1, 0, 1);
                service_.clearMarks(item);
                service_.appendResult(item.name, true, text);
            });
            log(LogLevel::success, item.name + QStringLiteral(" : ") + text);
            withoutWindow = 0;
        } catch (const CaptureCancelled&) {
            // An item cut short by a stop is neither a success nor a failure, so it leaves no
            // count and no result.
            break;
        } catch (...) {
            stopReason = settleFailure(item, std::current_exception(), last, withoutWindow);
            if (stopReason)
                break;
        }
        // No pause after the last item; a sleep that returns false was interrupted by a stop.
        if (cancel.isCancelled() || last || !tools.clock.sleep(itemPause, cancel))
            break;
    }

    tools.queue.invoke([&] {
        const bool cancelled = task.isCancelled();
        // A stop reason outranks a cancellation. With Live closed the line starts "Arrêté (Ableton
        // Live a été fermé) : ", followed by both counts.
        const QString status = stopReason  ? QStringLiteral("Arrêté (") + *stopReason + QLatin1Char(')')
                               : cancelled ? QStringLiteral("Arrêté")
                                           : QStringLiteral("Terminé");
        const QString summary =
            status + QStringLiteral(" : ") + Plural::counted(service_.succeeded(), QStringLiteral("capturé")) +
            QStringLiteral(", ") + Plural::counted(service_.failed(), QStringLiteral("échec")) + QLatin1Char('.');
        insertions_.log(stopReason || cancelled ? LogLevel::warning : LogLevel::success, summary);
        insertions_.showToast(stopReason ? ToastStyle::warning : ToastStyle::success, toastPrefix + summary);
        service_.endRun(summary);
        // Lowered in the same main-thread call that ends the run, so no clean-up request can find
        // the run ended but the batch still marked as running.
        batchRunning_ = false;
    });
    // Must stay last: those who wait take "finished" to mean that the thread needs nothing more
    // from the main thread and can be joined.
    task.markFinished();
}

// Records one failed item and decides whether the batch goes on: an empty result means yes, a text
// is the reason for stopping shown in the summary.
std::optional<QString> LiveVisualCapture::settleFailure(const AudioPlugin& item, std::exception_ptr error, bool last,
                                                        int& withoutWindow) {
    const ItemCapture& tools = items();
    QString text = describe(error);
    std::optional<QString> stopReason;
    bool noWindow = false;
    try {
        std::rethrow_exception(error);
    } catch (const LiveCaptureError& liveError) {
        // The reason is copied before the prefix is added to the text below, so the summary and
        // the journal show it bare and only the item's result carries the prefix.
        if (isFatal(liveError))
            stopReason = text;
        else
            noWindow = liveError.kind() == LiveCaptureError::Case::pluginWindowDidNotOpen;
        if (liveError.kind() == LiveCaptureError::Case::bridge)
            text = QStringLiteral("insertion impossible : ") + text;
    } catch (...) {
    }
    // Counts failures in a row: a missing window, then a refused load, then a missing window give
    // 1, 0, 1.
    withoutWindow = noWindow ? withoutWindow + 1 : 0;

    const QString result = stopReason ? QStringLiteral("insertion impossible : ") + *stopReason : text;
    // The success count is read in the call that records the failure, since the service belongs to
    // the main thread.
    const bool succeededYet = tools.queue.invoke([&] {
        service_.addCounts(0, 1, 1);
        service_.appendResult(item.name, false, result);
        return service_.succeeded() > 0;
    });
    log(LogLevel::error,
        item.name + QStringLiteral(" : ") + (stopReason ? *stopReason + QStringLiteral(" — capture arrêtée.") : text));
    // Missing windows stop the batch only after stopWithoutWindow of them in a row with nothing
    // captured in the whole run, as one success suggests Live's setting is not to blame. On the
    // last item there is nothing left to stop.
    if (stopReason || !noWindow || withoutWindow < stopWithoutWindow || succeededYet || last)
        return stopReason;

    const QString count = QString::number(withoutWindow);
    log(LogLevel::error,
        QStringLiteral("Aucune fenêtre ouverte par Live pour ") + count +
            QStringLiteral(" plugins de suite — capture arrêtée. Dans Live : Réglages (Settings) › Plug-Ins › "
                           "« Auto-ouverture Fenêtre de Plug-in » (Auto-Open Plug-In Windows) doit être activé : "
                           "l'API de Live ne permet pas d'ouvrir la fenêtre d'un plugin, seul ce réglage l'ouvre au "
                           "chargement."));
    return QStringLiteral("aucune fenêtre de plugin ouverte par Live pour ") + count +
           QStringLiteral(" plugins de suite");
}

} // namespace orvane::live
