/*
 * Keeps the flag in one mutex-guarded State that copies of a token share. cancel() sets it and
 * wakes the threads blocked in waitFor(); nothing here resets it.
 */
#include "platform/CancellationToken.h"

#include <condition_variable>
#include <mutex>

namespace orvane::platform {

struct CancellationToken::State {
    std::mutex mutex;
    std::condition_variable changed;
    bool cancelled = false;
};

CancellationToken::CancellationToken() : state_(std::make_shared<State>()) {}

void CancellationToken::cancel() const {
    {
        std::lock_guard lock(state_->mutex);
        state_->cancelled = true;
    }
    state_->changed.notify_all();
}

bool CancellationToken::isCancelled() const {
    std::lock_guard lock(state_->mutex);
    return state_->cancelled;
}

bool CancellationToken::waitFor(std::chrono::nanoseconds duration) const {
    std::unique_lock lock(state_->mutex);
    // The predicate is checked before blocking, so an already fired token returns true at once.
    return state_->changed.wait_for(lock, duration, [this] { return state_->cancelled; });
}

} // namespace orvane::platform
