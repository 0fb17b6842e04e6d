/*
 * Takes now() from a clock that does not jump when the wall time is set, date() from local time,
 * and sleeps by waiting on the cancellation token, returning the opposite of the wait's result.
 */
#include "platform/SystemClock.h"

namespace orvane::platform {

Clock::TimePoint SystemClock::now() const {
    return std::chrono::steady_clock::now();
}

QDateTime SystemClock::date() const {
    return QDateTime::currentDateTime();
}

bool SystemClock::sleep(Duration duration, const CancellationToken& cancel) {
    return !cancel.waitFor(duration);
}

} // namespace orvane::platform
