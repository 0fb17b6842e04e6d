#pragma once
// An application as the accessibility layer sees it: the root of its element tree (the element
// made for its process), whether it has quit, how many requests reached it and how long it takes
// to answer. A simulated application owns one and registers it with Accessibility.

#include "platform/Clock.h"
#include "platform/ax/Element.h"
#include "platform/ax/Error.h"

#include <atomic>
#include <memory>

namespace orvane::platform::ax {

class Node;

class Application {
public:
    // Waits for slow answers on `clock`.
    static std::shared_ptr<Application> make(qint32 pid, Clock& clock = Clock::shared());

    qint32 pid() const;
    // The application element's node, of role "AXApplication".
    std::shared_ptr<Node> root() const;
    Element element() const;

    // From now on every request to one of its elements fails as a quit application's does
    // (CannotComplete), and its process has no application element any more.
    void quit();
    bool hasQuit() const;

    // Requests that reached it, answered or not. Setting a messaging time-out is not one, nor is
    // a request refused before it leaves this process (untrusted, null or vanished element).
    qint64 requestCount() const;

    // How long each request takes to be answered (none by default). A request whose element's
    // messaging time-out is shorter waits for the time-out and fails with CannotComplete.
    void setResponseTime(Clock::Duration duration);
    Clock::Duration responseTime() const;

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

private:
    friend class Accessibility;

    Application(qint32 pid, Clock& clock);

    // Counts a request to `node` and waits for its answer: Success, or why there is none.
    Error answer(const Node& node);

    const qint32 pid_;
    Clock& clock_;
    std::shared_ptr<Node> root_;
    std::atomic<bool> quit_{false};
    std::atomic<qint64> requests_{0};
    std::atomic<Clock::Duration::rep> responseTime_{0};
};

} // namespace orvane::platform::ax
