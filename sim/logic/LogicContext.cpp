/*
 * Holds the state shared by the simulated application's pieces, with a time-ordered queue of
 * reactions that nothing here runs by itself: callers must call runDueReactions(). Log entries and
 * touch() both advance the revision, so a reader can compare numbers to notice a change.
 */
#include "sim/logic/LogicContext.h"

#include "platform/ax/Application.h"

namespace orvane::sim::logic {

LogicContext::LogicContext(qint32 pid, platform::Clock& clock)
    : clock_(clock), pid_(pid), application_(platform::ax::Application::make(pid, clock)) {}

std::recursive_mutex& LogicContext::mutex() const {
    return mutex_;
}

platform::Clock::TimePoint LogicContext::now() const {
    return clock_.now();
}

qint32 LogicContext::pid() const {
    return pid_;
}

const std::shared_ptr<platform::ax::Application>& LogicContext::application() const {
    return application_;
}

LogicContext::NodePtr LogicContext::root() const {
    return application_->root();
}

void LogicContext::after(Duration delay, std::function<void()> reaction) {
    reactions_.emplace(clock_.now() + delay, std::move(reaction));
}

void LogicContext::runDueReactions() {
    while (!reactions_.empty() && reactions_.begin()->first <= clock_.now()) {
        // Moved out and erased before it runs, because a reaction may call after() or quit(),
        // which alter the map. One it adds with no delay runs in this same loop.
        auto reaction = std::move(reactions_.begin()->second);
        reactions_.erase(reactions_.begin());
        reaction();
    }
}

void LogicContext::record(const QString& entry) {
    log_.append(entry);
    ++revision_;
}

QStringList LogicContext::log() const {
    return log_;
}

void LogicContext::touch() {
    ++revision_;
}

quint64 LogicContext::revision() const {
    return revision_;
}

void LogicContext::quit() {
    if (quit_)
        return;
    // Set before the callback, so a quit() called from there returns at once.
    quit_ = true;
    reactions_.clear();
    application_->quit();
    record(QStringLiteral("quit"));
    if (onQuit_)
        onQuit_();
}

bool LogicContext::hasQuit() const {
    return quit_;
}

void LogicContext::setOnQuit(std::function<void()> onQuit) {
    onQuit_ = std::move(onQuit);
}

} // namespace orvane::sim::logic
