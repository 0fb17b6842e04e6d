// The insertion of one plug-in and the sessions the centre lends: checks, activation of the DAW,
// the session on a worker thread, and the outcome in the journal, the status and a toast.

#include "OrvaneCore/insertion/AccessibilityPermission.h"
#include "OrvaneCore/insertion/DAWWarningCenter.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/insertion/InsertionFailure.h"
#include "OrvaneCore/library/PluginTypeOverrideStore.h"
#include "OrvaneCore/library/PluginVariantStore.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/NativePluginCatalog.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/services/ToastController.h"
#include "family/French.h"
#include "platform/MainThread.h"
#include "platform/Worker.h"

#include <QPointer>

namespace orvane {

namespace {

// The types that go on a channel strip.
bool isInsertable(PluginType type) {
    switch (type) {
    case PluginType::instrument:
    case PluginType::effect:
    case PluginType::musicEffect:
    case PluginType::midiProcessor:
    case PluginType::generator:
        return true;
    // Unknown types land here too. perform lets a VST of unknown type through by a separate test.
    default:
        return false;
    }
}

// What the start line says of where the plug-in comes from, in an edition whose DAW lists
// plug-ins of its own: the format, or for one of the DAW's devices its category.
QString startLineOrigin(const AudioPlugin& plugin, const DAWDriver& driver) {
    // With no plug-in source of its own, the edition adds nothing, and the start line ends after
    // the type.
    if (!driver.pluginSource())
        return {};
    if (!plugin.isNativeDAWPlugin)
        return QStringLiteral(", ") + plugin.format.label();
    // The stored category is an identifier; the catalogue turns it into a title by comparing it
    // with its optional categories.
    if (const auto catalog = driver.nativeCatalog(); catalog && plugin.nativeCategory) {
        for (const NativeOptionalCategory& category : catalog->optionalCategories())
            if (category.id == *plugin.nativeCategory)
                return QStringLiteral(", ") + category.title;
    }
    // Used for a device with no category, with no catalogue to look in, or with an identifier the
    // catalogue does not list.
    return QStringLiteral(", natif ") + French::de(driver.shortName());
}

} // namespace

// True means that a toast has already told the user, so the caller just returns. Neither the
// status nor the journal is touched, because they may belong to the work in progress.
bool InsertionCenter::refusesToStart(const QString& busyText) {
    if (isBusy()) {
        showToast(ToastStyle::warning, busyText);
        return true;
    }
    if (dawCaptureRunning_) {
        showToast(ToastStyle::warning, QStringLiteral("Une capture est en cours dans %1 : insertion impossible.")
                                           .arg(Orvane::driver()->displayName()));
        return true;
    }
    return false;
}

void InsertionCenter::insert(const AudioPlugin& plugin, std::optional<InsertionSlot> forcedSlot) {
    Q_ASSERT(platform::MainThread::isCurrent());
    if (refusesToStart(busyMessage))
        return;
    // Recorded before the type is settled, so it counts even if the user then dismisses the type
    // question.
    variants_.recordLastUsed(plugin);

    AudioPlugin settled = plugin;
    // The stored answer replaces whatever override the caller's copy carried.
    settled.typeOverride = typeOverrides_.override(plugin);
    // Only an unknown type that is not a VST leads to the question; a VST of unknown type goes
    // straight to the session.
    if (settled.effectiveType() != PluginType::unknown || settled.isVSTOfUnknownType()) {
        perform(settled, false, forcedSlot);
        return;
    }
    // The question is modal: it comes after the event that asked for the insertion.
    queue_.post([this, settled] { askTypeAndInsert(settled); });
}

// Asks even when the type is already known, which lets the user change an earlier answer.
void InsertionCenter::defineTypeAndInsert(const AudioPlugin& plugin) {
    Q_ASSERT(platform::MainThread::isCurrent());
    if (refusesToStart(busyMessage))
        return;
    queue_.post([this, plugin] { askTypeAndInsert(plugin); });
}

void InsertionCenter::askTypeAndInsert(const AudioPlugin& plugin) {
    const std::optional<PluginType> answer = typeOverrides_.askType(plugin);
    // Dismissing the question abandons the insertion without a journal line or a toast.
    if (!answer)
        return;
    log(LogLevel::info, QStringLiteral("Type de %1 défini sur %2 (mémorisé).")
                            .arg(French::quoted(plugin.name), French::quoted(answer->label())));
    AudioPlugin answered = plugin;
    answered.typeOverride = answer;
    // Going back through insert repeats the busy test, as other work may have begun while the
    // question was open. insert also reads the override from the store again, so it relies on
    // askType having kept the answer there.
    insert(answered);
}

void InsertionCenter::showToast(ToastStyle style, const QString& message) {
    (toasts_ ? *toasts_ : ToastController::shared()).show(style, message);
}

// Carries out one attempt, from the checks to the start of the session. It does not test whether
// the centre is busy: insert has done so, and finishInsertion calls it for a second attempt while
// the centre still is.
void InsertionCenter::perform(const AudioPlugin& plugin, bool loadStereoPlaceholder,
                              std::optional<InsertionSlot> forcedSlot) {
    const std::shared_ptr<DAWDriver> driver = Orvane::driver();
    const PluginType type = plugin.effectiveType();
    const QString label = type.label();

    log(LogLevel::info,
        QStringLiteral("──── Insertion de %1 (%2, %3%4)")
            .arg(French::quoted(plugin.name), plugin.manufacturer, label, startLineOrigin(plugin, *driver)));

    // These two refusals come before prepareDAW, so an impossible type is reported without needing
    // the permission or a running DAW.
    if (!isInsertable(type) && !plugin.isVSTOfUnknownType()) {
        reportFailure(QStringLiteral("Le type %1 ne peut pas être inséré sur une tranche.").arg(French::quoted(label)));
        return;
    }
    if (!driver->canInsert(plugin)) {
        reportFailure(driver->unsupportedTypeMessage(plugin.name, type));
        return;
    }
    const std::shared_ptr<platform::RunningApplication> app = prepareDAW();
    if (!app)
        return;

    const QString text = QStringLiteral("Insertion de %1…").arg(French::quoted(plugin.name));
    setStatus(Status::running(text));
    showToast(ToastStyle::running, text);
    handActivation(*app);

    // Built with no explicit type, unlike a chain's requests, which are forced to the effect type.
    InsertionRequest request(plugin);
    request.loadStereoPlaceholder = loadStereoPlaceholder;
    request.forcedSlot = forcedSlot;
    runSession(
        app,
        [request](DAWSession& session) {
            session.logEnvironment();
            return session.insert(request);
        },
        [this, plugin, loadStereoPlaceholder, forcedSlot](const SessionOutcome& outcome) {
            finishInsertion(outcome, plugin, loadStereoPlaceholder, forcedSlot);
        });
}

// Returns the running DAW, or null after reporting the first obstacle met: permission, then DAW
// not running, then a warning that prevents insertion. Callers must not report a null again.
std::shared_ptr<platform::RunningApplication> InsertionCenter::prepareDAW() {
    Q_ASSERT(platform::MainThread::isCurrent());
    const std::shared_ptr<DAWDriver> driver = Orvane::driver();
    // Refreshed first, so that a permission granted or withdrawn since the last look is taken into
    // account.
    permission_.refresh();
    if (!permission_.isTrusted() && driver->requiresAccessibility()) {
        reportFailure(QStringLiteral("Autorisation %1 requise. Ouverture des Réglages Système…")
                          .arg(French::quoted(permission_.settingName())));
        permission_.openSettings();
        return nullptr;
    }
    std::shared_ptr<platform::RunningApplication> app = driver->runningApplication();
    if (!app) {
        reportFailure(driver->notRunningMessage());
        return nullptr;
    }
    // Looked up last, once the DAW is known to be running.
    if (const std::optional<DAWWarning> warning = warnings_.warningForInsertion()) {
        reportFailure(warning->insertionMessage);
        return nullptr;
    }
    return app;
}

// Only asks for the activation and returns at once; the wait for it takes place on the worker, in
// runSession.
void InsertionCenter::handActivation(platform::RunningApplication& app) {
    app.activate();
}

// Waits on a worker for the DAW to become active, makes a session there, runs the body in it, then
// passes the outcome to done. An exception on the worker becomes a failed outcome, so done has one
// kind of result to handle.
void InsertionCenter::runSession(std::shared_ptr<platform::RunningApplication> app, SessionBody body,
                                 std::function<void(SessionOutcome)> done) {
    Q_ASSERT(platform::MainThread::isCurrent());
    // Read before app is moved into the worker's closure below.
    const qint64 processIdentifier = app->processIdentifier();
    std::shared_ptr<DAWDriver> driver = Orvane::driver();
    platform::Worker::runLong(
        this,
        [app = std::move(app), driver, processIdentifier, body = std::move(body), log = sessionLog(),
         &clock = clock_]() {
            // On the monotonic clock: a change of the wall clock must not stretch or skip the wait.
            const platform::Clock::TimePoint deadline = clock.now() + activationWait;
            // The wait has a limit but is not a condition: if the DAW is still not active at the
            // deadline, the session starts all the same. A DAW already in front costs no sleep.
            if (!app->isActive()) {
                while (clock.now() < deadline) {
                    clock.sleep(activationPoll);
                    if (app->isActive())
                        break;
                }
            }
            // Made, used and destroyed on the worker; the body must not keep a reference to it
            // after returning.
            const std::unique_ptr<DAWSession> session = driver->makeSession(processIdentifier, log);
            return SessionOutcome::success(body(*session));
        },
        [driver, done = std::move(done)](platform::WorkOutcome<SessionOutcome> outcome) {
            // The driver takes part in translating the exception, which is why this callback holds
            // on to it.
            done(outcome.isSuccess() ? std::move(outcome.value())
                                     : SessionOutcome::failure(InsertionFailure::from(outcome.error(), *driver).error));
        },
        queue_);
}

// Gives sessions a journal they can call from the worker: the message is posted to the queue and
// written from there. The guarded pointer is tested at that moment, so messages that outlive the
// centre are dropped.
DAWSession::Log InsertionCenter::sessionLog() {
    return [self = QPointer(this), &queue = queue_](LogLevel level, const QString& message) {
        queue.post([self, level, message] {
            if (self)
                self->log(level, message);
        });
    };
}

// Sorts the outcome of one attempt: success, Mono track, cancellation or failure. The plug-in,
// slot and placeholder flag travel with it so that a second attempt can repeat the first.
void InsertionCenter::finishInsertion(const SessionOutcome& outcome, const AudioPlugin& plugin,
                                      bool loadStereoPlaceholder, std::optional<InsertionSlot> forcedSlot) {
    if (outcome.isSuccess()) {
        reportSuccess(outcome.text());
        return;
    }
    const DAWInsertionError& error = *outcome.error();
    const std::shared_ptr<DAWDriver> driver = Orvane::driver();

    // An empty name still means a Mono refusal; the journal line then falls back on the requested
    // plug-in's name. On the second attempt the flag is set, so the same refusal goes on to the
    // tests below instead of asking again.
    if (const std::optional<QString> monoPlugin = error.monoTrackPluginName(); monoPlugin && !loadStereoPlaceholder) {
        log(LogLevel::warning,
            QStringLiteral("Aucun instrument chargé : piste en Mono, %1 masqué par %2.")
                .arg(French::quoted(monoPlugin->isEmpty() ? plugin.name : *monoPlugin), driver->shortName()));
        // The centre stays busy through the question and the second attempt, so that nothing
        // else reaches the DAW in between.
        if (driver->confirmStereoPlaceholder()) {
            // Calls perform rather than insert, which would refuse because the centre is busy.
            perform(plugin, true, forcedSlot);
            return;
        }
        reportCancellation(QStringLiteral(
            "Insertion annulée à votre demande : chargez un instrument stéréo sur la piste puis réessayez."));
        return;
    }
    // Tested before the failure path, so that the user's own cancellation does not show as an
    // error.
    if (error.isCancelledByUser()) {
        reportCancellation(error.message());
        return;
    }
    // Logged before the error, so the journal shows what the menu offered just above the failure.
    logMenuItems(error);
    reportFailure(error.message());
    if (error.suggestsInterfaceAnalysis())
        log(LogLevel::info, QStringLiteral("Astuce : menu 🧩 › %1 pour analyser l'interface.")
                                .arg(French::quoted(driver->diagnosticMenuTitle())));
}

void InsertionCenter::reportSuccess(const QString& message) {
    log(LogLevel::success, message);
    setStatus(Status::success(message));
    showToast(ToastStyle::success, message);
}

void InsertionCenter::reportFailure(const QString& message) {
    log(LogLevel::error, message);
    setStatus(Status::failure(message));
    showToast(ToastStyle::error, message);
}

// Puts the status back to idle rather than failure; the toast still says why nothing was inserted.
void InsertionCenter::reportCancellation(const QString& message) {
    log(LogLevel::info, message);
    setStatus(Status::idle());
    showToast(ToastStyle::warning, message);
}

void InsertionCenter::logMenuItems(const DAWInsertionError& error) {
    const QStringList items = error.menuItems();
    // Errors without menu items add no empty line to the journal.
    if (!items.isEmpty())
        log(LogLevel::info, QStringLiteral("Éléments du menu : %1").arg(items.join(QStringLiteral(" · "))));
}

// A bare insertion for a capture: it skips refusesToStart, which would refuse during a capture,
// and prepareDAW with its messages. Status and toasts are left to the caller, who receives the
// outcome as it is.
void InsertionCenter::insertForCapture(const InsertionRequest& request,
                                       std::function<void(std::optional<SessionOutcome>)> done) {
    Q_ASSERT(platform::MainThread::isCurrent());
    std::shared_ptr<platform::RunningApplication> app = Orvane::driver()->runningApplication();
    if (!app) {
        // An empty value means that the DAW is not running, as opposed to a session that failed.
        // In this case done is called before the method returns.
        done(std::nullopt);
        return;
    }
    handActivation(*app);
    runSession(
        std::move(app), [request](DAWSession& session) { return session.insert(request); },
        [done = std::move(done)](SessionOutcome outcome) { done(std::move(outcome)); });
}

// The driver is fixed when the maker is created, so sessions made later with it use that same
// driver.
DAWSession::Maker<DAWSession> InsertionCenter::currentSessions() {
    return [driver = Orvane::driver()](qint64 processIdentifier, DAWSession::Log log) {
        return driver->makeSession(processIdentifier, std::move(log));
    };
}

// Runs work on a worker with the DAW's process identifier and a journal it can call from there.
// Unlike runSession, it neither waits for the DAW to be active nor makes a session itself.
void InsertionCenter::lendSession(std::function<void(qint64, DAWSession::Log)> work, std::function<void()> done) {
    Q_ASSERT(platform::MainThread::isCurrent());
    std::shared_ptr<DAWDriver> driver = Orvane::driver();
    const std::shared_ptr<platform::RunningApplication> app = driver->runningApplication();
    if (!app) {
        // Nothing is reported here: done cannot tell a DAW that is not running from work that has
        // finished.
        done();
        return;
    }
    platform::Worker::runLong(
        this,
        [processIdentifier = app->processIdentifier(), work = std::move(work), log = sessionLog()] {
            work(processIdentifier, log);
        },
        [this, driver, done = std::move(done)](platform::WorkOutcome<void> outcome) {
            // An exception from work ends in the journal only; done is called after it as after a
            // success, so the caller can release what it holds.
            if (!outcome.isSuccess())
                log(LogLevel::error, InsertionFailure::from(outcome.error(), *driver).error->message());
            done();
        },
        queue_);
}

} // namespace orvane
