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

bool FakeWorkspace::open(const QUrl& url) {
    openedUrls.append(url);
    return acceptsUrl ? acceptsUrl(url) : openAccepted;
}

void FakeWorkspace::launch(std::shared_ptr<RunningApplication> application) {
    running.push_back(application);
    emit applicationLaunched(std::move(application));
}

void FakeWorkspace::quit(const std::shared_ptr<RunningApplication>& application) {
    running.erase(std::remove(running.begin(), running.end(), application), running.end());
    emit applicationTerminated(application);
}

} // namespace orvane::platform
