#pragma once
// What every piece of the simulated Logic shares: the one lock they all run under, the clock and
// the reactions due on it, the application whose tree they fill, the log of what reached Logic and
// what it did, the revision of what its windows show, and whether it has quit. It takes no lock of
// its own: the pieces' callers hold mutex().

#include "platform/Clock.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace orvane::platform::ax {
class Application;
class Node;
} // namespace orvane::platform::ax

namespace orvane::sim::logic {

class LogicContext {
public:
    using Duration = platform::Clock::Duration;
    using NodePtr = std::shared_ptr<platform::ax::Node>;

    LogicContext(qint32 pid, platform::Clock& clock);

    std::recursive_mutex& mutex() const;
    platform::Clock::TimePoint now() const;
    qint32 pid() const;
    const std::shared_ptr<platform::ax::Application>& application() const;
    // The application's element.
    NodePtr root() const;

    // Runs `reaction` once `delay` has passed on the clock, at the first request or input after.
    void after(Duration delay, std::function<void()> reaction);
    // Runs every reaction that is due, in the order they fall due.
    void runDueReactions();

    // Adds `entry` to the log; what the windows show has changed with it.
    void record(const QString& entry);
    QStringList log() const;
    // What the windows show has changed.
    void touch();
    quint64 revision() const;

    // Every request fails from now on as a quit application's, and no reaction runs any more.
    void quit();
    bool hasQuit() const;
    // Runs once it has quit, for whatever reason.
    void setOnQuit(std::function<void()> onQuit);

    LogicContext(const LogicContext&) = delete;
    LogicContext& operator=(const LogicContext&) = delete;

private:
    mutable std::recursive_mutex mutex_;
    platform::Clock& clock_;
    const qint32 pid_;
    std::shared_ptr<platform::ax::Application> application_;
    std::multimap<platform::Clock::TimePoint, std::function<void()>> reactions_;
    QStringList log_;
    std::atomic<quint64> revision_{0};
    bool quit_ = false;
    std::function<void()> onQuit_;
};

} // namespace orvane::sim::logic
