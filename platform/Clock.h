#pragma once
// Time as the programs see it: a monotonic now() for deadlines, the wall-clock date() for
// what is shown and stored, and a sleep that a cancellation cuts short. Injected everywhere
// so tests run on virtual time.

#include "platform/CancellationToken.h"

#include <QDateTime>
#include <chrono>
#include <memory>

namespace orvane::platform {

class Clock {
public:
    using Duration = std::chrono::nanoseconds;
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;

    virtual TimePoint now() const = 0;
    virtual QDateTime date() const = 0;
    // True when the whole duration passed, false when `cancel` fired first.
    virtual bool sleep(Duration duration, const CancellationToken& cancel = CancellationToken()) = 0;

    static Clock& shared();
    static std::unique_ptr<Clock> makeShared();
};

} // namespace orvane::platform
