#include "platform/fakes/NarrowedWorkspace.h"

#include <QCoreApplication>

namespace orvane::platform {

Workspace::Applications NarrowedWorkspace::runningApplications() const {
    Applications own;
    for (auto& application : machine_.runningApplications())
        if (owns(*application))
            own.push_back(std::move(application));
    return own;
}

void NarrowedWorkspace::announce() {
    const auto passOn = [this](void (Workspace::*signal)(std::shared_ptr<RunningApplication>)) {
        return [this, signal](const std::shared_ptr<RunningApplication>& application) {
            if (application && owns(*application))
                emit(this->*signal)(application);
        };
    };
    connect(&machine_, &Workspace::applicationLaunched, this, passOn(&Workspace::applicationLaunched));
    connect(&machine_, &Workspace::applicationTerminated, this, passOn(&Workspace::applicationTerminated));
    // The machine starts watching on its next turn, taking what runs by then as known: that turn
    // is taken now, so that a start right after this call is announced.
    QCoreApplication::sendPostedEvents(&machine_, QEvent::MetaCall);
}

} // namespace orvane::platform
