/*
 * Opens a DAW and its companion app, either by hand through launch or automatically when
 * dawDidLaunch is told that a DAW has started. A manual launch marks the member in launching_,
 * scans its status on a later turn of queue_, then runs launchDAWPart, launchAppPart, or the first
 * followed by the second. A shared LaunchJob carries the mode, the scan and the sentences gathered
 * on the way, so a DAW and its app are reported in one message. Each of these routes finishes in
 * endLaunch, which frees the member for another launch.
 */
#include "OrvaneHub/HubModel.h"

#include <QDir>
#include <QPointer>

#include <algorithm>

namespace orvane::hub {

using family::AppCopy;
using family::CompanionState;
using family::FamilyMember;
using family::MemberStatus;
using Level = HubMessage::Level;

// State of one manual launch, held by shared_ptr because the callbacks that continue it run after
// the function that started them has returned. The member is a copy, so the caller's reference
// need not outlive the launch.
struct HubModel::LaunchJob {
    FamilyMember member;
    LaunchMode mode;
    MemberStatus status;
    QStringList lines;
};

// Both sides of a path comparison must come through here: preferences are stored in this form and
// dawCopy compares in this form.
QString HubModel::standardPath(const AppCopy& copy) const {
    return AppCopy::standardized(copy.url, paths_.home).toLocalFile();
}

void HubModel::openApplication(const QString& bundlePath, bool activates,
                               std::function<void(std::optional<platform::WorkspaceError>)> done) {
    // The callbacks given to this method capture a bare this. They depend on this guard: once the
    // model is destroyed, done is dropped without being called.
    QPointer<HubModel> model(this);
    workspace_.openApplicationAsync(bundlePath, activates, queue_,
                                    [model, done = std::move(done)](std::optional<platform::WorkspaceError> error) {
                                        if (model)
                                            done(std::move(error));
                                    });
}

// Picks the copy to open, in order: the one already running, the preferred one, then the first one
// found. Empty only when none is running and the scan found none.
std::optional<AppCopy> HubModel::dawCopy(const MemberStatus& status) const {
    if (auto running = status.runningDAWCopy())
        return running;
    // A preference counts only while the scan still finds a copy at that path; otherwise the
    // choice falls through to the first copy.
    if (const auto preferred = preferredDAWCopyPath(status.member)) {
        for (const AppCopy& copy : status.dawCopies) {
            if (standardPath(copy) == *preferred)
                return copy;
        }
    }
    if (!status.dawCopies.empty())
        return status.dawCopies.front();
    return std::nullopt;
}

std::optional<QString> HubModel::preferredDAWCopyPath(const FamilyMember& member) const {
    const auto found = preferredDAWCopies_.constFind(member.id);
    if (found == preferredDAWCopies_.cend())
        return std::nullopt;
    return *found;
}

void HubModel::setPreferredDAWCopy(const std::optional<AppCopy>& copy, const FamilyMember& member) {
    // Edits a copy of the map and passes it whole to the setter, so the stored preferences change
    // in one place. An empty copy removes the entry, which returns the member to the automatic
    // choice.
    QMap<QString, QString> copies = preferredDAWCopies_;
    if (copy)
        copies.insert(member.id, standardPath(*copy));
    else
        copies.remove(member.id);
    setPreferredDAWCopies(copies);
}

// Says why the companion app cannot be launched; the text is empty when it is ready.
QString HubModel::explanation(const MemberStatus& status) const {
    const CompanionState state = status.companionState();
    const QString& appName = status.member.appName;
    switch (state.kind) {
    case CompanionState::Kind::ready:
        return {};
    case CompanionState::Kind::elsewhere: {
        // Each location is named once, and sorting keeps the sentence the same whatever order the
        // copies were found in. Two copies in one place and a third in another give two labels.
        QStringList labels;
        for (const AppCopy& copy : state.copies) {
            if (!labels.contains(copy.location.label()))
                labels.append(copy.location.label());
        }
        std::sort(labels.begin(), labels.end());
        return QStringLiteral("%1 n'est pas dans le dossier Applications (copie trouvée : %2). Glissez-la dans "
                              "Applications : le Hub ne lance jamais une copie du Bureau, de Téléchargements, de "
                              "DerivedData ou d'un autre disque.")
            .arg(appName, labels.join(QStringLiteral(", ")));
    }
    case CompanionState::Kind::missing:
        return QStringLiteral("%1 n'est pas installée. Installez-la dans le dossier Applications.").arg(appName);
    }
    return {};
}

QString HubModel::openFailureText(const AppCopy& copy, const platform::WorkspaceError& error) const {
    // Passing the three values in one arg call matters: a "%3" inside a path or a name is then
    // left as it is instead of being replaced.
    return QStringLiteral("Impossible d'ouvrir %1 (%2) : %3. Si macOS refuse de l'ouvrir, ouvrez-la une fois "
                          "vous-même depuis le dossier Applications (clic droit › Ouvrir).")
        .arg(copy.shortLabel(), standardPath(copy), error.description());
}

void HubModel::dawDidLaunch(const FamilyMember& member) {
    if (!autoMode_ || !member.isReleased)
        return;
    // A companion that is already running is left alone, so nothing is opened or posted.
    if (!scanner_.liveApplications({member.appBundleIdentifier}).empty())
        return;
    const MemberStatus status = scanner_.status(member);
    const CompanionState state = status.companionState();
    if (state.kind != CompanionState::Kind::ready) {
        post(Level::warning,
             QStringLiteral("Mode automatique : %1 s'est ouvert. %2").arg(member.dawName, explanation(status)), false);
        return;
    }
    const AppCopy copy = state.copies.front();
    // Opened with activates false, unlike the manual launches, which pass true. The member and the
    // copy are captured by value because the answer comes later.
    openApplication(copy.url.toLocalFile(), false, [this, member, copy](std::optional<platform::WorkspaceError> error) {
        if (error)
            post(Level::error, QStringLiteral("Mode automatique : ") + openFailureText(copy, *error));
        else
            post(Level::info, QStringLiteral("Mode automatique : %1 s'est ouvert, %2 lancée.")
                                  .arg(member.dawName, copy.shortLabel()));
        refresh();
    });
}

void HubModel::setLaunching(const QString& id, bool running) {
    // The change is made on a copy and compared, so launchingChanged is emitted only when the set
    // really differs. The new set is stored before the signal, so a slot that reads it sees the
    // current state.
    QSet<QString> launching = launching_;
    if (running)
        launching.insert(id);
    else
        launching.remove(id);
    if (launching != launching_) {
        launching_ = std::move(launching);
        emit launchingChanged();
    }
}

void HubModel::launch(const FamilyMember& member, LaunchMode mode) {
    // One launch at a time per member: a second request is ignored until endLaunch removes the id.
    // Any new exit path must therefore call endLaunch, or the member can no longer be launched.
    if (launching_.contains(member.id))
        return;
    setLaunching(member.id, true);
    auto job = std::make_shared<LaunchJob>(LaunchJob{member, mode, {}, {}});
    QPointer<HubModel> model(this);
    // The job starts on a later turn, as an asynchronous job would; the caller returns at once.
    queue_.post([model, job] {
        if (!model)
            return;
        // Scanned here rather than in launch, so that the caller does not wait for it.
        job->status = model->scanner_.status(job->member);
        // A plain click includes the DAW only if openDAWOnClick_ is set when this turn runs. With
        // it off, click takes the same route as appOnly.
        const bool withDAW = job->mode == LaunchMode::dawOnly || job->mode == LaunchMode::both ||
                             (job->mode == LaunchMode::click && model->openDAWOnClick_);
        if (withDAW)
            model->launchDAWPart(job);
        else
            model->launchAppPart(job);
    });
}

void HubModel::launchDAWPart(const std::shared_ptr<LaunchJob>& job) {
    const FamilyMember& member = job->member;
    const auto running = scanner_.liveApplications(member.dawBundleIdentifiers);
    // Continuation shared by the "already open" and "just opened" cases. A DAW-only launch reports
    // and ends here; the other modes go on to the app, which posts the gathered lines with its
    // own.
    auto afterDAW = [this, job] {
        if (job->mode == LaunchMode::dawOnly) {
            post(Level::info, job->lines.join(u' '));
            endLaunch(job);
        } else {
            launchAppPart(job);
        }
    };
    if (!running.empty()) {
        // The DAW is brought forward only when it is the sole target; in the other modes the app
        // part follows and brings the app forward instead.
        if (job->mode == LaunchMode::dawOnly)
            running.front()->activate();
        job->lines.append(QStringLiteral("%1 était déjà ouvert.").arg(member.dawName));
        afterDAW();
        return;
    }
    const auto copy = dawCopy(job->status);
    if (!copy) {
        post(Level::error, QStringLiteral("%1 n'est plus installé. Identifiants cherchés : %2.")
                               .arg(member.dawName, member.dawBundleIdentifiers.join(QStringLiteral(", "))));
        endLaunch(job);
        return;
    }
    openApplication(copy->url.toLocalFile(), true,
                    [this, job, copy = *copy, afterDAW](std::optional<platform::WorkspaceError> error) {
                        if (error) {
                            // A DAW that fails to open ends the whole launch: in click and both
                            // modes the app is not tried.
                            post(Level::error, QStringLiteral("Impossible d'ouvrir %1 (%2) : %3")
                                                   .arg(copy.shortLabel(), standardPath(copy), error->description()));
                            endLaunch(job);
                            return;
                        }
                        job->lines.append(QStringLiteral("%1 ouvert.").arg(copy.shortLabel()));
                        afterDAW();
                    });
}

// Handles the app, either directly or after the DAW, whose sentence is then already in job->lines.
// With mode both, a running DAW and a ready app, lines holds "… était déjà ouvert." then "…
// ouverte.", posted as a single info message.
void HubModel::launchAppPart(const std::shared_ptr<LaunchJob>& job) {
    const FamilyMember& member = job->member;
    const auto running = scanner_.liveApplications({member.appBundleIdentifier});
    if (!running.empty()) {
        const auto& application = running.front();
        const QString bundlePath = application->bundlePath();
        Level level = Level::info;
        QString line = QStringLiteral("%1 était déjà ouverte.").arg(member.appName);
        // Without a bundle path there is nothing to hand to the workspace, so the process itself
        // is activated.
        if (bundlePath.isEmpty()) {
            application->activate();
        } else {
            // Brings it forward where it runs; a failure changes nothing in what is said.
            openApplication(bundlePath, true, [](std::optional<platform::WorkspaceError>) {});
            const family::AppLocation location(QUrl::fromLocalFile(bundlePath), paths_);
            // The running copy may not be the one in Applications. It is still brought forward,
            // but the message becomes a warning that names where it runs.
            if (location.isRefused()) {
                line += QStringLiteral(" Attention : elle a été lancée depuis « %1 » (%2). Quittez-la et utilisez la "
                                       "copie du dossier Applications.")
                            .arg(location.label(), QDir::cleanPath(bundlePath));
                level = Level::warning;
            }
        }
        job->lines.append(line);
        post(level, job->lines.join(u' '));
        endLaunch(job);
        return;
    }
    // Checked after the running test, so an app that is already open is brought forward even when
    // no copy is ready to launch.
    const CompanionState state = job->status.companionState();
    if (state.kind != CompanionState::Kind::ready) {
        job->lines.append(explanation(job->status));
        post(Level::warning, job->lines.join(u' '));
        endLaunch(job);
        return;
    }
    // Relies on the ready state carrying at least one copy.
    const AppCopy copy = state.copies.front();
    openApplication(copy.url.toLocalFile(), true, [this, job, copy](std::optional<platform::WorkspaceError> error) {
        if (error) {
            job->lines.append(openFailureText(copy, *error));
            post(Level::error, job->lines.join(u' '));
        } else {
            job->lines.append(QStringLiteral("%1 ouverte.").arg(copy.shortLabel()));
            post(Level::info, job->lines.join(u' '));
        }
        endLaunch(job);
    });
}

void HubModel::endLaunch(const std::shared_ptr<LaunchJob>& job) {
    setLaunching(job->member.id, false);
    refresh();
}

} // namespace orvane::hub
