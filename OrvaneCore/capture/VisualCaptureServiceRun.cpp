/*
 * Runs a list of Audio Unit captures on a background thread, one plug-in at a time, and keeps the
 * out-of-process hosting service alive meanwhile. runBatch walks a work list that can grow:
 * failures may be queued for one more try at the end, and a plug-in caught by a stuck service may
 * be put back right after the recovery. One time-out is held as pending until the next outcome
 * shows whether the plug-in or the service was at fault. Counters, marks and results are changed
 * through queue(), and runBatch ends in finishRun on each of its exits. DAW captures share the
 * same counters through beginDAWRun, addCounts and endRun.
 */
#include "OrvaneCore/capture/AUHostingServiceMonitor.h"
#include "OrvaneCore/capture/CaptureCancelled.h"
#include "OrvaneCore/capture/CaptureRunSteps.h"
#include "OrvaneCore/capture/VisualCaptureRunState.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/model/CaptureError.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/DAWVisualCapture.h"
#include "OrvaneCore/model/Orvane.h"
#include "family/French.h"
#include "platform/text/ByteCountText.h"

namespace orvane {

namespace {

constexpr double healthProbeTimeout = 10;
// Counted in work-list positions, so second tries move it forward too.
constexpr qsizetype progressInterval = 50;
constexpr quint64 memoryThreshold = 2'500'000'000;
// Above the memory threshold a recycle still waits for this many captures; otherwise a footprint
// that stays high would cause one before each plug-in.
constexpr int capturesBeforeMemoryRecycle = 10;
constexpr int capturesBeforeCountRecycle = 100;
// The fourth stall in a run ends it without another recovery.
constexpr int stallRecoveriesAllowed = 3;
constexpr qsizetype inputNeededForRetries = 2;

const QString notAnsweringAfterRecycle =
    QStringLiteral("service d'hébergement hors processus ne répond plus après recyclage");

// The run's steps as the programs take them: this service, AUHost and the process monitor.
class OwnSteps : public CaptureRunSteps {
public:
    OwnSteps(VisualCaptureService& service, std::function<AUHostingServiceMonitor()> monitor)
        : service_(service), monitor_(std::move(monitor)) {}

    QString capture(const AudioPlugin& plugin, const platform::CancellationToken& cancel) override {
        return service_.captureAudioUnit(plugin, cancel);
    }
    bool probe(double timeoutSeconds) override { return service_.probeHostingService(timeoutSeconds); }
    bool recycle(const QString& reason, int number, bool probeAvailable,
                 const platform::CancellationToken& cancel) override {
        return service_.recycleHostingService(reason, number, probeAvailable, cancel);
    }
    bool recover(bool probeAvailable, const platform::CancellationToken& cancel) override {
        return service_.recoverStalledService(probeAvailable, cancel);
    }
    quint64 footprint() override { return monitor_().appFootprint(); }
    QString statusText() override { return monitor_().statusText(); }

private:
    VisualCaptureService& service_;
    std::function<AUHostingServiceMonitor()> monitor_;
};

} // namespace

// Steps supplied in steps_ win over the built-in ones, which are created on first use and then
// kept.
CaptureRunSteps& VisualCaptureService::steps() {
    if (steps_)
        return *steps_;
    if (!ownSteps_)
        ownSteps_ = std::make_unique<OwnSteps>(*this, [this] { return monitor(); });
    return *ownSteps_;
}

void VisualCaptureService::captureOne(const AudioPlugin& plugin) {
    // Native DAW plug-ins and formats other than AU can't go through this run; they are handed to
    // the driver's visual capture, and nothing happens if it has none.
    if (plugin.isNativeDAWPlugin || plugin.format != PluginFormat::au) {
        if (const auto capture = Orvane::driver()->visualCapture())
            capture->startBatch(plugin);
        return;
    }
    // Not a batch, so a failure gets no second try and isn't added to failedKeys_.
    startRun({plugin}, false);
}

void VisualCaptureService::startRunTask(const QList<AudioPlugin>& plugins, bool batch) {
    // A supplied runner takes over the whole run: no thread is started and task_ is left alone.
    if (runner_) {
        runner_(plugins, batch);
        return;
    }
    // A run that ended has left its thread, or is about to: it wrote its end before marking it.
    if (runThread_.joinable())
        runThread_.join();
    const CaptureTask task;
    task_ = task;
    // Creating the steps before the thread starts keeps both threads from creating ownSteps_ at
    // the same time.
    steps(); // made here, on the main thread
    // The list and the task are captured by value because this function returns while the run is
    // still using them.
    runThread_ = std::thread([this, plugins, batch, task] {
        VisualCaptureRunState run;
        run.work = plugins;
        // Kept apart from work.size(), which grows with second tries, so queueForRetry can judge
        // the size of the original request.
        run.inputCount = plugins.size();
        run.batch = batch;
        run.task = task;
        runBatch(run);
    });
}

// Needs at least one plug-in in run.work, since the first is read before the size is checked. The
// loop ends because retriedKeys grants each component key one extra try, so the list can grow by
// at most one entry per distinct key.
void VisualCaptureService::runBatch(VisualCaptureRunState& run) {
    CaptureRunSteps& s = steps();
    const platform::CancellationToken& cancel = run.task.token();
    logFromRun(LogLevel::info, QStringLiteral("Service d'hébergement au départ : ") + s.statusText());
    run.probeAvailable = s.probe(healthProbeTimeout);
    if (!run.probeAvailable)
        logFromRun(LogLevel::warning,
                   QStringLiteral("Sonde de santé (AUDelay d'Apple hors processus) indisponible : un blocage éventuel "
                                  "sera vérifié en retentant le plugin suivant."));
    if (cancel.isCancelled())
        return finishRun(run);

    bool freshStart = true; // the next plug-in is the first since the start, a recycle or a recovery
    while (true) {
        // Copied, because twoTimeOuts inserts into run.work and could invalidate a reference to
        // the element.
        const AudioPlugin plugin = run.work[run.position];
        queue().invoke([&] { setCurrentName(plugin.name); });
        // The count includes the plug-in about to be captured, hence 1 and not 0 after a fresh
        // start.
        run.capturesSinceRecycle = freshStart ? 1 : run.capturesSinceRecycle + 1;
        freshStart = false;
        if ((run.position + 1) % progressInterval == 0)
            logFromRun(LogLevel::info, QStringLiteral("Après %1 plugins : ").arg(run.position + 1) + s.statusText());

        bool afterRecovery = false;
        try {
            const QString text = s.capture(plugin, cancel);
            // A finished capture shows that the service still answers, so an earlier time-out is
            // put down to its own plug-in and settled before this success is counted.
            resolvePendingTimeout(run);
            queue().invoke([&] {
                setSucceeded(succeeded_ + 1);
                setProcessed(processed_ + 1);
                clearMarks(plugin);
                appendResult(plugin.name, true, text);
                journal().log(LogLevel::success, QStringLiteral("Visuel capturé : %1 — %2").arg(plugin.name, text));
            });
        } catch (const CaptureCancelled&) {
            // Neither the plug-in nor a pending time-out is counted or listed.
            run.pendingTimeout.reset();
            return finishRun(run);
        } catch (const CaptureError& error) {
            if (error.kind() != CaptureError::Case::outOfProcessTimeout) {
                settleFailure(run, plugin, error.description(), isRetryableFailure(std::current_exception()));
            } else if (!run.pendingTimeout) {
                // The first time-out isn't counted yet. The next plug-in decides: any other
                // outcome settles it as an ordinary failure, and a second time-out in a row means
                // a stuck service.
                run.pendingTimeout = {plugin, error.description()};
                logFromRun(LogLevel::warning,
                           QStringLiteral("%1 : délai dépassé — vérification du service d'hébergement au plugin "
                                          "suivant.")
                               .arg(plugin.name));
            } else {
                if (!twoTimeOuts(run, plugin, error.description()))
                    return finishRun(run);
                afterRecovery = true;
            }
        } catch (...) {
            // Exceptions of unknown type are treated as retryable.
            settleFailure(run, plugin, errorText(std::current_exception()), true);
        }

        if (cancel.isCancelled())
            return finishRun(run);
        ++run.position;
        if (run.position < run.work.size()) {
            // The service has just been recovered, so the recycle checks are skipped and the
            // capture count starts again.
            if (afterRecovery) {
                freshStart = true;
                continue;
            }
            // The next plug-in has to meet the same service process, as a recycle here would hide
            // whether the time-out had blocked it.
            if (run.pendingTimeout)
                continue;
            std::optional<QString> reason;
            const quint64 footprint = s.footprint();
            // With a footprint of 3,000,000,000 the ninth capture since the last recycle passes
            // and the tenth triggers one. At or below the threshold the count alone decides, at
            // 100.
            if (footprint > memoryThreshold) {
                if (run.capturesSinceRecycle >= capturesBeforeMemoryRecycle)
                    reason = QStringLiteral("mémoire du service %1 > %2")
                                 .arg(platform::ByteCountText::memory(footprint),
                                      platform::ByteCountText::memory(memoryThreshold));
            } else if (run.capturesSinceRecycle >= capturesBeforeCountRecycle) {
                reason = QStringLiteral("%1 plugins depuis le dernier recyclage").arg(run.capturesSinceRecycle);
            }
            if (reason) {
                if (!recycleForRun(run, *reason))
                    return finishRun(run);
                freshStart = true;
            }
            continue;
        }

        // A time-out on the last plug-in has no successor to judge it, so it is settled here and
        // may join the retry queue.
        resolvePendingTimeout(run);
        if (run.retryQueue.isEmpty())
            return finishRun(run);
        QStringList names;
        for (const auto& [queued, text] : run.retryQueue)
            names.append(queued.name);
        logFromRun(LogLevel::info, QStringLiteral("──── Nouvel essai de %1 %2 en échec : %3")
                                       .arg(QString::number(names.size()),
                                            names.size() == 1 ? QStringLiteral("plugin") : QStringLiteral("plugins"),
                                            names.join(QStringLiteral(", "))));
        // Second tries start on a fresh service; after a recovery it already is one, and a recycle
        // would be redundant.
        if (!afterRecovery) {
            if (!recycleForRun(run, QStringLiteral("avant le nouvel essai des échecs")))
                return finishRun(run);
            freshStart = true;
        } else {
            freshStart = true;
        }
        // run.position equals the old size here, so the next turn starts at the first appended
        // entry: after 5 plug-ins with 2 queued, position 5 of 7.
        for (const auto& [queued, text] : run.retryQueue)
            run.work.append(queued);
        run.retryQueue.clear();
        if (cancel.isCancelled())
            return finishRun(run);
    }
}

// Handles a second time-out in a row and returns false when the run must stop. The earlier plug-in
// is blamed for the stall and fails for good, while the current one is treated as a victim. With A
// then B timing out, A is recorded, the service is recovered, and the list A, B becomes A, B, B so
// that B runs again.
bool VisualCaptureService::twoTimeOuts(VisualCaptureRunState& run, const AudioPlugin& current, const QString& text) {
    const auto [pending, pendingText] = *run.pendingTimeout;
    run.pendingTimeout.reset();
    logFromRun(LogLevel::warning,
               QStringLiteral("Deux délais dépassés de suite (%1 puis %2) : service d'hébergement hors processus "
                              "probablement bloqué par %1. Capture en pause…")
                   .arg(French::quoted(pending.name), French::quoted(current.name)));
    recordFailure(run, pending, pendingText + QStringLiteral(" ; a bloqué le service d'hébergement hors processus"),
                  true);
    const platform::CancellationToken& cancel = run.task.token();
    ++run.stallRecoveries;
    if (run.stallRecoveries > stallRecoveriesAllowed) {
        // After a cancellation the current plug-in is left uncounted, here and after the recovery
        // below.
        if (cancel.isCancelled())
            return false;
        // No DAW mark, because the failure is put down to the service and not to this plug-in.
        recordFailure(run, current, text + QStringLiteral(" (service bloqué)"), false);
        run.stopReason = QStringLiteral("service d'hébergement bloqué à répétition (%1 fois)").arg(run.stallRecoveries);
        return false;
    }
    const bool recovered = steps().recover(run.probeAvailable, cancel);
    if (cancel.isCancelled())
        return false;
    if (!recovered) {
        recordFailure(run, current, text + QStringLiteral(" (service bloqué)"), false);
        run.stopReason = QStringLiteral("service d'hébergement hors processus toujours bloqué après relance");
        return false;
    }
    const QString key = current.componentKey();
    if (!run.retriedKeys.contains(key)) {
        run.retriedKeys.insert(key);
        logFromRun(LogLevel::info, QStringLiteral("%1 : nouvel essai après la relance du service.").arg(current.name));
        // runBatch adds one to the position after this returns, which lands on the inserted copy.
        // The first attempt wasn't counted, so the plug-in still counts once.
        run.work.insert(run.position + 1, current);
    } else {
        recordFailure(run, current, text, true);
    }
    return true;
}

void VisualCaptureService::settleFailure(VisualCaptureRunState& run, const AudioPlugin& plugin, const QString& text,
                                         bool retryable) {
    // Settled first so that results keep the order of the attempts; a failure other than a
    // time-out also shows that the service answered.
    resolvePendingTimeout(run);
    if (retryable && queueForRetry(run, plugin, text))
        return;
    // The same flag allows the DAW mark, so a failure not worth retrying doesn't mark the plug-in
    // either.
    recordFailure(run, plugin, text, retryable);
}

void VisualCaptureService::resolvePendingTimeout(VisualCaptureRunState& run) {
    if (!run.pendingTimeout)
        return;
    const auto [plugin, text] = *run.pendingTimeout;
    run.pendingTimeout.reset();
    if (!queueForRetry(run, plugin, text))
        recordFailure(run, plugin, text, true);
}

// Returns false when the caller has to record the failure itself. If a key appears twice in the
// input and both attempts fail, the first is queued and the second is recorded.
bool VisualCaptureService::queueForRetry(VisualCaptureRunState& run, const AudioPlugin& plugin, const QString& text) {
    if (!run.batch || run.inputCount < inputNeededForRetries)
        return false;
    const QString key = plugin.componentKey();
    if (run.retriedKeys.contains(key))
        return false;
    run.retriedKeys.insert(key);
    run.retryQueue.append({plugin, text});
    logFromRun(LogLevel::warning, QStringLiteral("%1 : %2 — nouvel essai en fin de capture.").arg(plugin.name, text));
    return true;
}

// Counts a final failure, so it must be called once per plug-in and not for an attempt that will
// be repeated. The text is taken by value because the DAW hint may be added before it is listed
// and logged.
void VisualCaptureService::recordFailure(VisualCaptureRunState& run, const AudioPlugin& plugin, QString text,
                                         bool dawMarkAllowed) {
    queue().invoke([&] {
        setFailed(failed_ + 1);
        setProcessed(processed_ + 1);
        if (run.batch) {
            failedKeys_.insert(plugin.componentKey());
            emit failedKeysChanged();
            saveFailedKeys();
        }
        const auto driver = Orvane::driver();
        const auto dawCapture = driver->visualCapture();
        // The mark is made only if the driver has a visual capture able to handle this type, so
        // the message doesn't point to a route that can't work.
        if (dawMarkAllowed && dawCapture && dawCapture->canCapture(plugin.effectiveType())) {
            markForDAWCapture(plugin);
            run.dawMarkedNames.append(plugin.name);
            text += QStringLiteral(" — à capturer via ") + driver->displayName();
        }
        appendResult(plugin.name, false, text);
        journal().log(LogLevel::error, QStringLiteral("%1 : %2").arg(plugin.name, text));
    });
}

bool VisualCaptureService::recycleForRun(VisualCaptureRunState& run, const QString& reason) {
    const int number = run.recycleCount + 1;
    const bool answered = steps().recycle(reason, number, run.probeAvailable, run.task.token());
    // recycle also returns false on cancellation, so this is tested first; otherwise a user's stop
    // would be reported as a service that doesn't answer.
    if (run.task.isCancelled())
        return false;
    if (!answered) {
        run.stopReason = notAnsweringAfterRecycle;
        return false;
    }
    // Stored only after success, so a recycle that ended the run isn't counted.
    run.recycleCount = number;
    return true;
}

void VisualCaptureService::finishRun(VisualCaptureRunState& run) {
    // A run stopped early may still hold queued second tries. They become failures before the
    // summary, since each can add to the counters and to dawMarkedNames. A time-out still pending
    // after a cancellation is left out.
    for (const auto& [plugin, text] : run.retryQueue)
        recordFailure(run, plugin, text, true);
    run.retryQueue.clear();
    const auto driver = Orvane::driver();
    if (const qsizetype n = run.dawMarkedNames.size())
        logFromRun(LogLevel::warning,
                   QStringLiteral("%1 %2 en échec hors %3, %4 « à capturer via %5 » : %6. Utilisez « Capturer via %5 » "
                                  "(feuille de capture ou menu Visuel).")
                       .arg(QString::number(n), n == 1 ? QStringLiteral("plugin") : QStringLiteral("plugins"),
                            driver->shortName(), n == 1 ? QStringLiteral("marqué") : QStringLiteral("marqués"),
                            driver->displayName(), run.dawMarkedNames.join(QStringLiteral(", "))));
    queue().invoke([this] { closeHostWindow(); });
    logFromRun(LogLevel::info, QStringLiteral("Service d'hébergement en fin de capture : ") + steps().statusText());
    const bool cancelled = run.task.isCancelled();
    queue().invoke([&] {
        const std::optional<QString>& reason = run.stopReason;
        QString message = reason ? QStringLiteral("Arrêté (%1)").arg(*reason)
                                 : (cancelled ? QStringLiteral("Arrêté") : QStringLiteral("Terminé"));
        message += QStringLiteral(" : %1 %2, %3 %4")
                       .arg(QString::number(succeeded_),
                            succeeded_ < 2 ? QStringLiteral("capturé") : QStringLiteral("capturés"),
                            QString::number(failed_), failed_ < 2 ? QStringLiteral("échec") : QStringLiteral("échecs"));
        // Given only when the run stopped for a reason, not after a plain cancellation: with 40 in
        // total and 25 processed, the message adds 15 untreated.
        const int untreated = total_ - processed_;
        if (reason && untreated >= 1)
            message += QStringLiteral(", %1 %2").arg(QString::number(untreated), untreated == 1
                                                                                     ? QStringLiteral("non traité")
                                                                                     : QStringLiteral("non traités"));
        message += QLatin1Char('.');
        setLastMessage(message);
        journal().log(reason || cancelled ? LogLevel::warning : LogLevel::success, message);
        if (reason) {
            journal().log(
                LogLevel::error,
                QStringLiteral("Capture arrêtée : %1. Relancez la capture plus tard (les plugins déjà capturés "
                               "ne seront pas refaits), ou redémarrez le Mac si le service reste bloqué.")
                    .arg(*reason));
            journal().showToast(ToastStyle::error, QStringLiteral("Capture des visuels arrêtée : %1.").arg(*reason));
        }
        setCurrentName(std::nullopt);
        setRunning(false);
        // task_ is cleared only while it still refers to this run, so a task set in the meantime
        // survives.
        if (task_ == run.task)
            task_.reset();
    });
    // Comes last, once the message, the counters and the running flag hold their final values.
    run.task.markFinished();
}

void VisualCaptureService::setTask(const std::optional<CaptureTask>& task) {
    task_ = task;
}

// Resets the shared counters and results for a capture done by the DAW. endRun must follow, as it
// clears both the running flag and the journal's DAW flag set here.
void VisualCaptureService::beginDAWRun(int total) {
    setMode(Mode::daw);
    setRunning(true);
    setTotal(total);
    setProcessed(0);
    setSucceeded(0);
    setFailed(0);
    setLastMessage(std::nullopt);
    results_.clear();
    emit resultsChanged();
    journal().setDAWCaptureRunning(true);
}

// The arguments are increments, not totals. A listener reacting to the first signal sees the new
// success count beside the old failed and processed counts.
void VisualCaptureService::addCounts(int succeeded, int failed, int processed) {
    // Each counter notifies, even for 0: the sheet refreshes on every report.
    succeeded_ += succeeded;
    emit countersChanged();
    failed_ += failed;
    emit countersChanged();
    processed_ += processed;
    emit countersChanged();
}

void VisualCaptureService::endRun(const QString& message) {
    setLastMessage(message);
    setCurrentName(std::nullopt);
    setRunning(false);
    task_.reset();
    journal().setDAWCaptureRunning(false);
}

} // namespace orvane
