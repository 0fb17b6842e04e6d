#include "platform/ax/Application.h"

#include "platform/ax/Node.h"

#include <chrono>

namespace orvane::platform::ax {

Application::Application(qint32 pid, Clock& clock) : pid_(pid), clock_(clock), root_(Node::make("AXApplication")) {}

std::shared_ptr<Application> Application::make(qint32 pid, Clock& clock) {
    std::shared_ptr<Application> application(new Application(pid, clock));
    std::lock_guard lock(Node::treeMutex());
    application->root_->application_ = application;
    return application;
}

qint32 Application::pid() const {
    return pid_;
}

std::shared_ptr<Node> Application::root() const {
    return root_;
}

Element Application::element() const {
    return root_->element();
}

void Application::quit() {
    quit_ = true;
}

bool Application::hasQuit() const {
    return quit_;
}

qint64 Application::requestCount() const {
    return requests_;
}

void Application::setResponseTime(Clock::Duration duration) {
    responseTime_ = duration.count();
}

Clock::Duration Application::responseTime() const {
    return Clock::Duration(responseTime_.load());
}

Error Application::answer(const Node& node) {
    ++requests_;
    if (quit_)
        return Error::CannotComplete;
    const Clock::Duration delay = responseTime();
    if (delay > Clock::Duration::zero()) {
        const auto timeout = std::chrono::duration_cast<Clock::Duration>(
            std::chrono::duration<double>(node.effectiveMessagingTimeout()));
        if (delay > timeout) {
            clock_.sleep(timeout);
            return Error::CannotComplete;
        }
        clock_.sleep(delay);
        // It may have quit while it was answering.
        if (quit_)
            return Error::CannotComplete;
    }
    return Error::Success;
}

} // namespace orvane::platform::ax
