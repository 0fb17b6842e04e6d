#include "tests/AbletonOrvane/capture/endtoend/QuickenedClock.h"

namespace orvane::live::testing {

QuickenedClock::QuickenedClock(int factor) : factor_(factor), start_(std::chrono::steady_clock::now()) {}

platform::Clock::TimePoint QuickenedClock::now() const {
    return start_ + (std::chrono::steady_clock::now() - start_) * factor_;
}

QDateTime QuickenedClock::date() const {
    return QDateTime::currentDateTime();
}

bool QuickenedClock::sleep(Duration duration, const platform::CancellationToken& cancel) {
    return !cancel.waitFor(duration / factor_);
}

} // namespace orvane::live::testing
