/*
 * Work waits in two stores under one mutex: posted work in order of arrival, and delayed work
 * stamped with a due time on the virtual clock. takeReady() hands out one item at a time,
 * runPending() loops on it, and advance() and runUntil() loop on runPending(). Work runs on the
 * thread that pumps, after the mutex is released, so it may itself post more.
 */
#include "platform/fakes/ManualMainQueue.h"

#include <algorithm>

namespace orvane::platform {

ManualMainQueue::ManualMainQueue(VirtualClock& clock) : clock_(clock), mainThread_(std::this_thread::get_id()) {}

void ManualMainQueue::post(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        ready_.push_back(std::move(work));
    }
    posted_.notify_all();
}

DelayedWork ManualMainQueue::postDelayed(Clock::Duration delay, std::function<void()> work) {
    DelayedWork handle;
    std::lock_guard lock(mutex_);
    // The sequence breaks ties, so that items with the same due time run in the order they were
    // scheduled.
    delayed_.push_back({clock_.now() + delay, sequence_++, handle, std::move(work)});
    return handle;
}

bool ManualMainQueue::isMainThread() const {
    return std::this_thread::get_id() == mainThread_;
}

std::function<void()> ManualMainQueue::takeReady() {
    std::lock_guard lock(mutex_);
    // Posted work goes first, even ahead of delayed work that is overdue.
    if (!ready_.empty()) {
        auto work = std::move(ready_.front());
        ready_.pop_front();
        return work;
    }
    const auto now = clock_.now();
    auto due = delayed_.end();
    // The vector is unsorted, so all of it is searched for the smallest due time, then sequence.
    // With (5, #0), (3, #1) and (3, #2) at time 5, #1 is taken.
    for (auto it = delayed_.begin(); it != delayed_.end(); ++it) {
        if (it->due <= now &&
            (due == delayed_.end() || std::tie(it->due, it->sequence) < std::tie(due->due, due->sequence)))
            due = it;
    }
    if (due == delayed_.end())
        return {};
    Delayed item = std::move(*due);
    delayed_.erase(due);
    // Cancellation is checked when the closure runs, so a cancelled item still counts in
    // runPending()'s total.
    return [item = std::move(item)] {
        if (!item.handle.isCancelled())
            item.work();
    };
}

int ManualMainQueue::runPending() {
    int count = 0;
    while (auto work = takeReady()) {
        work();
        ++count;
    }
    return count;
}

void ManualMainQueue::advance(Clock::Duration duration) {
    const auto target = clock_.now() + duration;
    runPending();
    for (;;) {
        std::optional<Clock::TimePoint> next;
        {
            std::lock_guard lock(mutex_);
            // Searched afresh on each turn, because the work just run may have scheduled more
            // before the target. From 0 to a target of 20 with items at 10 and 30, the clock stops
            // at 10, then at 20, and the second item stays queued.
            for (const Delayed& item : delayed_)
                if (item.due <= target && (!next || item.due < *next))
                    next = item.due;
        }
        if (!next)
            break;
        clock_.advanceTo(*next);
        runPending();
    }
    clock_.advanceTo(target);
    runPending();
}

bool ManualMainQueue::runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    // The bound is in real time, and `done` is tested before it, so even a zero timeout pumps and
    // tests once.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        runPending();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Short waits: `done` may turn true without anything being posted.
        std::unique_lock lock(mutex_);
        posted_.wait_for(lock, std::chrono::milliseconds(2), [this] { return !ready_.empty(); });
    }
}

int ManualMainQueue::scheduledCount() const {
    std::lock_guard lock(mutex_);
    return int(std::count_if(delayed_.begin(), delayed_.end(),
                             [](const Delayed& item) { return !item.handle.isCancelled(); }));
}

} // namespace orvane::platform
