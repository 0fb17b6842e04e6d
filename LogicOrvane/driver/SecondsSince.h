#pragma once
// The time elapsed since a moment of the clock, in seconds, for the journal's lines.

#include "platform/Clock.h"

#include <chrono>

namespace orvane::logic {

inline double secondsSince(const platform::Clock& clock, platform::Clock::TimePoint start) {
    return std::chrono::duration<double>(clock.now() - start).count();
}

} // namespace orvane::logic
