#pragma once
// A main queue that a test pumps by hand, on virtual time. The thread that makes it is the
// main thread. Delayed work is due on the VirtualClock; advance() moves the clock and runs
// what falls due in order.

#include "platform/MainQueue.h"
#include "platform/fakes/VirtualClock.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace orvane::platform {

class ManualMainQueue : public MainQueue {
public:
    explicit ManualMainQueue(VirtualClock& clock);

    void post(std::function<void()> work) override;
    DelayedWork postDelayed(Clock::Duration delay, std::function<void()> work) override;
    bool isMainThread() const override;

    // Runs what is posted and what is due now, until nothing is left; returns how many ran.
    int runPending();
    // Moves the clock by `duration`, running delayed work at its due time along the way.
    void advance(Clock::Duration duration);
    // Pumps posted work (waiting in real time for workers) until `done` holds; false on time-out. The
    // default bound is generous: a loaded machine slows the workers down, and only a failing test waits it out.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(60));
    // Delayed work not yet run nor cancelled.
    int scheduledCount() const;

private:
    struct Delayed {
        Clock::TimePoint due;
        quint64 sequence;
        DelayedWork handle;
        std::function<void()> work;
    };

    std::function<void()> takeReady();

    VirtualClock& clock_;
    std::thread::id mainThread_;
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> ready_;
    std::vector<Delayed> delayed_;
    quint64 sequence_ = 0;
};

} // namespace orvane::platform
