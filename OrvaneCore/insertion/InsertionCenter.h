#pragma once
// The single place through which the program acts on the DAW, and its journal: the status of the
// operation under way or of the last one, and the bounded, in-memory list of what the program
// did. One shared instance on the main thread; every window, menu, panel and hot key reaches it.

#include "OrvaneCore/insertion/ChainProgress.h"
#include "OrvaneCore/insertion/InsertionLogEntry.h"
#include "OrvaneCore/insertion/InsertionStatus.h"
#include "OrvaneCore/insertion/SessionOutcome.h"
#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/DAWSession.h"
#include "OrvaneCore/model/InsertionRequest.h"
#include "OrvaneCore/model/InsertionSlot.h"
#include "OrvaneCore/model/Journal.h"
#include "OrvaneCore/model/LogLevel.h"
#include "OrvaneCore/model/StripCleanup.h"
#include "OrvaneCore/services/ToastStyle.h"
#include "platform/Clock.h"
#include "platform/MainQueue.h"
#include "platform/RunningApplication.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <variant>
#include <vector>

namespace orvane {

class AccessibilityPermission;
class DAWWarningCenter;
struct PluginChain;
class PluginLibrary;
class PluginTypeOverrideStore;
class PluginVariantStore;
class ToastController;

class InsertionCenter : public QObject, public Journal {
    Q_OBJECT

public:
    using Status = InsertionStatus;

    // Entries kept after a trim.
    static constexpr qsizetype maxEntries = 100000;
    // The journal window's rows.
    static constexpr qsizetype visibleEntryLimit = 2000;

    // Main thread only, like every member. `clock` also times the wait for the DAW on the
    // session's thread. Toasts go to `toasts`, or to the shared controller when none is given.
    InsertionCenter(platform::MainQueue& queue, platform::Clock& clock, PluginVariantStore& variants,
                    PluginTypeOverrideStore& typeOverrides, AccessibilityPermission& permission,
                    DAWWarningCenter& warnings, ToastController* toasts = nullptr, QObject* parent = nullptr);

    const Status& status() const { return status_; }
    // Notifies only when the status changes.
    void setStatus(const Status& status);
    bool isBusy() const { return status_.isRunning(); }
    // A capture inside the DAW drives it: insertions, chains and clean-ups are refused meanwhile
    // (an insertion for the capture itself and the DAW sessions stay allowed).
    void setDAWCaptureRunning(bool running) { dawCaptureRunning_ = running; }
    bool isDAWCaptureRunning() const { return dawCaptureRunning_; }

    // Oldest first.
    const std::vector<InsertionLogEntry>& entries() const { return entries_; }
    // Appends one entry dated now; past maxEntries + 1000 entries, the oldest go in one step so
    // that maxEntries remain.
    void log(LogLevel level, const QString& message) override;
    // The last visibleEntryLimit entries, in journal order; valid until the journal next changes.
    std::span<const InsertionLogEntry> visibleEntries() const;
    // Empties the journal and forgets a finished outcome; a running status stays, since it is
    // what keeps a second operation out.
    void clearLog();
    // Every entry as "[time] LEVEL message", one a line, with no line feed after the last.
    QString logText() const;

    // The file written by the last successful export.
    const std::optional<QUrl>& lastExport() const { return lastExport_; }
    void setLastExport(const std::optional<QUrl>& url);

    // Report export
    // Writes one report on the Desktop, or where the user chooses when the Desktop is refused,
    // and reports the outcome in the journal and a toast; a failure also goes to the status
    // unless an operation is running, since an export must never end one.
    void exportText(const QString& text, const QString& fileBase, const QString& label) override;
    // Exports the whole journal as it stands now; returns at once.
    void exportLog();
    // The same export of a journal text, its number of entries and the program's name.
    void exportJournal(const QString& text, qsizetype count, const QString& appName);
    // The driver's language summary of the running DAW, computed on a worker; `done` runs on
    // the main thread.
    void dawLanguageSummary(std::function<void(const QString&)> done);
    // Exports the driver's diagnostic of the running DAW under the common header; returns at once.
    void exportDiagnostic();
    void clearLastExport();

    // Insertion of one plug-in
    static inline const QString busyMessage = QString::fromUtf8("Une insertion est déjà en cours…");
    // Refused with a toast alone while the centre is busy. Otherwise settles the plug-in's type
    // (asking the user for an Audio Unit of unknown type) and starts the insertion; the outcome
    // reaches the journal, the status and a toast later.
    void insert(const AudioPlugin& plugin, std::optional<InsertionSlot> forcedSlot = std::nullopt);
    // Asks the plug-in's type, whatever it is now, then inserts it.
    void defineTypeAndInsert(const AudioPlugin& plugin);
    // On the program's one toast.
    void showToast(ToastStyle style, const QString& message);
    // Lends a session of the current driver to `body` (any callable taking DAWSession&), on a
    // worker thread, without activating the DAW; then calls `done` on the main thread with the
    // body's value, or std::monostate for a body without one. `done` gets no value, at once, when
    // the DAW does not run, and after the error is written to the journal when the session or
    // the body failed. The session's lines reach the journal first.
    template <typename Body, typename Done> void withDAWSession(Body body, Done done);
    // withDAWSession with a session `make` gives, so that an edition reaches its own session's
    // calls; the running DAW and the failures are still the current driver's.
    template <typename Session, typename Body, typename Done>
    void withSession(DAWSession::Maker<Session> make, Body body, Done done);
    // Activates the DAW and inserts `request` as it stands, reporting nothing: `done` gets the
    // outcome on the main thread, or no value, at once, when the DAW does not run.
    void insertForCapture(const InsertionRequest& request, std::function<void(std::optional<SessionOutcome>)> done);

    // Chain insertion and strip clean-up
    using ChainProgress = orvane::ChainProgress;
    static inline const QString actionBusyMessage = QString::fromUtf8("Une action est déjà en cours…");
    // Inserts the chain's items in order, each in its own session and 900 ms apart, as effects,
    // and sums up at the end; refused with a toast alone while busy or for an empty chain. Each
    // item's key is looked up in `library`, which must outlive the chain; an item the library
    // lacks is sent as an Audio Unit by its own name and manufacturer.
    void insertChain(const PluginChain& chain, const PluginLibrary& library);
    // Ends the running chain once its current item, and the pause after it, are over; nothing
    // while no item is under way.
    void stopChain();
    // Empties the selected track as asked, in one session.
    void cleanStrip(StripCleanup cleanup);
    // The chain item under way, through its session and the pause after it.
    const std::optional<ChainProgress>& chainProgress() const { return chainProgress_; }
    // A stop was asked since the last chain started.
    bool chainCancelled() const { return chainCancelled_; }

    static InsertionCenter& shared();
    static std::unique_ptr<InsertionCenter> makeShared();

signals:
    void statusChanged();
    void chainProgressChanged();
    void entriesChanged();
    void lastExportChanged();

private:
    // Insertion of one plug-in
    using SessionBody = std::function<QString(DAWSession&)>;
    static constexpr platform::Clock::Duration activationWait = std::chrono::seconds(1);
    static constexpr platform::Clock::Duration activationPoll = std::chrono::milliseconds(50);

    void askTypeAndInsert(const AudioPlugin& plugin);
    void perform(const AudioPlugin& plugin, bool loadStereoPlaceholder, std::optional<InsertionSlot> forcedSlot);
    // The running DAW, or null after reporting why none can be driven: the permission, then the
    // DAW's running state, then the DAW warning.
    std::shared_ptr<platform::RunningApplication> prepareDAW();
    // Gives the DAW the front; the session waits for it to become active.
    static void handActivation(platform::RunningApplication& app);
    // Runs `body` on a worker thread with a new session of the current driver, once `app` is
    // active or a second has passed; `done` gets the outcome on the main thread after every line
    // the session logged.
    void runSession(std::shared_ptr<platform::RunningApplication> app, SessionBody body,
                    std::function<void(SessionOutcome)> done);
    // The journal callback of every session: posts each line to the main thread, in order.
    DAWSession::Log sessionLog();
    // The current driver's sessions.
    static DAWSession::Maker<DAWSession> currentSessions();
    void finishInsertion(const SessionOutcome& outcome, const AudioPlugin& plugin, bool loadStereoPlaceholder,
                         std::optional<InsertionSlot> forcedSlot);
    // Journal line, status, toast, with one text.
    void reportSuccess(const QString& message);
    void reportFailure(const QString& message);
    // Journal line at info, idle, a warning toast.
    void reportCancellation(const QString& message);
    // "Éléments du menu : …" at info, when the error saw any.
    void logMenuItems(const DAWInsertionError& error);
    // withSession without its value: `work` gets the running DAW's process and the session's
    // journal callback on a worker; `done` runs at once when the DAW does not run, and after the
    // error is written to the journal when `work` failed.
    void lendSession(std::function<void(qint64 processIdentifier, DAWSession::Log log)> work,
                     std::function<void()> done);

    // Chain insertion and strip clean-up
    struct ChainRun;
    static constexpr platform::Clock::Duration chainPause = std::chrono::milliseconds(900);

    void runChain(std::shared_ptr<ChainRun> run);
    // From the current item on: skips what the driver refuses, starts the next session or ends
    // the chain.
    void insertChainItems(std::shared_ptr<ChainRun> run);
    void insertChainItem(std::shared_ptr<ChainRun> run, const InsertionRequest& request, bool placeholderAttempt);
    void finishChainItem(std::shared_ptr<ChainRun> run, const SessionOutcome& outcome, bool placeholderAttempt);
    void endChain(const ChainRun& run);
    void cleanStripOutcome(const SessionOutcome& outcome);
    // Shows why nothing starts: `busyText` while busy, the DAW capture's warning while one runs.
    bool refusesToStart(const QString& busyText);
    // Notifies only when the progress changes.
    void setChainProgress(const std::optional<ChainProgress>& progress);

    std::optional<ChainProgress> chainProgress_;
    bool chainCancelled_ = false;
    bool dawCaptureRunning_ = false;

    platform::MainQueue& queue_;
    platform::Clock& clock_;
    PluginVariantStore& variants_;
    PluginTypeOverrideStore& typeOverrides_;
    AccessibilityPermission& permission_;
    DAWWarningCenter& warnings_;
    // Reached only when first needed: the program installs its controller after the centre is made.
    ToastController* toasts_;

    Status status_;
    std::vector<InsertionLogEntry> entries_;
    std::optional<QUrl> lastExport_;
};

template <typename Body, typename Done> void InsertionCenter::withDAWSession(Body body, Done done) {
    withSession<DAWSession>(currentSessions(), std::move(body), std::move(done));
}

template <typename Session, typename Body, typename Done>
void InsertionCenter::withSession(DAWSession::Maker<Session> make, Body body, Done done) {
    using Result = std::invoke_result_t<Body&, Session&>;
    using Value = std::conditional_t<std::is_void_v<Result>, std::monostate, Result>;
    // Written on the session's thread, read on the main thread after the session ended.
    auto value = std::make_shared<std::optional<Value>>();
    lendSession(
        [make = std::move(make), body = std::move(body), value](qint64 processIdentifier, DAWSession::Log log) mutable {
            const std::unique_ptr<Session> session = make(processIdentifier, std::move(log));
            if constexpr (std::is_void_v<Result>) {
                body(*session);
                value->emplace();
            } else {
                value->emplace(body(*session));
            }
        },
        [done = std::move(done), value]() mutable { done(std::move(*value)); });
}

} // namespace orvane
