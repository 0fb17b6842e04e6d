/*
 * Keeps the Hub's picture of the family in step with the running applications and signals what
 * changed. A family application that starts or quits causes a new scan, and a DAW's start or quit
 * is then passed on to the launch or quit handling. While an alert is open such work waits in a
 * queue, which showAlert empties when the last alert closes. Settings are saved as they are set.
 */
#include "OrvaneHub/HubModel.h"

#include "OrvaneHub/LoginLaunch.h"
#include "family/OrvaneFamily.h"
#include "platform/SharedInstance.h"

#include <QPointer>
#include <utility>

namespace orvane::hub {

namespace {

// These names are the stored format: changing one makes the saved value read as absent, so its
// default comes back.
const QString openDAWOnClickKey = QStringLiteral("openDAWOnClick");
const QString autoModeKey = QStringLiteral("autoMode");
const QString dawQuitActionKey = QStringLiteral("dawQuitAction");
const QString preferredDAWCopiesKey = QStringLiteral("preferredDAWCopies");

platform::AlertRequest::Style alertStyle(HubMessage::Level level) {
    switch (level) {
    case HubMessage::Level::info:
        return platform::AlertRequest::Style::Informational;
    case HubMessage::Level::warning:
        return platform::AlertRequest::Style::Warning;
    case HubMessage::Level::error:
        return platform::AlertRequest::Style::Critical;
    }
    return platform::AlertRequest::Style::Warning;
}

} // namespace

// The order matters: settings and login state come first, then the first scan, and the observers
// last, so that no handler runs before there are statuses to work on.
HubModel::HubModel(Collaborators collaborators)
    : defaults_(collaborators.defaults), workspace_(collaborators.workspace),
      notifications_(collaborators.notifications), clock_(collaborators.clock), queue_(collaborators.queue),
      prompter_(collaborators.prompter), loginItems_(collaborators.loginItems), paths_(collaborators.paths),
      system_(collaborators.system), mainBundle_(collaborators.mainBundle),
      scanner_(collaborators.workspace, collaborators.paths),
      captureActivity_(collaborators.notifications, collaborators.clock, collaborators.paths) {
    // An absent key or one of another type reads as its default.
    openDAWOnClick_ = defaults_.boolValue(openDAWOnClickKey, true);
    autoMode_ = defaults_.boolValue(autoModeKey, false);
    // Text that names no action becomes ask.
    dawQuitAction_ = DAWQuitAction::fromRaw(defaults_.string(dawQuitActionKey)).value_or(DAWQuitAction::ask);
    const QHash<QString, QString> copies = defaults_.stringDictionary(preferredDAWCopiesKey);
    for (auto it = copies.cbegin(); it != copies.cend(); ++it)
        preferredDAWCopies_.insert(it.key(), it.value());

    // One reading serves both the login decision and the field. The field is set directly, since
    // nothing can be connected to the signals during construction.
    const platform::LoginItemStatus status = loginItems_.status();
    isLoginLaunch_ = LoginLaunch::isLoginLaunch(
        status,
        LoginLaunch::lastConsoleLoginDate(collaborators.loginRecords, platform::LoginRecords::currentUserName()),
        clock_.date());
    loginItemStatus_ = status;
    refresh();
    installObservers();
}

HubModel& HubModel::shared() {
    return platform::SharedInstance<HubModel>::get();
}

// The services kept by reference must outlive the model; the paths are copied, and the login
// records are used only during construction.
std::unique_ptr<HubModel> HubModel::makeShared() {
    return std::make_unique<HubModel>(Collaborators{
        platform::UserDefaults::standard(), platform::Workspace::shared(), platform::DistributedNotifications::shared(),
        platform::Clock::shared(), platform::MainQueue::shared(), platform::Prompter::shared(),
        platform::LoginItemService::shared(), platform::LoginRecords::shared(), platform::AppPaths::shared(),
        platform::SystemInfo::shared(), platform::MainBundle::shared()});
}

void HubModel::clearMessage() {
    if (message_) {
        message_.reset();
        emit messageChanged();
    }
}

// Saves first, then swaps the field and compares it with the old value, so listeners hear only of
// a real change and already find the new value in place. The other saved settings work the same
// way.
void HubModel::setOpenDAWOnClick(bool value) {
    defaults_.set(openDAWOnClickKey, value);
    if (std::exchange(openDAWOnClick_, value) != value)
        emit openDAWOnClickChanged();
}

void HubModel::setAutoMode(bool value) {
    defaults_.set(autoModeKey, value);
    if (std::exchange(autoMode_, value) != value)
        emit autoModeChanged();
}

void HubModel::setDAWQuitAction(DAWQuitAction value) {
    defaults_.set(dawQuitActionKey, value.rawValue());
    if (std::exchange(dawQuitAction_, value) != value)
        emit dawQuitActionChanged();
}

void HubModel::setPreferredDAWCopies(const QMap<QString, QString>& value) {
    QVariantMap stored;
    for (auto it = value.cbegin(); it != value.cend(); ++it)
        stored.insert(it.key(), it.value());
    defaults_.set(preferredDAWCopiesKey, stored);
    if (std::exchange(preferredDAWCopies_, value) != value)
        emit preferredDAWCopiesChanged();
}

// Updates only the model's copy of the status; nothing is saved or registered here.
void HubModel::setLoginItemStatus(platform::LoginItemStatus value) {
    if (std::exchange(loginItemStatus_, value) != value)
        emit loginItemStatusChanged();
}

void HubModel::refresh() {
    auto statuses = scanner_.scan(family::OrvaneFamily::members());
    if (statuses != statuses_) {
        statuses_ = std::move(statuses);
        emit statusesChanged();
    }
    // Cleared even after an identical scan, since a bundle replaced in place keeps its path but
    // may have a new icon.
    iconCache_.clear();
    // Walks statuses_, so it has to follow the scan.
    refreshCaptures();
    setLoginItemStatus(loginItems_.status());
}

void HubModel::refreshCaptures() {
    // Built anew each time, so an edition that stopped capturing drops out simply by not being
    // added.
    QMap<QString, family::CaptureActivityRecord> captures;
    for (const family::MemberStatus& status : statuses_) {
        if (auto record = activeCapture(status.member))
            captures.insert(status.member.id, *record);
    }
    if (captures != captures_) {
        captures_ = std::move(captures);
        emit capturesChanged();
    }
}

std::optional<family::CaptureActivityRecord> HubModel::activeCapture(const family::FamilyMember& member) const {
    // Asks for a record under the pid of each live process and keeps the first one found. With no
    // process running the result is empty, even if a record was left behind.
    for (const auto& application : scanner_.liveApplications({member.appBundleIdentifier})) {
        if (auto record =
                captureActivity_.activeRecord(member.appBundleIdentifier, qint32(application->processIdentifier())))
            return record;
    }
    return std::nullopt;
}

void HubModel::post(HubMessage::Level level, const QString& text, std::optional<bool> alert) {
    HubMessage message{level, text, clock_.date()};
    // The date takes part in the comparison, so the same text posted later counts as a new
    // message.
    if (message_ != message) {
        message_ = std::move(message);
        emit messageChanged();
    }
    // An explicit choice wins: an info with true shows an alert, an error with false does not.
    const bool show = alert ? *alert : level != HubMessage::Level::info && !isTilesWindowVisible();
    if (show) {
        platform::AlertRequest request;
        request.style = alertStyle(level);
        request.title = QStringLiteral("OrvaneHub");
        request.text = text;
        showAlert(request);
    }
}

platform::AlertResponse HubModel::showAlert(const platform::AlertRequest& request) {
    // A count rather than a flag, because a second alert can open while the first waits for its
    // answer. With two open, the first to close takes the count from 2 to 1 and the queue stays
    // put.
    ++openAlerts_;
    const platform::AlertResponse response = prompter_.alert(request);
    if (--openAlerts_ == 0) {
        // What waited for the alert runs now, in the order it arrived.
        while (!waiting_.empty() && openAlerts_ == 0) {
            auto work = std::move(waiting_.front());
            // Removed before it runs, because the work may show an alert whose closing empties
            // this same queue; left in place, it would run twice.
            waiting_.pop_front();
            work();
        }
    }
    // The caller gets the answer only after the waiting work has run, so the statuses may have
    // changed since the alert was shown.
    return response;
}

// With no alert open the work runs inside this call; otherwise it has not run yet when the call
// returns. Callers must cope with both.
void HubModel::whenNoAlert(std::function<void()> work) {
    if (openAlerts_ > 0)
        waiting_.push_back(std::move(work));
    else
        work();
}

std::vector<family::MemberStatus> HubModel::installedStatuses() const {
    std::vector<family::MemberStatus> installed;
    for (const family::MemberStatus& status : statuses_) {
        if (status.member.isReleased && status.isDAWInstalled())
            installed.push_back(status);
    }
    return installed;
}

// A member not yet released is in neither this list nor installedStatuses, so the two together can
// be shorter than statuses_.
std::vector<family::FamilyMember> HubModel::notInstalledMembers() const {
    std::vector<family::FamilyMember> members;
    for (const family::MemberStatus& status : statuses_) {
        if (status.member.isReleased && !status.isDAWInstalled())
            members.push_back(status.member);
    }
    return members;
}

// Returned by value, so the caller's icon stays valid when refresh clears the cache.
QIcon HubModel::icon(const QString& bundlePath) {
    auto found = iconCache_.constFind(bundlePath);
    if (found == iconCache_.cend())
        found = iconCache_.insert(bundlePath, workspace_.icon(bundlePath));
    return *found;
}

void HubModel::installObservers() {
    // Passing this as the context lets Qt drop the connections along with the model, which the
    // lambdas hold as a plain pointer.
    connect(&workspace_, &platform::Workspace::applicationLaunched, this,
            [this](const std::shared_ptr<platform::RunningApplication>& application) {
                handleWorkspaceNotification(application, true);
            });
    connect(&workspace_, &platform::Workspace::applicationTerminated, this,
            [this](const std::shared_ptr<platform::RunningApplication>& application) {
                handleWorkspaceNotification(application, false);
            });
    // The payload is ignored: captures are looked up again for all the editions, without a new
    // family scan.
    notifications_.observe(family::CaptureActivity::notificationName(), this,
                           [this](const QString&) { whenNoAlert([this] { refreshCaptures(); }); });
}

void HubModel::applicationBecameActive() {
    whenNoAlert([this] { refresh(); });
}

void HubModel::handleWorkspaceNotification(const std::shared_ptr<platform::RunningApplication>& application,
                                           bool launched) {
    if (!application || application->bundleIdentifier().isEmpty())
        return;
    const QString identifier = application->bundleIdentifier();
    const auto member = family::OrvaneFamily::member(identifier);
    if (!member)
        return;
    // A member covers both a DAW and its edition, so the identifier tells which one moved. Either
    // causes a refresh, but only the DAW's goes on to dawDidLaunch or dawDidQuit.
    const bool isDAW = member->dawBundleIdentifiers.contains(identifier);
    // The member is captured by copy, since the work may run long after this call has returned.
    whenNoAlert([this, member = *member, isDAW, launched] {
        refresh();
        if (!isDAW)
            return;
        if (launched) {
            dawDidLaunch(member);
        } else {
            // After this notification is handled, so the decision sees the refreshed state.
            QPointer<HubModel> model(this);
            // When the posted work runs, the model may be gone, hence the guarded pointer, or a
            // new alert may be open, hence the second whenNoAlert.
            queue_.post([model, member] {
                if (model)
                    model->whenNoAlert([model, member] { model->dawDidQuit(member); });
            });
        }
    });
}

} // namespace orvane::hub
