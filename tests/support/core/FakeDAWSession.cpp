/*
 * Puts each session call through the same steps: record it in the shared Script under its mutex,
 * run the test's handler with the mutex released, then wait while the script is held. Recording
 * comes first, so a call whose handler throws still appears in the record.
 */
#include "tests/support/core/FakeDAWSession.h"

namespace orvane::testing {

QList<InsertionRequest> FakeDAWSession::Script::insertedRequests() const {
    std::lock_guard lock(mutex_);
    return inserted_;
}

QList<StripCleanup> FakeDAWSession::Script::clears() const {
    std::lock_guard lock(mutex_);
    return clears_;
}

int FakeDAWSession::Script::environmentLogs() const {
    std::lock_guard lock(mutex_);
    return environmentLogs_;
}

void FakeDAWSession::Script::hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
}

void FakeDAWSession::Script::release() {
    {
        std::lock_guard lock(mutex_);
        held_ = false;
    }
    // Sessions sharing the script may be blocked together, so all are woken, after the mutex is
    // free for them to retake.
    released_.notify_all();
}

int FakeDAWSession::Script::waiting() const {
    std::lock_guard lock(mutex_);
    return waiting_;
}

void FakeDAWSession::Script::waitWhileHeld() {
    std::unique_lock lock(mutex_);
    // When nothing is held, the count rises and falls under one lock, so waiting() doesn't see a
    // call that passes straight through.
    ++waiting_;
    released_.wait(lock, [this] { return !held_; });
    --waiting_;
}

FakeDAWSession::FakeDAWSession(std::shared_ptr<Script> script, qint64 processIdentifier, Log log)
    : script_(std::move(script)), processIdentifier_(processIdentifier), log_(std::move(log)) {}

void FakeDAWSession::logEnvironment() {
    {
        std::lock_guard lock(script_->mutex_);
        ++script_->environmentLogs_;
    }
    if (script_->onLogEnvironment)
        script_->onLogEnvironment(log_);
    script_->waitWhileHeld();
}

QString FakeDAWSession::insert(const InsertionRequest& request) {
    {
        std::lock_guard lock(script_->mutex_);
        script_->inserted_ << request;
    }
    // Called without the lock, so a handler can itself use insertedRequests() or hold(); the mutex
    // is not recursive and would deadlock.
    const QString text = script_->onInsert
                             ? script_->onInsert(request, log_)
                             : QString::fromUtf8("« ") + request.pluginName + QString::fromUtf8(" » inséré.");
    script_->waitWhileHeld();
    return text;
}

QString FakeDAWSession::clear(StripCleanup cleanup) {
    {
        std::lock_guard lock(script_->mutex_);
        script_->clears_ << cleanup;
    }
    const QString text = script_->onClear ? script_->onClear(cleanup, log_) : cleanup.title();
    script_->waitWhileHeld();
    return text;
}

} // namespace orvane::testing
