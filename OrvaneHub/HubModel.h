#pragma once
// OrvaneHub's one model: the family's DAWs and editions as last scanned, the Hub's settings, its
// last message, the launches under way and the editions that capture. It watches applications
// start and quit, the Hub becoming active and the editions' capture notifications; it opens
// editions and DAWs and asks editions to quit. Everything here runs on the main thread.

#include "OrvaneHub/DAWQuitAction.h"
#include "OrvaneHub/HubMessage.h"
#include "OrvaneHub/LaunchMode.h"
#include "family/CaptureActivity.h"
#include "family/FamilyScanner.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/DistributedNotifications.h"
#include "platform/LoginItemService.h"
#include "platform/LoginRecords.h"
#include "platform/MainBundle.h"
#include "platform/MainQueue.h"
#include "platform/Prompter.h"
#include "platform/SystemInfo.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"

#include <QHash>
#include <QIcon>
#include <QMap>
#include <QObject>
#include <QSet>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvane::hub {

class HubModel : public QObject {
    Q_OBJECT

public:
    struct Collaborators {
        platform::UserDefaults& defaults;
        platform::Workspace& workspace;
        platform::DistributedNotifications& notifications;
        platform::Clock& clock;
        platform::MainQueue& queue;
        platform::Prompter& prompter;
        platform::LoginItemService& loginItems;
        const platform::LoginRecords& loginRecords;
        platform::AppPaths paths;
        const platform::SystemInfo& system;
        const platform::MainBundle& mainBundle;
    };

    // Reads the settings and the login item, decides whether this is a launch at login,
    // scans the family and starts watching.
    explicit HubModel(Collaborators collaborators);

    static HubModel& shared();
    static std::unique_ptr<HubModel> makeShared();

    const std::vector<family::MemberStatus>& statuses() const { return statuses_; }
    const std::optional<HubMessage>& message() const { return message_; }
    void clearMessage();
    const QSet<QString>& launching() const { return launching_; }
    const QMap<QString, family::CaptureActivityRecord>& captures() const { return captures_; }
    bool openDAWOnClick() const { return openDAWOnClick_; }
    void setOpenDAWOnClick(bool value);
    bool autoMode() const { return autoMode_; }
    void setAutoMode(bool value);
    DAWQuitAction dawQuitAction() const { return dawQuitAction_; }
    void setDAWQuitAction(DAWQuitAction value);
    const QMap<QString, QString>& preferredDAWCopies() const { return preferredDAWCopies_; }
    void setPreferredDAWCopies(const QMap<QString, QString>& value);
    platform::LoginItemStatus loginItemStatus() const { return loginItemStatus_; }
    void setLoginItemStatus(platform::LoginItemStatus value);
    bool isLoginLaunch() const { return isLoginLaunch_; }

    // Installed by the application: whether a tiles window is visible (false until then).
    void setTilesWindowVisibleTest(std::function<bool()> test) { tilesWindowVisible_ = std::move(test); }
    bool isTilesWindowVisible() const { return tilesWindowVisible_ && tilesWindowVisible_(); }

    void refresh();
    void refreshCaptures();
    std::optional<family::CaptureActivityRecord> activeCapture(const family::FamilyMember& member) const;
    // Records the message; an alert shows when `alert` says so, or, left unset, for a warning or an
    // error while no tiles window is visible.
    void post(HubMessage::Level level, const QString& text, std::optional<bool> alert = std::nullopt);
    std::vector<family::MemberStatus> installedStatuses() const;
    std::vector<family::FamilyMember> notInstalledMembers() const;
    void revealInFileManager(const QString& path) { workspace_.revealInFileManager(path); }
    // The bundle's icon, fetched once between two refreshes.
    QIcon icon(const QString& bundlePath);

    // Opening editions and DAWs.
    void launch(const family::FamilyMember& member, LaunchMode mode);
    void dawDidLaunch(const family::FamilyMember& member);
    std::optional<family::AppCopy> dawCopy(const family::MemberStatus& status) const;
    std::optional<QString> preferredDAWCopyPath(const family::FamilyMember& member) const;
    void setPreferredDAWCopy(const std::optional<family::AppCopy>& copy, const family::FamilyMember& member);
    QString explanation(const family::MemberStatus& status) const;
    QString openFailureText(const family::AppCopy& copy, const platform::WorkspaceError& error) const;

    // Quitting an edition when its DAW quits.
    void dawDidQuit(const family::FamilyMember& member);
    void quitApp(const family::FamilyMember& member);
    void askToQuitApp(const family::FamilyMember& member);
    static QString captureStillRunningText(const family::FamilyMember& member,
                                           const family::CaptureActivityRecord& record);

    // Opening at login: registers or unregisters the Hub's login item and says what came of it.
    void setLoginItem(bool enabled);
    void openLoginItemSettings() { loginItems_.openSystemSettings(); }

    // The diagnostic: the Hub and the family as last scanned, for support.
    QString diagnosticText() const;
    static QString runningCopiesSummary(const std::vector<family::RunningCopy>& copies);
    // Saves it on the Desktop under a dated name that never replaces a file; a save panel when
    // the Desktop cannot be written.
    void exportDiagnostic();

    // The Hub itself became the active application.
    void applicationBecameActive();

    static constexpr std::chrono::seconds quitCheckDelay{5};

signals:
    void statusesChanged();
    void messageChanged();
    void launchingChanged();
    void capturesChanged();
    void openDAWOnClickChanged();
    void autoModeChanged();
    void dawQuitActionChanged();
    void preferredDAWCopiesChanged();
    void loginItemStatusChanged();

private:
    struct LaunchJob;

    void installObservers();
    void handleWorkspaceNotification(const std::shared_ptr<platform::RunningApplication>& application, bool launched);
    // Events that arrive while one of the Hub's alerts is open wait until it is closed.
    void whenNoAlert(std::function<void()> work);
    platform::AlertResponse showAlert(const platform::AlertRequest& request);
    void setLaunching(const QString& id, bool running);
    void openApplication(const QString& bundlePath, bool activates,
                         std::function<void(std::optional<platform::WorkspaceError>)> done);
    void launchDAWPart(const std::shared_ptr<LaunchJob>& job);
    void launchAppPart(const std::shared_ptr<LaunchJob>& job);
    void endLaunch(const std::shared_ptr<LaunchJob>& job);
    void scheduleQuitCheck(const family::FamilyMember& member, const QSet<qint64>& pids);
    QString standardPath(const family::AppCopy& copy) const;
    // The Hub's own bundle, or its executable's folder outside one.
    QString hubPath() const;

    platform::UserDefaults& defaults_;
    platform::Workspace& workspace_;
    platform::DistributedNotifications& notifications_;
    platform::Clock& clock_;
    platform::MainQueue& queue_;
    platform::Prompter& prompter_;
    platform::LoginItemService& loginItems_;
    platform::AppPaths paths_;
    const platform::SystemInfo& system_;
    const platform::MainBundle& mainBundle_;
    family::FamilyScanner scanner_;
    family::CaptureActivity captureActivity_;
    std::function<bool()> tilesWindowVisible_;

    std::vector<family::MemberStatus> statuses_;
    std::optional<HubMessage> message_;
    QSet<QString> launching_;
    QMap<QString, family::CaptureActivityRecord> captures_;
    bool openDAWOnClick_ = true;
    bool autoMode_ = false;
    DAWQuitAction dawQuitAction_ = DAWQuitAction::ask;
    QMap<QString, QString> preferredDAWCopies_;
    platform::LoginItemStatus loginItemStatus_ = platform::LoginItemStatus::notRegistered;
    bool isLoginLaunch_ = false;
    QHash<QString, QIcon> iconCache_;
    int openAlerts_ = 0;
    std::deque<std::function<void()>> waiting_;
};

} // namespace orvane::hub
