// Chains and strip clean-ups: a chain's items inserted one after another, each in its own
// session, with progress, a pause between items, a stop after the current item and one summary;
// a clean-up of the selected track in one session.

#include "OrvaneCore/favorites/PluginChain.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/model/Plural.h"
#include "family/French.h"
#include "platform/MainThread.h"
#include "platform/Worker.h"

#include <QStringList>

namespace orvane {

// What a running chain keeps between its asynchronous steps.
struct InsertionCenter::ChainRun {
    QString name{};
    QList<InsertionRequest> requests{}; // one per item, in item order
    // Not owned: insertChain stores the address of its argument, and later steps read through it,
    // so the library must outlive the run.
    const PluginLibrary* library = nullptr;
    std::shared_ptr<platform::RunningApplication> app{};
    qsizetype next = 0; // the item under way, or the one to insert next
    // Between two items, inserted plus the size of skipped equals next. An item that stops the
    // chain counts in neither.
    int inserted = 0;
    QStringList skipped{};
    // Empty while the chain runs normally. Once set, endChain reports a failure, whatever has been
    // inserted.
    std::optional<QString> stopReason{};
};

void InsertionCenter::insertChain(const PluginChain& chain, const PluginLibrary& library) {
    Q_ASSERT(platform::MainThread::isCurrent());
    if (refusesToStart(busyMessage))
        return;
    if (chain.items.isEmpty()) {
        showToast(ToastStyle::warning, QStringLiteral("La chaîne %1 est vide.").arg(French::quoted(chain.name)));
        return;
    }
    log(LogLevel::info,
        QStringLiteral("════ Chaîne %1 : %2")
            .arg(French::quoted(chain.name), Plural::counted(chain.items.size(), QStringLiteral("effet"))));
    // A null result has already been reported by prepareDAW, so returning is enough.
    std::shared_ptr<platform::RunningApplication> app = prepareDAW();
    if (!app)
        return;

    // Shared because the callbacks hold the run between sessions, long after this method has
    // returned.
    auto run = std::make_shared<ChainRun>(ChainRun{.name = chain.name, .library = &library, .app = std::move(app)});
    run->requests.reserve(chain.items.size());
    // Every item goes in as an effect, whatever the plug-in's own type.
    for (const PluginChain::Item& item : chain.items) {
        // A plug-in missing from the library still gets a request, built from the name and
        // manufacturer kept in the chain, so that the session can try it.
        if (const std::optional<AudioPlugin> plugin = library.plugin(item.componentKey))
            run->requests.append(InsertionRequest(*plugin, PluginType::effect));
        else
            run->requests.append(InsertionRequest(item.name, item.manufacturer, PluginType::effect, item.componentKey));
    }
    // Clears a stop left over from an earlier chain, which would otherwise end this one before its
    // first item.
    chainCancelled_ = false;
    setStatus(Status::running(QStringLiteral("Chaîne %1…").arg(French::quoted(chain.name))));
    runChain(std::move(run));
}

void InsertionCenter::runChain(std::shared_ptr<ChainRun> run) {
    // The environment is logged once for the whole chain; what it gives is of no consequence.
    withDAWSession(
        [](DAWSession& session) {
            // An exception here is swallowed because this is only journal information; the items
            // are inserted even if it cannot be read.
            try {
                session.logEnvironment();
            } catch (...) {
            }
        },
        [this, run = std::move(run)](std::optional<std::monostate>) { insertChainItems(run); });
}

// Moves through the items until one needs a session, starts that session and returns;
// finishChainItem comes back here after the pause. With three items of which the second is refused
// by the driver, the first call starts item 0, and the second call skips item 1 and starts item 2
// in the same loop.
void InsertionCenter::insertChainItems(std::shared_ptr<ChainRun> run) {
    const std::shared_ptr<DAWDriver> driver = Orvane::driver();
    const auto total = int(run->requests.size());
    while (run->next < total) {
        // Tested before an item starts and never during one, so a stop cannot cut a session short.
        if (chainCancelled_) {
            run->stopReason = QStringLiteral("interrompue");
            break;
        }
        const InsertionRequest& request = run->requests[run->next];
        // next counts from 0 and the display from 1: with next at 0 in a chain of 4, the progress
        // carries 1 and 4.
        const ChainProgress progress{run->name, int(run->next) + 1, total, request.pluginName};
        setChainProgress(progress);
        showToast(ToastStyle::running, QStringLiteral("%1 — %2").arg(French::quoted(run->name), progress.text()));
        log(LogLevel::info, QStringLiteral("──── %1").arg(progress.text()));

        // Looked up again: the library may have changed since the chain started.
        if (const std::optional<AudioPlugin> plugin = run->library->plugin(request.componentKey)) {
            // These two checks need the library's description of the plug-in. An item the library
            // does not know goes past them to the session, which gives the verdict.
            if (!driver->canInsert(*plugin)) {
                log(LogLevel::error, driver->unsupportedTypeMessage(plugin->name, plugin->effectiveType()));
                run->skipped.append(request.pluginName);
                ++run->next;
                continue;
            }
            // A separate test from canInsert: the plug-in may be insertable alone and still be
            // refused in a chain. It is logged as a warning, and the chain moves on without a
            // pause.
            if (!driver->acceptsInEffectChain(*plugin)) {
                log(LogLevel::warning, QStringLiteral("%1 (%2) ignoré : %3 ne l'accepte pas dans une chaîne d'effets.")
                                           .arg(French::quoted(plugin->name), plugin->effectiveType().label().toLower(),
                                                driver->shortName()));
                run->skipped.append(request.pluginName);
                ++run->next;
                continue;
            }
        }
        // request refers into the run's own list. Moving the pointer leaves that list in place,
        // and insertChainItem copies the request into the session body.
        insertChainItem(std::move(run), request, false);
        return;
    }
    // Reached after a stop, or when the last items were all refused without a session.
    endChain(*run);
}

// The request is passed apart from the run because a second attempt uses a modified copy, not the
// one stored in the list.
void InsertionCenter::insertChainItem(std::shared_ptr<ChainRun> run, const InsertionRequest& request,
                                      bool placeholderAttempt) {
    handActivation(*run->app);
    // Copied first: the call below also moves run into a callback, and the order in which
    // arguments are evaluated is not fixed.
    const std::shared_ptr<platform::RunningApplication> app = run->app;
    runSession(
        app, [request](DAWSession& session) { return session.insert(request); },
        [this, run = std::move(run), placeholderAttempt](const SessionOutcome& outcome) {
            finishChainItem(run, outcome, placeholderAttempt);
        });
}

// Settles one item: it is counted, tried again with a stereo placeholder, skipped, or made the end
// of the chain. next still points at the item throughout, including after a second attempt.
void InsertionCenter::finishChainItem(std::shared_ptr<ChainRun> run, const SessionOutcome& outcome,
                                      bool placeholderAttempt) {
    const InsertionRequest& request = run->requests[run->next];
    if (outcome.isSuccess()) {
        log(LogLevel::success, outcome.text());
        ++run->inserted;
    } else {
        const DAWInsertionError& error = *outcome.error();
        // One question per item: a second Mono refusal is an ordinary failure.
        if (!placeholderAttempt && error.monoTrackPluginName()) {
            // Declining ends the whole chain, not just this item, which is then neither inserted
            // nor skipped.
            if (!Orvane::driver()->confirmStereoPlaceholder()) {
                run->stopReason = QStringLiteral("annulée (piste en Mono sans instrument)");
                endChain(*run);
                return;
            }
            InsertionRequest withPlaceholder = request;
            withPlaceholder.loadStereoPlaceholder = true;
            insertChainItem(std::move(run), withPlaceholder, true);
            return;
        }
        log(LogLevel::error, QStringLiteral("%1 : %2").arg(French::quoted(request.pluginName), error.message()));
        // A failure tied to the plug-in costs only that item. Any other failure ends the chain,
        // and its message becomes the stop reason.
        if (!error.isPluginSpecific()) {
            run->stopReason = QStringLiteral("arrêtée : %1").arg(error.message());
            endChain(*run);
            return;
        }
        run->skipped.append(request.pluginName);
    }

    ++run->next;
    // Tested here so that no pause follows the last item.
    if (run->next == run->requests.size()) {
        endChain(*run);
        return;
    }
    // A stop asked meanwhile lets the pause run out; the next item then sees it.
    platform::Worker::runLong(
        this, [&clock = clock_] { clock.sleep(chainPause); },
        [this, run = std::move(run)](platform::WorkOutcome<void>) { insertChainItems(run); }, queue_);
}

// Closes the run with one summary. The fraction sets the inserted items against the whole chain,
// while the plurals follow the inserted count: 3 inserted out of 5 gives 3/5.
void InsertionCenter::endChain(const ChainRun& run) {
    setChainProgress(std::nullopt);
    const QString chain = French::quoted(run.name);
    const QString count = QStringLiteral("%1/%2 %3")
                              .arg(QString::number(run.inserted), QString::number(run.requests.size()),
                                   Plural::word(run.inserted, QStringLiteral("effet")));
    const QString participle = Plural::word(run.inserted, QStringLiteral("inséré"));

    // A stop takes precedence over skipped items, whose names then appear only in the journal
    // lines written earlier.
    if (run.stopReason) {
        reportFailure(QStringLiteral("Chaîne %1 %2 — %3 %4.").arg(chain, *run.stopReason, count, participle));
        return;
    }
    if (run.skipped.isEmpty()) {
        reportSuccess(QStringLiteral("Chaîne %1 insérée : %2.").arg(chain, count));
        return;
    }
    const QString message =
        QStringLiteral("Chaîne %1 : %2 %3, %4 : %5.")
            .arg(chain, count, participle, Plural::word(run.skipped.size(), QStringLiteral("ignoré")),
                 run.skipped.join(QStringLiteral(", ")));
    log(LogLevel::warning, message);
    // The chain did reach its end, so the status is a success even with items missing; the journal
    // and the toast carry the warning.
    setStatus(Status::success(message));
    showToast(ToastStyle::warning, message);
}

void InsertionCenter::stopChain() {
    Q_ASSERT(platform::MainThread::isCurrent());
    // Progress is set from the first item until endChain, so outside that span there is nothing to
    // stop.
    if (!chainProgress_)
        return;
    // Only a flag, read by insertChainItems before the next item. If the last item is under way,
    // it is not read again and the chain ends with its ordinary summary.
    chainCancelled_ = true;
    log(LogLevel::warning, QString::fromUtf8("Arrêt de la chaîne demandé : fin après l'effet en cours."));
}

void InsertionCenter::cleanStrip(StripCleanup cleanup) {
    Q_ASSERT(platform::MainThread::isCurrent());
    if (refusesToStart(actionBusyMessage))
        return;
    const QString title = cleanup.title();
    log(LogLevel::info, QStringLiteral("──── %1").arg(title));
    const std::shared_ptr<platform::RunningApplication> app = prepareDAW();
    if (!app)
        return;

    const QString text = QStringLiteral("%1…").arg(title);
    setStatus(Status::running(text));
    showToast(ToastStyle::running, text);
    handActivation(*app);
    runSession(
        app,
        [cleanup](DAWSession& session) {
            // Shares the session with the clean-up, so an exception here fails the whole
            // operation, unlike in runChain.
            session.logEnvironment();
            return session.clear(cleanup);
        },
        [this](const SessionOutcome& outcome) { cleanStripOutcome(outcome); });
}

// A cancellation by the user is kept apart from a failure: the status returns to idle and no menu
// items are logged.
void InsertionCenter::cleanStripOutcome(const SessionOutcome& outcome) {
    if (outcome.isSuccess()) {
        reportSuccess(outcome.text());
        return;
    }
    const DAWInsertionError& error = *outcome.error();
    if (error.isCancelledByUser()) {
        reportCancellation(error.message());
        return;
    }
    logMenuItems(error);
    reportFailure(error.message());
}

void InsertionCenter::setChainProgress(const std::optional<ChainProgress>& progress) {
    Q_ASSERT(platform::MainThread::isCurrent());
    // Without this test, listeners would be notified even when nothing had changed.
    if (chainProgress_ == progress)
        return;
    chainProgress_ = progress;
    emit chainProgressChanged();
}

} // namespace orvane
