#include "platform/fakes/OneProcessWorkspace.h"

namespace orvane::platform {

Workspace::Applications OneProcessWorkspace::runningApplications() const {
    Applications own;
    const qint64 pid = pid_;
    if (pid == 0)
        return own;
    for (auto& application : machine_.runningApplications())
        if (application->processIdentifier() == pid)
            own.push_back(std::move(application));
    return own;
}

QStringList OneProcessWorkspace::applicationPaths(const QString& bundleIdentifier) const {
    QStringList paths = machine_.applicationPaths(bundleIdentifier);
    for (const auto& application : runningApplications(bundleIdentifier)) {
        if (!application->bundlePath().isEmpty() && !paths.contains(application->bundlePath()))
            paths.prepend(application->bundlePath());
    }
    return paths;
}

} // namespace orvane::platform
