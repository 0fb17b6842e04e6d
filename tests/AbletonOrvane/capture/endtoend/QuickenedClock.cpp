/*
 * Runs time faster than real: the time elapsed since construction is multiplied by an integer
 * factor for both readings, and sleeps are divided by it.
 */
#include "tests/AbletonOrvane/capture/endtoend/QuickenedClock.h"

namespace orvane::live::testing {

QuickenedClock::QuickenedClock(int factor)
    : factor_(factor), start_(std::chrono::steady_clock::now()), startDate_(QDateTime::currentDateTime()) {}

platform::Clock::TimePoint QuickenedClock::now() const {
    // With a factor of 10, two real seconds after construction read as start_ plus 20 s.
    return start_ + (std::chrono::steady_clock::now() - start_) * factor_;
}

QDateTime QuickenedClock::date() const {
    return startDate_.addMSecs(std::chrono::duration_cast<std::chrono::milliseconds>(now() - start_).count());
}

bool QuickenedClock::sleep(Duration duration, const platform::CancellationToken& cancel) {
    return !cancel.waitFor(duration / factor_);
}

} // namespace orvane::live::testing
