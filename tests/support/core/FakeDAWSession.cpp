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

FakeDAWSession::FakeDAWSession(std::shared_ptr<Script> script, qint64 processIdentifier, Log log)
    : script_(std::move(script)), processIdentifier_(processIdentifier), log_(std::move(log)) {}

void FakeDAWSession::logEnvironment() {
    {
        std::lock_guard lock(script_->mutex_);
        ++script_->environmentLogs_;
    }
    if (script_->onLogEnvironment)
        script_->onLogEnvironment(log_);
}

QString FakeDAWSession::insert(const InsertionRequest& request) {
    {
        std::lock_guard lock(script_->mutex_);
        script_->inserted_ << request;
    }
    if (script_->onInsert)
        return script_->onInsert(request, log_);
    return QString::fromUtf8("« ") + request.pluginName + QString::fromUtf8(" » inséré.");
}

QString FakeDAWSession::clear(StripCleanup cleanup) {
    {
        std::lock_guard lock(script_->mutex_);
        script_->clears_ << cleanup;
    }
    if (script_->onClear)
        return script_->onClear(cleanup, log_);
    return cleanup.title();
}

} // namespace orvane::testing
