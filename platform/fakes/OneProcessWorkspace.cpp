/*
 * Puts the bundle path of the listed process's application ahead of the paths the machine's
 * registry gives, leaving out one that is empty or already there.
 */
#include "platform/fakes/OneProcessWorkspace.h"

namespace orvane::platform {

QStringList OneProcessWorkspace::applicationPaths(const QString& bundleIdentifier) const {
    QStringList paths = NarrowedWorkspace::applicationPaths(bundleIdentifier);
    for (const auto& application : runningApplications(bundleIdentifier)) {
        if (!application->bundlePath().isEmpty() && !paths.contains(application->bundlePath()))
            paths.prepend(application->bundlePath());
    }
    return paths;
}

} // namespace orvane::platform
