/*
 * Takes a batch from the main thread's checks to a worker thread and back to a published summary.
 * runBatch() picks one of two bodies for start(): reuseVariants(), which does without Logic, or
 * runOnTestTrack(), which creates the test track, hands the plug-ins to the loop and always goes
 * on to end() when its steps return. What the steps learn travels in one RunState owned by the
 * worker, while the track's current name is also kept in the shared test track record and in a
 * user default that outlives a crash. The worker reaches the service, journal, toasts and defaults
 * through blocking calls to the main queue, so whoever waits for it on the main thread has to keep
 * serving that queue.
 */
#include "LogicOrvane/capture/LogicCaptureRun.h"

#include "LogicOrvane/capture/CaptureTestTrack.h"
#include "LogicOrvane/capture/LegacyMenuDumpOnce.h"
#include "LogicOrvane/capture/LogicCaptureLoop.h"
#include "LogicOrvane/capture/LogicCaptureRunState.h"
#include "LogicOrvane/capture/LogicCaptureSession.h"
#include "LogicOrvane/capture/LogicCaptureSummary.h"
#include "LogicOrvane/capture/LogicCaptureTexts.h"
#include "LogicOrvane/capture/LogicPluginCapture.h"
#include "LogicOrvane/capture/LogicVisualCapture.h"
#include "LogicOrvane/capture/StripStart.h"
#include "LogicOrvane/capture/TestTrackIdentity.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicApp.h"
#include "LogicOrvane/driver/LogicNames.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/insertion/AccessibilityPermission.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/model/Journal.h"
#include "OrvaneCore/model/Plural.h"
#include "OrvaneCore/services/ToastController.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "platform/Clock.h"
#include "platform/MainQueue.h"
#include "platform/Prompter.h"
#include "platform/SharedInstance.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"

#include <limits>

namespace orvane::logic {

namespace {

const QString toastPrefix = QStringLiteral("Capture Logic Pro — ");

QString heading(qsizetype count) {
    return QStringLiteral("──── Capture via Logic Pro de ") + Plural::counted(count, QStringLiteral("plugin"));
}

} // namespace

LogicCaptureRun::LogicCaptureRun(Collaborators collaborators) : tools_(std::move(collaborators)) {}

LogicCaptureRun& LogicCaptureRun::shared() {
    return platform::SharedInstance<LogicCaptureRun>::get();
}

// The returned function keeps references to these pieces, so they must all outlive it. It builds a
// new LogicPluginCapture at each call, so nothing held in that object passes from one plug-in to
// the next; what must last over the run lives in the session.
LogicCaptureRun::CaptureInLogic LogicCaptureRun::pluginCapture(LogicWindowFinder& windows, ThumbnailStore& thumbnails,
                                                               const VisualCaptureService& service, Journal& journal,
                                                               ToastController& toasts, platform::MainQueue& queue,
                                                               platform::Clock& clock) {
    return [&windows, &thumbnails, &service, &journal, &toasts, &queue,
            &clock](LogicCaptureSession& steps, const AudioPlugin& plugin, const platform::CancellationToken& cancel) {
        return LogicPluginCapture({.session = steps,
                                   .windows = windows,
                                   .thumbnails = thumbnails,
                                   .service = service,
                                   .journal = journal,
                                   .toasts = toasts,
                                   .queue = queue,
                                   .clock = clock})
            .captureInLogic(plugin, cancel);
    };
}

// end() removes this setting, so a record found here comes from a run that never got that far. It
// is removed before the message is shown, which is why the next launch says nothing more about it.
void LogicCaptureRun::reportInterruptedRun() {
    const QVariantMap record = tools_.defaults.dictionary(testTrackSetting);
    if (record.isEmpty())
        return;
    tools_.defaults.remove(testTrackSetting);
    const QVariant position = record.value(QStringLiteral("position"));
    // The setting may have been edited by hand: a position beyond the largest number stays there.
    const qlonglong index = position.toLongLong();
    // Positions are stored from zero and told from one: a stored 4 reads as 5. A record without a
    // position also converts to 0 and would read as 1, hence the validity test below, which shows
    // a question mark instead.
    const qlonglong shown = index < std::numeric_limits<qlonglong>::max() ? index + 1 : index;
    const QString message =
        QStringLiteral("Une capture via Logic Pro s'est interrompue : la piste de test « ") +
        record.value(QStringLiteral("name")).toString() + QStringLiteral(" » (position ") +
        (position.isValid() ? QString::number(shown) : QStringLiteral("?")) +
        QStringLiteral(" à sa création) est peut-être restée dans le projet. Vérifiez dans Logic et supprimez-la à "
                       "la main si c'est bien elle.");
    tools_.journal.log(LogLevel::warning, message);
    tools_.toasts.show(ToastStyle::warning, message);
}

// Replaces the whole record, so a name saved without a position does not keep the position of an
// earlier one. The block refers to the local record, which holds because invoke() returns after
// the block has run.
void LogicCaptureRun::rememberTestTrack(const QString& name, std::optional<qsizetype> position) const {
    QVariantMap record{{QStringLiteral("name"), name}};
    if (position)
        record.insert(QStringLiteral("position"), qlonglong(*position));
    tools_.queue.invoke([&] { tools_.defaults.set(testTrackSetting, record); });
}

// Joining at once could hang: the worker's end waits for blocks on the main queue, which the main
// thread would no longer serve. So it waits in slices of 20 ms and serves the queue between two
// slices, until the task is finished or quitWait has passed. With a run that ends in 3 s, that is
// at most about 150 slices.
void LogicCaptureRun::stopAtQuit(const std::function<void()>& serveMainThread) {
    if (!thread_.joinable())
        return;
    runTask_->cancel();
    const auto deadline = std::chrono::steady_clock::now() + quitWait;
    while (!runTask_->waitUntilFinished(std::chrono::milliseconds(20)) && std::chrono::steady_clock::now() < deadline)
        serveMainThread();
    // After the deadline the thread stays joinable, and the destructor settles what becomes of it.
    // Joining an unfinished run here would make the limit meaningless.
    if (runTask_->isFinished())
        thread_.join();
}

// A std::thread destroyed while still joinable terminates the process, so each path through here
// either joins or detaches it.
LogicCaptureRun::~LogicCaptureRun() {
    if (!thread_.joinable())
        return;
    runTask_->cancel();
    // Nothing serves the main queue any more: a run not yet ended is left to the end of the process.
    if (runTask_->isFinished())
        thread_.join();
    else
        thread_.detach();
}

bool LogicCaptureRun::waitUntilFinished(std::chrono::milliseconds timeout) const {
    return !runTask_ || runTask_->waitUntilFinished(timeout);
}

// Each refusal returns before beginDAWRun(), so a refused batch leaves no run open in the service.
// The order matters: the running and empty checks hold for both kinds of run, while the
// permissions, Logic's presence and a busy insertion concern only a run that drives Logic.
void LogicCaptureRun::runBatch(const QList<AudioPlugin>& plugins) {
    VisualCaptureService& service = tools_.service;
    if (service.isRunning())
        return service.report(QStringLiteral("Une capture est déjà en cours."), LogLevel::warning);
    if (plugins.isEmpty())
        return service.report(QStringLiteral("Aucun plugin à capturer via Logic Pro."), LogLevel::warning);
    // Comes before the permission checks because this path needs neither permission nor a running
    // Logic. One plug-in that does not qualify is enough to send the whole batch to the test
    // track.
    if (isReuseOnly(plugins)) {
        service.beginDAWRun(int(plugins.size()));
        tools_.journal.log(LogLevel::info,
                           heading(plugins.size()) + QStringLiteral(" : visuel d'une autre variante de la même carte, "
                                                                    "Logic n'est pas utilisé."));
        // No stop for this run: the sheet's button has no task to cancel.
        return start(false, [this, plugins](const CaptureTask&) { reuseVariants(plugins); });
    }
    AccessibilityPermission& accessibility = tools_.accessibility;
    accessibility.refresh();
    if (!accessibility.isTrusted()) {
        service.report(QStringLiteral("Autorisation « ") + accessibility.settingName() +
                           QStringLiteral(" » requise pour piloter Logic Pro."),
                       LogLevel::error);
        return accessibility.openSettings();
    }
    if (!service.ensureScreenRecordingPermission())
        return service.report(QStringLiteral("Autorisation « Enregistrement de l'écran » requise pour capturer les "
                                             "fenêtres de Logic Pro."),
                              LogLevel::error);
    if (!LogicApp::runningApplication(tools_.workspace))
        return service.report(LogicApp::notRunningMessage(tools_.workspace), LogLevel::error);
    if (tools_.insertions.isBusy())
        return service.report(QStringLiteral("Une insertion est en cours dans Logic Pro."), LogLevel::warning);

    const std::optional<QString> note = tools_.capture.marks().takePendingHiddenNote();
    const bool includesEffects = std::any_of(plugins.begin(), plugins.end(), [](const AudioPlugin& plugin) {
        return plugin.effectiveType() == PluginType::effect;
    });
    if (!LogicCaptureTexts::confirmTestTrackCapture(int(plugins.size()), includesEffects, note,
                                                    service.dawSettleDelay(), tools_.prompter)) {
        tools_.journal.log(LogLevel::info, QStringLiteral("Capture Logic Pro annulée."));
        return;
    }
    // The run is opened with its total before the thread starts, so the worker's first count or
    // name finds a run already begun. The list is copied into the body, since the caller's own may
    // be gone while the worker still reads it.
    service.beginDAWRun(int(plugins.size()));
    tools_.journal.log(LogLevel::info, heading(plugins.size()));
    start(true, [this, plugins](const CaptureTask& task) { runOnTestTrack(plugins, task); });
}

// std::all_of is true for an empty list, so runBatch() has to refuse an empty batch before asking
// this.
bool LogicCaptureRun::isReuseOnly(const QList<AudioPlugin>& plugins) const {
    return std::all_of(plugins.begin(), plugins.end(), [this](const AudioPlugin& plugin) {
        return plugin.effectiveType() == PluginType::effect &&
               LogicVisualCapture::reusableVariantKind(plugin) != ChannelVariantKind::none &&
               tools_.capture.variantWithVisual(plugin);
    });
}

void LogicCaptureRun::start(bool stoppable, std::function<void(const CaptureTask&)> body) {
    // The previous run wrote its end before marking it: its thread is leaving.
    if (thread_.joinable())
        thread_.join();
    // The copies held by runTask_, the service and the thread have to stand for one shared task: a
    // cancel() through one must be seen by the body, and markFinished() on the worker must wake
    // those waiting through runTask_.
    const CaptureTask task;
    runTask_ = task;
    if (stoppable)
        tools_.service.setTask(task);
    thread_ = std::thread([this, body = std::move(body), task] {
        // An exception that leaves a thread's function terminates the whole process, so nothing
        // the body throws may pass this point.
        try {
            body(task);
        } catch (...) {
            // A fault no step foresaw still ends the run, so that the sheet and the insertions are freed.
            const QString message = QStringLiteral("Capture Logic Pro arrêtée par une erreur inattendue.");
            tools_.queue.invoke([&] {
                tools_.journal.log(LogLevel::error, message);
                // The body may have thrown after it had already closed the run, and then there is
                // no second end to write.
                if (tools_.service.isRunning())
                    tools_.service.endRun(message);
            });
        }
        // Stands after the try block so that both a normal return and a caught failure reach it.
        // It comes last because waiters take it to mean that the summary and the clean-up on the
        // main thread are done.
        task.markFinished();
    });
}

// A plug-in whose visual cannot be taken over does not stop the others; it is counted here as a
// failure and a turn taken. The summary derives the failures from the total: 5 plug-ins with 3
// reused give 2 failures, and so a warning instead of a success.
void LogicCaptureRun::reuseVariants(const QList<AudioPlugin>& plugins) {
    int reused = 0;
    for (const AudioPlugin& plugin : plugins) {
        tools_.queue.invoke([&] { tools_.service.setCurrentName(plugin.name); });
        if (tools_.capture.reuseVariantVisual(plugin)) {
            ++reused;
            continue;
        }
        tools_.queue.invoke([&] {
            tools_.service.addCounts(0, 1, 1);
            tools_.service.appendResult(plugin.name, false, QStringLiteral("visuel non repris"));
        });
    }
    const qsizetype failures = plugins.size() - reused;
    QString summary = QStringLiteral("Terminé : ") +
                      Plural::counted(reused, QStringLiteral("visuel repris"), QStringLiteral("visuels repris")) +
                      QStringLiteral(" d'une autre variante");
    if (failures > 0)
        summary += QStringLiteral(", ") + Plural::counted(failures, QStringLiteral("échec"));
    summary += QLatin1Char('.');
    // The journal line, the toast and the end of the run share one block, so no other main-thread
    // work sees the run closed without its summary.
    tools_.queue.invoke([&] {
        tools_.journal.log(failures == 0 ? LogLevel::success : LogLevel::warning, summary);
        tools_.toasts.show(failures == 0 ? ToastStyle::success : ToastStyle::warning, toastPrefix + summary);
        tools_.service.endRun(summary);
    });
}

// The start window and the Browser's state are read before anything is changed, since end()
// restores from these two values. The Browser is closed before the track is created, so the
// creation and the captures run with it shut when Logic allows it.
void LogicCaptureRun::runOnTestTrack(const QList<AudioPlugin>& plugins, const CaptureTask& task) {
    const std::unique_ptr<LogicCaptureSession> steps = tools_.session();
    RunState state;
    steps->logEnvironment();
    state.captureStart = steps->recordCaptureStart().value_or(std::nullopt);
    state.browserAtStart = steps->browserPanelState().value_or(BrowserPanelState::unknown);
    if (state.browserAtStart != BrowserPanelState::unknown)
        log(LogLevel::info,
            QStringLiteral("Browser de Logic ") +
                (state.browserAtStart == BrowserPanelState::open ? QStringLiteral("ouvert") : QStringLiteral("fermé")) +
                QStringLiteral(" au début de la capture."));
    tools_.menuDump.reset();
    // An unknown state is left alone here, and end() does not touch the Browser then either.
    if (state.browserAtStart == BrowserPanelState::open) {
        if (steps->setBrowserOpen(false).value_or(false))
            log(LogLevel::info, QStringLiteral("Browser de Logic fermé pendant la capture (rouvert à la fin)."));
        else
            log(LogLevel::warning, QStringLiteral("Le Browser de Logic n'a pas pu être fermé : la piste de test sera "
                                                  "revérifiée avant chaque insertion."));
    }
    CaptureTestTrack& record = tools_.testTrack;
    record.setForeign(std::nullopt);
    record.setLayout(std::nullopt);
    // Cleared before the creation because createTestTrack() reads the start back after a failed
    // selection: a value left by an earlier run would pass for this run's starting track.
    record.setStart(std::nullopt);
    // Only reset() empties the names borne; the current name stays as it was.
    if (const auto current = record.value()) {
        record.reset();
        record.setValue(current);
    } else {
        record.reset();
    }
    toast(ToastStyle::running, QStringLiteral("création de la piste de test…"));
    createTestTrack(*steps, state);
    // After a failed creation nothing is inserted.
    if (!state.stopReason && !task.isCancelled())
        LogicCaptureLoop(*this, *steps, state, task).run(plugins);
    // Reached after a failed creation, a cancel or a stopped loop as well, because a track, the
    // Browser or the start window may still have to be put right.
    end(*steps, state, task);
}

// An empty result means Logic is gone, an InsertionError a creation that failed, and CaptureTracks
// a track ready for use. The first two set stopReason, which keeps the loop from starting.
void LogicCaptureRun::createTestTrack(LogicCaptureSession& steps, RunState& state) {
    const std::optional<LogicCaptureSession::TrackCreation> creation = steps.createTestTrack();
    if (!creation) {
        const QString message = LogicApp::notRunningMessage(tools_.workspace);
        state.stopReason = message;
        log(LogLevel::error, QStringLiteral("Piste de test non créée : ") + message);
        return;
    }
    if (const auto* error = std::get_if<InsertionError>(&*creation)) {
        const QString message = error->message();
        state.stopReason = message;
        switch (error->kind()) {
        // The track exists in this case though it could not be selected, so its name is stored for
        // end() to delete it. verifyName stays unset: without a position and a header count there
        // is nothing to follow a rename with, and endTestTrack() goes to the deletion by name.
        case InsertionError::Case::captureTrackNotSelected:
            log(LogLevel::error, message + QStringLiteral(" — capture annulée."));
            state.testTrack = RunState::TestTrack{error->details().text, std::nullopt};
            rememberTestTrack(state.testTrack->name, std::nullopt);
            // What the driver had read before it gave up.
            if (const auto start = tools_.testTrack.start()) {
                state.startTrack = {start->name, start->index, start->headerCount};
                state.existingNames = start->existingNames;
            }
            return;
        // Told apart from the default case by its message alone, which does not claim that no
        // track was changed. No test track is stored in either, so end() deletes nothing.
        case InsertionError::Case::testTrackNotCreated:
            log(LogLevel::error, message + QStringLiteral(" — capture annulée."));
            return;
        default:
            log(LogLevel::error, message + QStringLiteral(" — capture annulée, aucune piste modifiée."));
            return;
        }
    }
    const CaptureTracks& tracks = std::get<CaptureTracks>(*creation);
    state.existingNames = tracks.existingNames;
    state.headerCount = tracks.headerCount;
    tools_.testTrack.setLayout(CaptureTestTrack::Layout{.original = tracks.original,
                                                        .originalIndex = tracks.originalIndex,
                                                        .testIndex = tracks.index,
                                                        .headerCount = tracks.headerCount,
                                                        .reselectionsLeft = 2});
    tools_.testTrack.setValue(tracks.test);
    state.testTrack = RunState::TestTrack{tracks.test, tracks.index};
    // Saved before the first insertion, so that a crash during any capture leaves a name and a
    // position to tell at the next launch.
    rememberTestTrack(tracks.test, tracks.index);
    state.startTrack = {tracks.original, tracks.originalIndex, tracks.originalHeaderCount};
    state.verifyName = tracks.test;
}

// The order carries meaning: plug-in windows are closed before the track is deleted, the track is
// dealt with while the record still holds its names, and the start window comes after the Browser,
// once it is known whether the test track stayed and which track was aimed at.
void LogicCaptureRun::end(LogicCaptureSession& steps, RunState& state, const CaptureTask& task) {
    steps.closePluginWindows();
    bool testTrackLeft = false;
    bool targetIsForeign = false;
    if (state.testTrack)
        endTestTrack(steps, state, testTrackLeft, targetIsForeign);

    CaptureTestTrack& record = tools_.testTrack;
    // Must follow endTestTrack(), which reads the foreign track and the names borne from this
    // record. The setting goes even when the track stayed in the project, because endTestTrack()
    // has then already told the user in the journal.
    record.setValue(std::nullopt);
    record.setForeign(std::nullopt);
    record.setLayout(std::nullopt);
    record.setStart(std::nullopt);
    tools_.queue.invoke([&] { tools_.defaults.remove(testTrackSetting); });

    if (state.browserAtStart != BrowserPanelState::unknown)
        steps.setBrowserOpen(state.browserAtStart == BrowserPanelState::open);
    // The last argument is true only when the test track is gone and the user had not selected
    // another track during the capture.
    if (state.captureStart)
        steps.returnToCaptureStart(*state.captureStart, !testTrackLeft && !targetIsForeign);

    if (const qsizetype count = state.unavailableNames.size(); count > 0) {
        const auto installation = LogicApp::preferredInstallation(tools_.workspace);
        const QString version = installation ? installation->version.value_or(QString()) : QString();
        log(LogLevel::warning,
            Plural::counted(count, QStringLiteral("plugin")) + QLatin1Char(' ') +
                Plural::word(count, QStringLiteral("absent")) + QStringLiteral(" des menus de Logic ") + version +
                QStringLiteral(" (renommés ou retirés ?) : ") + state.unavailableNames.join(QStringLiteral(", ")) +
                QStringLiteral(". Ils ne seront plus proposés à la capture groupée (« Réautoriser » dans la feuille "
                               "de capture, ou automatiquement au changement de version de Logic)."));
    }

    // The service's counts are read on the main thread, in the block that also ends the run, so
    // the summary matches the final figures.
    tools_.queue.invoke([&] {
        VisualCaptureService& service = tools_.service;
        const bool cancelled = task.isCancelled();
        const QString summary = LogicCaptureSummary{.stopReason = state.stopReason,
                                                    .cancelled = cancelled,
                                                    .succeeded = service.succeeded(),
                                                    .failed = service.failed(),
                                                    .reused = state.reusedCount,
                                                    .surroundSkipped = int(state.surroundSkipped.size()),
                                                    .ignored = state.ignoredCount}
                                    .text();
        // The two levels differ on purpose of the test: a stop by the user, with no stopReason, is
        // a warning in the journal but a success toast.
        tools_.journal.log(state.stopReason || cancelled ? LogLevel::warning : LogLevel::success, summary);
        tools_.toasts.show(state.stopReason ? ToastStyle::warning : ToastStyle::success, toastPrefix + summary);
        service.endRun(summary);
    });
}

// Works in two stages: first the test track is deleted or declared left behind, then a track to
// return to is chosen. Both results go back to end() through the two flags, which the caller must
// have set to false, since they are only ever raised here.
void LogicCaptureRun::endTestTrack(LogicCaptureSession& steps, RunState& state, bool& testTrackLeft,
                                   bool& targetIsForeign) {
    CaptureTestTrack& record = tools_.testTrack;
    RunState::TestTrack& track = *state.testTrack;
    // Follows a rename before deleting, because the deletion goes by track.name and this call
    // refreshes it. Once the identity is in doubt nothing is deleted: the wrong track could be one
    // of the user's own.
    if (!state.identityUncertain && state.verifyName && !followTestTrack(steps, state))
        state.identityUncertain = true;
    toast(ToastStyle::running, QStringLiteral("suppression de la piste de test…"));
    if (state.identityUncertain) {
        const QString position = track.position ? QString::number(*track.position + 1) : QStringLiteral("inconnue");
        log(LogLevel::warning, QStringLiteral("La piste de test, créée sous le nom « ") + track.name +
                                   QStringLiteral(" » (position ") + position +
                                   QStringLiteral(" dans la liste des pistes à sa création), n'a pas été supprimée : "
                                                  "elle n'est plus identifiable avec certitude (renommée par Logic ?). "
                                                  "Vérifiez dans Logic et supprimez-la à la main si c'est bien elle."));
        testTrackLeft = true;
    } else if (!steps.deleteTestTrack(track.name).value_or(false)) {
        log(LogLevel::warning, QStringLiteral("La piste de test « ") + track.name +
                                   QStringLiteral(" » est restée dans le projet : supprimez la piste « ") + track.name +
                                   QStringLiteral(" » à la main."));
        testTrackLeft = true;
    }

    std::optional<QString> target;
    QString kind;
    // A track noted as foreign may be the test track under an earlier name, its current one, or
    // one with the same default-name key. Returning to it would aim at a track just deleted, so
    // each of the three matches falls back to the starting track.
    if (const auto foreign = record.foreign(); foreign && !record.isTestTrackName(*foreign) && *foreign != track.name &&
                                               defaultTrackNameKey(*foreign) != defaultTrackNameKey(track.name)) {
        target = foreign;
        kind = QStringLiteral("piste sélectionnée pendant la capture");
        targetIsForeign = true;
    } else {
        if (foreign)
            log(LogLevel::info, QStringLiteral("« ") + *foreign +
                                    QStringLiteral(" » était la piste de test elle-même : retour sur la piste de "
                                                   "départ."));
        if (state.startTrack.name) {
            target = state.startTrack.name;
            kind = QStringLiteral("piste de départ");
        }
    }
    if (!target) {
        log(LogLevel::warning,
            QStringLiteral("Aucun retour sur une piste : la piste de départ n'a pas pu être relevée."));
        return;
    }
    // targetIsForeign may already be true here although nothing is reselected.
    if (testTrackLeft) {
        log(LogLevel::info, kind.left(1).toUpper() + kind.mid(1) + QStringLiteral(" « ") + *target +
                                QStringLiteral(" » non resélectionnée : la piste de test est restée dans le projet."));
        return;
    }
    log(LogLevel::info,
        QStringLiteral("Retour sur la ") + kind + QStringLiteral(" « ") + *target + QStringLiteral(" »…"));
    // For a track selected during the capture only the name is known, so position and header count
    // are passed empty. The starting track has whatever was read at creation, which may lack a
    // value after a failed selection.
    if (targetIsForeign)
        steps.reselectOriginalTrack(*target, std::nullopt, std::nullopt, state.existingNames);
    else
        steps.reselectOriginalTrack(*target, state.startTrack.position, state.startTrack.headerCount,
                                    state.existingNames);
}

// Tries the last verified name and, on success, brings the state, the shared record and, after a
// rename, the setting to the name found. On failure all of them keep their former values, and the
// caller decides what the doubt means.
bool LogicCaptureRun::followTestTrack(LogicCaptureSession& steps, RunState& state) const {
    RunState::TestTrack& track = *state.testTrack;
    // A track to verify was created, so its position and the header count are known.
    const auto identity = steps.followTestTrackRename(*state.verifyName, track.position.value_or(0),
                                                      state.existingNames, state.headerCount.value_or(0));
    // The outer optional is empty when Logic is gone, the inner one when no track could be
    // identified with certainty; both count as not found.
    if (!identity || !*identity)
        return false;
    // Compared before the next assignment overwrites the old name; afterwards the two would always
    // be equal and the setting would keep a name the track no longer bears.
    const bool renamed = (*identity)->name != track.name;
    // The position stays the one at creation, which the driver compares against.
    track.name = (*identity)->name;
    state.verifyName = track.name;
    tools_.testTrack.setValue(track.name);
    if (renamed)
        rememberTestTrack(track.name, track.position);
    return true;
}

// Callable from the worker: the journal is touched only inside the block, and the message may be
// taken by reference because the call waits for it.
void LogicCaptureRun::log(LogLevel level, const QString& message) const {
    tools_.queue.invoke([&] { tools_.journal.log(level, message); });
}

void LogicCaptureRun::toast(ToastStyle style, const QString& message) const {
    tools_.queue.invoke([&] { tools_.toasts.show(style, toastPrefix + message); });
}

} // namespace orvane::logic
