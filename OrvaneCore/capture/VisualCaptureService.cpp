/*
 * Keeps the settings, counters and results of captures, and gives the rest of the service its
 * collaborators. Construction loads the stored delays and marks, then recovers a capture that was
 * cut short. Most setters share one helper that compares, stores and then signals; the running
 * flag also writes the activity record, whose label depends on the mode at that moment. A run
 * works on its own thread and reaches the journal through helpers that go by the main queue, which
 * also decides how the destructor may part with that thread.
 */
#include "OrvaneCore/capture/VisualCaptureService.h"

#include "OrvaneCore/capture/AUHostingServiceMonitor.h"
#include "OrvaneCore/capture/CaptureCancelled.h"
#include "OrvaneCore/capture/CaptureHostWindow.h"
#include "OrvaneCore/capture/CaptureRunSteps.h"
#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/library/PluginVariantStore.h"
#include "OrvaneCore/model/CaptureError.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/NativePluginCatalog.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "family/CaptureActivity.h"
#include "family/French.h"
#include "platform/ComponentRegistry.h"
#include "platform/FileWriteError.h"
#include "platform/ProcessTable.h"
#include "platform/ScreenCapture.h"
#include "platform/SharedInstance.h"
#include "platform/UserDefaults.h"
#include "platform/Worker.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace orvane {

// Collaborators held as references are settled here for good. Those kept as pointers may stay
// null, and the accessors near the end of the file then look up the shared instance at each call.
// Without a permission object, one is built on the given screen, so that the check and the
// photographs use the same platform object.
VisualCaptureService::VisualCaptureService(const Collaborators& collaborators, QObject* parent)
    : QObject(parent), defaults_(collaborators.defaults ? *collaborators.defaults : platform::UserDefaults::standard()),
      journal_(collaborators.journal),
      thumbnails_(collaborators.thumbnails ? *collaborators.thumbnails : ThumbnailStore::shared()),
      favorites_(collaborators.favorites ? *collaborators.favorites : FavoritesStore::shared()),
      variants_(collaborators.variants ? *collaborators.variants : PluginVariantStore::shared()),
      runner_(collaborators.runner), activity_(collaborators.activity),
      prompter_(collaborators.prompter ? *collaborators.prompter : platform::Prompter::shared()),
      permission_(collaborators.permission.value_or(
          collaborators.screen ? ScreenCapturePermission(*collaborators.screen) : ScreenCapturePermission())),
      bundle_(collaborators.bundle ? *collaborators.bundle : platform::MainBundle::shared()),
      paths_(collaborators.paths ? *collaborators.paths : platform::AppPaths::shared()),
      processIdentifier_(collaborators.processIdentifier.value_or(qint32(QCoreApplication::applicationPid()))),
      queue_(collaborators.queue), clock_(collaborators.clock), hosting_(collaborators.hosting),
      registry_(collaborators.registry), screen_(collaborators.screen), hostWindows_(collaborators.hostWindows),
      processes_(collaborators.processes), steps_(collaborators.steps) {
    // A delay stored as an integer counts; any other kind gives the default.
    const auto delay = [this](const QString& key, double fallback) {
        const auto type = defaults_.typeOf(key);
        if (type == platform::UserDefaults::Type::Integer)
            return double(defaults_.integer(key));
        if (type == platform::UserDefaults::Type::Double)
            return defaults_.doubleValue(key);
        return fallback;
    };
    settleDelay_ = delay(settleDelayKey, 2.0);
    dawSettleDelay_ = delay(dawSettleDelayKey, 3.0);
    failedKeys_ = readKeys(failedKeysKey);
    dawFallbackKeys_ = readKeys(dawFallbackKeysKey);
    crashedKeys_ = readKeys(crashedKeysKey);
    // Comes after the three reads because it adds to those marks; a read after it would replace
    // the sets in memory.
    recoverInterruptedCapture();
}

VisualCaptureService::VisualCaptureService(QObject* parent) : VisualCaptureService(Collaborators{}, parent) {}

VisualCaptureService::~VisualCaptureService() {
    // A std::thread destroyed while joinable terminates the program, so past this point the thread
    // must be either joined or detached.
    if (!runThread_.joinable())
        return;
    // The stop is only requested here, and the end flag is then read without waiting. A run that
    // ends a moment later is therefore still detached, while one already marked finished has
    // little left to do and is joined.
    if (task_)
        task_->cancel();
    // A run that has not ended may be waiting for this thread: it is left to the end of the process.
    if (task_ && !task_->isFinished())
        runThread_.detach();
    else
        runThread_.join();
}

VisualCaptureService& VisualCaptureService::shared() {
    return platform::SharedInstance<VisualCaptureService>::get();
}

std::unique_ptr<VisualCaptureService> VisualCaptureService::makeShared() {
    return std::make_unique<VisualCaptureService>();
}

bool VisualCaptureService::ensureScreenRecordingPermission() {
    if (permission_.isGranted() || permission_.request())
        return true;
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Warning;
    request.title = QStringLiteral("Autorisation « Enregistrement de l'écran » requise");
    request.text =
        QStringLiteral("Pour capturer les fenêtres des plugins %1, activez %2 dans Réglages Système › Confidentialité "
                       "et sécurité › Enregistrement de l'écran (« Enregistrement de l'écran et audio du système »)."
                       "\n\nmacOS n'applique cette autorisation qu'après avoir quitté et relancé l'application.")
            .arg(French::de(Orvane::driver()->displayName()), Orvane::appName());
    request.buttons = {QStringLiteral("Ouvrir les Réglages Système"), QStringLiteral("Annuler")};
    // Button 0 is the first of the list above. The method still answers false after the settings
    // were opened, since, as the text tells the user, the grant takes effect only after a
    // relaunch.
    if (prompter_.alert(request).button == 0)
        permission_.openSettings();
    return false;
}

std::optional<QString> VisualCaptureService::blockedLaunchFolderLabel() const {
    QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // Qt gives an empty path when it cannot determine the location; the usual folder name under
    // the home folder is used then.
    if (downloads.isEmpty())
        downloads = paths_.home + QStringLiteral("/Downloads");
    return blockedLaunchFolderLabel(bundle_.bundle.path, paths_.desktop, downloads);
}

std::optional<QString> VisualCaptureService::blockedLaunchFolderLabel(const QString& bundlePath,
                                                                      const QString& desktopFolder,
                                                                      const QString& downloadsFolder) {
    // Resolves links, so a bundle reached through a link is judged by where it really lies. A path
    // that does not exist gives an empty string, and no label.
    const QString bundle = QFileInfo(bundlePath).canonicalFilePath();
    if (bundle.isEmpty())
        return std::nullopt;
    const std::pair<QString, QString> folders[] = {{desktopFolder, QStringLiteral("Bureau")},
                                                   {downloadsFolder, QStringLiteral("Téléchargements")}};
    for (const auto& [folder, label] : folders) {
        // A missing folder resolves to an empty string. Without the isEmpty test the prefix would
        // then be a lone slash, which every absolute bundle path starts with, and the label would
        // be wrong.
        const QString resolved = QFileInfo(folder).canonicalFilePath();
        // A plain, case-sensitive prefix test on whole folder names.
        if (!resolved.isEmpty() && bundle.startsWith(resolved + QLatin1Char('/')))
            return label;
    }
    return std::nullopt;
}

// Rethrows the stored error so that the catch clauses can choose the text by type. The pointer
// must not be null, which rethrow_exception requires.
QString VisualCaptureService::errorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const CaptureError& captureError) {
        return captureError.description();
    } catch (const platform::FileWriteError& writeError) {
        return writeError.description();
    } catch (...) {
        return platform::Worker::describe(std::current_exception());
    }
}

// Sorts the error by rethrowing it, after a null check since no error means nothing to retry. An
// error of a type not named here counts as worth another try.
bool VisualCaptureService::isRetryableFailure(std::exception_ptr error) {
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const CaptureCancelled&) {
        return false;
    } catch (const CaptureError& captureError) {
        return captureError.kind() != CaptureError::Case::invalidComponent &&
               captureError.kind() != CaptureError::Case::permissionDenied;
    } catch (...) {
        return true;
    }
}

// Any scope but favorites gives the second text, so a new scope needs its own case here and in
// title().
QString VisualCaptureService::rawValue(Scope scope) {
    return scope == Scope::favorites ? QStringLiteral("favorites") : QStringLiteral("missing");
}

std::optional<VisualCaptureService::Scope> VisualCaptureService::scopeFromRawValue(const QString& raw) {
    // Compares against rawValue() so that the texts are written in one place. A scope left out of
    // this list could not be read back from its text.
    for (Scope scope : {Scope::favorites, Scope::missing})
        if (rawValue(scope) == raw)
            return scope;
    return std::nullopt;
}

QString VisualCaptureService::title(Scope scope) {
    return scope == Scope::favorites ? QStringLiteral("Favoris uniquement")
                                     : QStringLiteral("Tous les plugins sans image");
}

template <typename T>
void VisualCaptureService::assign(T& field, const T& value, void (VisualCaptureService::*changed)()) {
    if (field == value)
        return;
    // Stored before the signal goes out, so a slot that calls the getter sees the new value.
    field = value;
    emit(this->*changed)();
}

void VisualCaptureService::setScope(Scope scope) {
    assign(scope_, scope, &VisualCaptureService::scopeChanged);
}

void VisualCaptureService::setIncludeExisting(bool include) {
    assign(includeExisting_, include, &VisualCaptureService::includeExistingChanged);
}

void VisualCaptureService::setSkipPreviousFailures(bool skip) {
    assign(skipPreviousFailures_, skip, &VisualCaptureService::skipPreviousFailuresChanged);
}

void VisualCaptureService::setSettleDelay(double seconds) {
    assign(settleDelay_, seconds, &VisualCaptureService::settleDelayChanged);
    // The signal has already gone out by now, so a slot that reads the stored preference instead
    // of the getter still finds the old value.
    defaults_.set(settleDelayKey, seconds);
}

void VisualCaptureService::setDawSettleDelay(double seconds) {
    assign(dawSettleDelay_, seconds, &VisualCaptureService::dawSettleDelayChanged);
    defaults_.set(dawSettleDelayKey, seconds);
}

void VisualCaptureService::setMode(Mode mode) {
    assign(mode_, mode, &VisualCaptureService::modeChanged);
}

void VisualCaptureService::setRunning(bool running) {
    // An unchanged flag stops here, so starting twice neither signals again nor rewrites the
    // record with a newer label.
    if (isRunning_ == running)
        return;
    isRunning_ = running;
    emit isRunningChanged();
    // The label is taken now, so starters set the mode first.
    const QString identifier = bundle_.bundle.bundleIdentifier();
    // Without a bundle identifier no record is written, but the flag and its signal have already
    // changed.
    if (identifier.isEmpty())
        return;
    if (!activity_) {
        // The unique_ptr owns the object, while the plain pointer serves both this case and a
        // collaborator that was passed in.
        ownedActivity_ = std::make_unique<family::CaptureActivity>();
        activity_ = ownedActivity_.get();
    }
    // A stop is written too, with false and no label.
    activity_->write(running, running ? std::optional(activityLabel()) : std::nullopt, identifier, processIdentifier_);
}

// The four counters share one signal, so changing several in turn can emit it several times, and a
// slot may see some already updated and others not yet.
void VisualCaptureService::setTotal(int total) {
    assign(total_, total, &VisualCaptureService::countersChanged);
}

void VisualCaptureService::setProcessed(int processed) {
    assign(processed_, processed, &VisualCaptureService::countersChanged);
}

void VisualCaptureService::setSucceeded(int succeeded) {
    assign(succeeded_, succeeded, &VisualCaptureService::countersChanged);
}

void VisualCaptureService::setFailed(int failed) {
    assign(failed_, failed, &VisualCaptureService::countersChanged);
}

void VisualCaptureService::setCurrentName(const std::optional<QString>& name) {
    assign(currentName_, name, &VisualCaptureService::currentNameChanged);
}

void VisualCaptureService::setLastMessage(const std::optional<QString>& message) {
    assign(lastMessage_, message, &VisualCaptureService::lastMessageChanged);
}

double VisualCaptureService::progress() const {
    // 3 of 12 gives 0.25. The test for 0 avoids 0.0 / 0.0, which would be NaN. The result is not
    // limited to 1, so it relies on processed staying within total.
    return total_ == 0 ? 0.0 : double(processed_) / double(total_);
}

QString VisualCaptureService::progressText() const {
    if (mode_ == Mode::daw)
        return QStringLiteral("Capture %1 : %2 / %3")
            .arg(Orvane::driver()->displayName(), QString::number(processed_), QString::number(total_));
    return QStringLiteral("Visuels %1/%2").arg(QString::number(processed_), QString::number(total_));
}

QString VisualCaptureService::activityLabel() const {
    if (mode_ == Mode::daw)
        return QStringLiteral("capture via %1").arg(Orvane::driver()->displayName());
    return QStringLiteral("capture hors processus");
}

void VisualCaptureService::appendResult(const QString& name, bool succeeded, const QString& message) {
    results_.append(ItemResult{.id = QUuid::createUuid(), .name = name, .succeeded = succeeded, .message = message});
    emit resultsChanged();
    // With 200 rows held, a new one makes 201 during the first signal; the trim then removes 201 -
    // 200 = 1 from the front and signals again.
    if (results_.size() > maxResults) {
        results_.remove(0, results_.size() - maxResults);
        emit resultsChanged();
    }
    // The progress text is read at this moment, so counters must be updated before the row is
    // added if the toast is to include it. Passing the three texts in one arg call also keeps a
    // percent sequence in a plug-in's name from being replaced by the next text.
    journal().showToast(succeeded ? ToastStyle::success : ToastStyle::error,
                        QStringLiteral("%1 — %2 : %3").arg(progressText(), name, message));
}

platform::MainQueue& VisualCaptureService::queue() const {
    return queue_ ? *queue_ : platform::MainQueue::shared();
}

platform::Clock& VisualCaptureService::clock() const {
    return clock_ ? *clock_ : platform::Clock::shared();
}

// Builds a new host at each call from the hosting and clock in force, and nothing is kept in the
// service.
AUHost VisualCaptureService::host() const {
    return AUHost(hosting_ ? *hosting_ : platform::AudioUnitHosting::shared(), clock());
}

AUHostingServiceMonitor VisualCaptureService::monitor() const {
    return AUHostingServiceMonitor(processes_ ? *processes_ : platform::ProcessTable::shared());
}

platform::ComponentRegistry& VisualCaptureService::registry() const {
    return registry_ ? *registry_ : platform::ComponentRegistry::shared();
}

platform::ScreenCapture& VisualCaptureService::screen() const {
    return screen_ ? *screen_ : platform::ScreenCapture::shared();
}

CaptureHostWindow& VisualCaptureService::hostWindows() const {
    return hostWindows_ ? *hostWindows_ : CaptureHostWindow::shared();
}

void VisualCaptureService::logFromRun(LogLevel level, const QString& message) {
    // The lambda refers to the caller's arguments, so it relies on invoke returning only after it
    // has run. The run's thread thus waits for the main thread here, and a destructor that joined
    // an unfinished run from the main thread could leave both waiting for each other.
    queue().invoke([&] { journal().log(level, message); });
}

void VisualCaptureService::toastFromRun(ToastStyle style, const QString& message) {
    // Waits in the same way, so a run's toasts and journal lines appear in the order in which it
    // made them.
    queue().invoke([&] { journal().showToast(style, message); });
}

InsertionCenter& VisualCaptureService::journal() const {
    return journal_ ? *journal_ : InsertionCenter::shared();
}

} // namespace orvane
