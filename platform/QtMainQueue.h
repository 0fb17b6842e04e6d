#pragma once
// The main queue of a running Qt application: work is queued on the application object's thread.

#include "platform/MainQueue.h"

namespace orvane::platform {

class QtMainQueue : public MainQueue {
public:
    void post(std::function<void()> work) override;
    DelayedWork postDelayed(Clock::Duration delay, std::function<void()> work) override;
    bool isMainThread() const override;
};

} // namespace orvane::platform
