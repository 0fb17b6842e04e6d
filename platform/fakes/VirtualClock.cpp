/*
 * One time point behind a mutex drives everything: the date is the start date plus the time since
 * the origin. A sleep moves that time itself, or in manual mode blocks until another thread moves
 * it, woken by the condition variable.
 */
#include "platform/fakes/VirtualClock.h"

namespace orvane::platform {

// The clock starts at 1000 hours, not at zero, so a time point computed a little before the start
// stays positive.
VirtualClock::VirtualClock(QDateTime start)
    : origin_(TimePoint(std::chrono::hours(1000))), now_(origin_), startDate_(std::move(start)) {}

Clock::TimePoint VirtualClock::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

QDateTime VirtualClock::date() const {
    std::lock_guard lock(mutex_);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now_ - origin_).count();
    return startDate_.addMSecs(ms);
}

bool VirtualClock::sleep(Duration duration, const CancellationToken& cancel) {
    std::unique_lock lock(mutex_);
    if (cancel.isCancelled())
        return false;
    if (!manual_) {
        now_ += duration;
        moved_.notify_all();
        return true;
    }
    // The deadline is fixed on entry: a later setManual(false) does not by itself release this
    // sleeper.
    const TimePoint deadline = now_ + duration;
    ++sleepers_;
    // The token has no way to wake this wait, so it is polled.
    while (now_ < deadline && !cancel.isCancelled())
        moved_.wait_for(lock, std::chrono::milliseconds(1));
    --sleepers_;
    // A deadline reached counts as a full sleep, even if the token was cancelled meanwhile.
    return now_ >= deadline;
}

void VirtualClock::setManual(bool manual) {
    std::lock_guard lock(mutex_);
    manual_ = manual;
}

void VirtualClock::advance(Duration duration) {
    std::lock_guard lock(mutex_);
    now_ += duration;
    moved_.notify_all();
}

void VirtualClock::advanceTo(TimePoint time) {
    std::lock_guard lock(mutex_);
    // Never backwards: work run by a queue may already have slept the clock past the time asked
    // for.
    if (time > now_)
        now_ = time;
    moved_.notify_all();
}

void VirtualClock::setDate(const QDateTime& date) {
    std::lock_guard lock(mutex_);
    // Solves date() for the start: 5000 ms after the origin, the start becomes `date` less 5 s, so
    // date() gives `date` now and moves on from there. now() is unaffected.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now_ - origin_).count();
    startDate_ = date.addMSecs(-ms);
}

int VirtualClock::sleepers() const {
    std::lock_guard lock(mutex_);
    return sleepers_;
}

Clock::Duration VirtualClock::elapsed() const {
    std::lock_guard lock(mutex_);
    return now_ - origin_;
}

} // namespace orvane::platform
