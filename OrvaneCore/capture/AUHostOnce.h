#pragma once
// Decides which of the racing answers of one out-of-process call counts: completion,
// invalidation and time-out each claim it, and only the first claim wins.

#include <mutex>

namespace orvane {

class AUHostOnce {
public:
    // True for the first caller only.
    bool claim() {
        std::lock_guard lock(mutex_);
        if (done_)
            return false;
        done_ = true;
        return true;
    }

private:
    std::mutex mutex_;
    bool done_ = false;
};

} // namespace orvane
