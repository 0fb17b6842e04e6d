#include "platform/Workspace.h"

#include "platform/AppPaths.h"
#include "platform/LinuxWorkspace.h"
#include "platform/SharedInstance.h"

#include <QCoreApplication>

namespace orvane::platform {

Workspace::Applications Workspace::runningApplications(const QString& bundleIdentifier) const {
    Applications matching;
    for (auto& application : runningApplications())
        if (application->bundleIdentifier() == bundleIdentifier)
            matching.push_back(application);
    return matching;
}

Workspace& Workspace::shared() {
    return SharedInstance<Workspace>::get();
}

std::unique_ptr<Workspace> Workspace::makeShared() {
    auto workspace = std::make_unique<LinuxWorkspace>(AppPaths::shared());
    // Its notifications belong on the main thread, whichever thread asked first.
    if (QCoreApplication::instance())
        workspace->moveToThread(QCoreApplication::instance()->thread());
    return workspace;
}

} // namespace orvane::platform
