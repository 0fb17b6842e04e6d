#pragma once
// An application as the accessibility layer sees it: the root of its element tree (the element
// made for its process), whether it has quit, how many requests reached it and how long it takes
// to answer. A simulated application owns one and registers it with Accessibility, or serves it
// to other processes; either way its requests are answered here.

#include "platform/CancellationToken.h"
#include "platform/Clock.h"
#include "platform/ax/Element.h"
#include "platform/ax/Error.h"
#include "platform/ax/Value.h"

#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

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

    // How long each request takes to be answered (none by default), unless its element has a
    // response time of its own (Node::setResponseTime). A request whose element's messaging
    // time-out is shorter waits for the time-out and fails with CannotComplete.
    void setResponseTime(Clock::Duration duration);
    Clock::Duration responseTime() const;

    // Runs before each request is answered, on the thread that answers it (a simulator's due
    // reactions); it may change the tree.
    void setBeforeRequest(std::function<void()> hook);

    // The request side, the same for requests made in this process and for a server's remote
    // clients. Each counts the request, runs the hook, waits for the element's response time and
    // answers from the tree: InvalidUIElement once `node` has left this application's tree,
    // CannotComplete once it has quit. A wait longer than `bound` lasts `bound` and fails with
    // CannotComplete; one that `cancel` cuts short fails the same way.
    struct Wait {
        std::optional<Clock::Duration> bound;
        const CancellationToken* cancel = nullptr;
        // The tree's lock, when the caller found the node's application under it: the request
        // takes that hold over and lets it go before the hook, a wait or a callback.
        std::unique_lock<std::recursive_mutex>* tree = nullptr;
    };
    Error copyAttributeValue(Node& node, const QString& attribute, std::optional<Value>& value, const Wait& wait);
    // `values` is the list of `attributes` in order, an unreadable one as an error value in its
    // place; with `stopOnError` the first such error is the answer.
    Error copyMultipleAttributeValues(Node& node, const QStringList& attributes, bool stopOnError,
                                      std::optional<Value>& values, const Wait& wait);
    Error copyActionNames(Node& node, std::optional<Value>& names, const Wait& wait);
    Error performAction(Node& node, const QString& action, const Wait& wait);
    Error setAttributeValue(Node& node, const QString& attribute, const Value& value, const Wait& wait);

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

private:
    Application(qint32 pid, Clock& clock);

    // Lets go of the caller's hold of the tree's lock, if it has one.
    static void release(const Wait& wait);
    // Counts a request to `node` and waits for its answer: Success, or why there is none. The
    // caller's hold of the tree's lock is let go before the hook runs or the answer is waited for.
    Error answer(const Node& node, const Wait& wait);

    const qint32 pid_;
    Clock& clock_;
    std::shared_ptr<Node> root_;
    std::atomic<bool> quit_{false};
    std::atomic<qint64> requests_{0};
    std::atomic<Clock::Duration::rep> responseTime_{0};
    std::mutex hookMutex_;
    std::function<void()> beforeRequest_;
    std::atomic<bool> hasHook_{false};
};

} // namespace orvane::platform::ax
