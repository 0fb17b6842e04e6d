#pragma once
// The handle of work posted with a delay on the main queue: cancel() before it runs and it never runs.

#include <atomic>
#include <memory>

namespace orvane::platform {

class DelayedWork {
public:
    DelayedWork() : cancelled_(std::make_shared<std::atomic<bool>>(false)) {}

    void cancel() const { cancelled_->store(true); }
    bool isCancelled() const { return cancelled_->load(); }

private:
    std::shared_ptr<std::atomic<bool>> cancelled_;
};

} // namespace orvane::platform
