/*
 * Restarts the AUHostingService processes that belong to the app, either as a planned recycle
 * between captures or as a recovery once the service seems stuck. Both paths report progress,
 * terminate processes through the monitor, pause so the service can come back, and then probe it
 * if the probe worked at the start of the run. They work from the run's thread, so progressText is
 * read through queue(). A false result can mean cancellation as well as a dead service, so the
 * caller has to check the token to tell them apart.
 */
#include "OrvaneCore/capture/AUHostingServiceMonitor.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/insertion/InsertionCenter.h"

#include <QStringList>

namespace orvane {

namespace {

QString pidList(const QList<qint32>& pids) {
    QStringList texts;
    for (qint32 pid : pids)
        texts.append(QString::number(pid));
    return texts.join(QStringLiteral(", "));
}

} // namespace

bool VisualCaptureService::recycleHostingService(const QString& reason, int number, bool probeAvailable,
                                                 const platform::CancellationToken& cancel) {
    AUHostingServiceMonitor monitor = this->monitor();
    toastFromRun(ToastStyle::running, queue().invoke([this] { return progressText(); }) +
                                          QStringLiteral(" — recyclage du service d'hébergement…"));
    logFromRun(LogLevel::info, QStringLiteral("Recyclage préventif n° %1 du service d'hébergement (%2). Avant : %3")
                                   .arg(QString::number(number), reason, monitor.statusText()));
    // The app's process list is taken before the pause and handed to terminateAppOwned after it,
    // so a process may have exited in between; alreadyExited covers that case.
    const QList<qint32> known = monitor.appOwnedPIDs();
    if (!pause(recyclePause, cancel))
        return false;
    const AUHostingServiceMonitor::Termination termination = monitor.terminateAppOwned(known);
    if (termination.killed.isEmpty()) {
        // With nothing killed there is no restart to wait for or probe, so the run goes on. The
        // log level is info only if processes had exited by themselves and no termination failed.
        const bool merelyExited = !termination.alreadyExited.isEmpty() && termination.failed.isEmpty();
        logFromRun(merelyExited ? LogLevel::info : LogLevel::warning,
                   QStringLiteral("Recyclage : %1.").arg(termination.text()));
        return true;
    }
    logFromRun(LogLevel::info,
               QStringLiteral("Recyclage : processus AUHostingService terminé%1 (pid %2).")
                   .arg(termination.killed.size() > 1 ? QStringLiteral("s") : QString(), pidList(termination.killed)));
    if (!pause(restartPause, cancel))
        return false;
    // Without a usable probe the restart can't be verified, and the recycle counts as successful
    // once the pause is over.
    if (probeAvailable && !host().probeHostingService(probeTimeout)) {
        logFromRun(LogLevel::error,
                   QStringLiteral("Recyclage : le service d'hébergement ne répond pas après relance. ") +
                       monitor.statusText());
        return false;
    }
    logFromRun(LogLevel::success,
               QStringLiteral("Recyclage terminé, reprise de la capture. Après : ") + monitor.statusText());
    return true;
}

bool VisualCaptureService::recoverStalledService(bool probeAvailable, const platform::CancellationToken& cancel) {
    AUHostingServiceMonitor monitor = this->monitor();
    toastFromRun(ToastStyle::warning, queue().invoke([this] { return progressText(); }) +
                                          QStringLiteral(" — service d'hébergement bloqué, tentative de relance…"));
    logFromRun(LogLevel::info, QStringLiteral("Service d'hébergement : ") + monitor.statusText());
    if (probeAvailable) {
        logFromRun(LogLevel::info, QStringLiteral("Attente de la libération du service (sonde AUDelay, 10 s)…"));
        // The service may free itself during the probe, in which case nothing is killed and the
        // run resumes at once.
        if (host().probeHostingService(probeTimeout)) {
            logFromRun(LogLevel::success,
                       QStringLiteral("Le service d'hébergement répond de nouveau : reprise de la capture."));
            return true;
        }
    }
    if (cancel.isCancelled())
        return false;
    // Processes of unknown ownership may be another program's: only ours are killed.
    const AUHostingServiceMonitor::Termination termination = monitor.terminateAppOwned({});
    if (!termination.killed.isEmpty())
        logFromRun(
            LogLevel::warning,
            QStringLiteral("Processus AUHostingService de l'app terminé%1 (pid %2) : il sera recréé à la "
                           "prochaine instanciation.")
                .arg(termination.killed.size() > 1 ? QStringLiteral("s") : QString(), pidList(termination.killed)));
    else
        logFromRun(LogLevel::warning, QStringLiteral("Relance : %1.").arg(termination.text()));
    if (!pause(restartPause, cancel))
        return false;
    // With no probe, the termination result is the only evidence: one process killed or already
    // gone gives true, and none of either gives false, which ends the run.
    if (!probeAvailable)
        return !termination.killed.isEmpty() || !termination.alreadyExited.isEmpty();
    if (host().probeHostingService(probeTimeout)) {
        logFromRun(LogLevel::success,
                   QStringLiteral("Service d'hébergement relancé : reprise de la capture. ") + monitor.statusText());
        return true;
    }
    logFromRun(LogLevel::error, QStringLiteral("Le service d'hébergement ne répond toujours pas après relance. ") +
                                    monitor.statusText());
    return false;
}

bool VisualCaptureService::probeHostingService(double timeoutSeconds) {
    return host().probeHostingService(timeoutSeconds);
}

// Returns true when the caller may go on and false when the token was cancelled by the end of the
// sleep.
bool VisualCaptureService::pause(platform::Clock::Duration duration, const platform::CancellationToken& cancel) {
    clock().sleep(duration, cancel);
    return !cancel.isCancelled();
}

} // namespace orvane
