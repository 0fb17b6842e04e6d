/*
 * Every copy of a task points at one shared state, so a cancel or an end marked through one copy
 * is seen through the others, and the methods can be const. The end flag has its own mutex and
 * condition variable, apart from the token.
 */
#include "OrvaneCore/capture/CaptureTask.h"

#include <condition_variable>
#include <mutex>

namespace orvane {

struct CaptureTask::State {
    platform::CancellationToken token;
    mutable std::mutex mutex;
    mutable std::condition_variable ended;
    bool finished = false;
};

CaptureTask::CaptureTask() : state_(std::make_shared<State>()) {}

const platform::CancellationToken& CaptureTask::token() const {
    return state_->token;
}

void CaptureTask::cancel() const {
    state_->token.cancel();
}

bool CaptureTask::isCancelled() const {
    return state_->token.isCancelled();
}

void CaptureTask::markFinished() const {
    {
        std::lock_guard lock(state_->mutex);
        state_->finished = true;
    }
    state_->ended.notify_all();
}

bool CaptureTask::isFinished() const {
    std::lock_guard lock(state_->mutex);
    return state_->finished;
}

bool CaptureTask::waitUntilFinished(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(state_->mutex);
    // The predicate is tested before sleeping too, so an end marked earlier returns true at once,
    // and a spurious wake does not count as an end.
    return state_->ended.wait_for(lock, timeout, [this] { return state_->finished; });
}

} // namespace orvane
