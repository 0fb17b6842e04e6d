/*
 * Records requests and answers them from scripted fields. An asynchronous open waits in two lists
 * that move in step, `heldOpenings` for the test to inspect and a private one of completions,
 * until finishOpening() answers the oldest. Opening an application does not touch `running`;
 * launch() and quit() do.
 */
#include "platform/fakes/FakeWorkspace.h"

#include <algorithm>

namespace orvane::platform {

QStringList FakeWorkspace::applicationPaths(const QString& bundleIdentifier) const {
    registryQueries.append(bundleIdentifier);
    return registered.value(bundleIdentifier);
}

std::optional<WorkspaceError> FakeWorkspace::openApplication(const QString& bundlePath, bool activates) {
    openedApplications.append({bundlePath, activates});
    return openApplicationError;
}

// The queue is not used: the completion runs on the thread that calls finishOpening().
void FakeWorkspace::openApplicationAsync(const QString& bundlePath, bool activates, MainQueue&,
                                         OpenCompletion completion) {
    openedApplications.append({bundlePath, activates});
    heldOpenings.append({bundlePath, activates});
    heldCompletions_.append(std::move(completion));
}

bool FakeWorkspace::finishOpening(std::optional<WorkspaceError> error) {
    if (heldCompletions_.isEmpty())
        return false;
    // Both lists drop their first entry before the completion runs, so it can start another open
    // without upsetting the pairing.
    heldOpenings.removeFirst();
    const OpenCompletion completion = heldCompletions_.takeFirst();
    completion(std::move(error));
    return true;
}

bool FakeWorkspace::open(const QUrl& url) {
    openedUrls.append(url);
    return acceptsUrl ? acceptsUrl(url) : openAccepted;
}

void FakeWorkspace::launch(std::shared_ptr<RunningApplication> application) {
    // Listed before the signal, so a directly connected listener already finds it running.
    running.push_back(application);
    emit applicationLaunched(std::move(application));
}

void FakeWorkspace::quit(const std::shared_ptr<RunningApplication>& application) {
    // A copy first: the caller may hand in an element of `running` itself.
    const std::shared_ptr<RunningApplication> quitting = application;
    running.erase(std::remove(running.begin(), running.end(), quitting), running.end());
    emit applicationTerminated(quitting);
}

} // namespace orvane::platform
