#pragma once
// The real clock: steady_clock for now(), the system's wall clock for date().

#include "platform/Clock.h"

namespace orvane::platform {

class SystemClock : public Clock {
public:
    TimePoint now() const override;
    QDateTime date() const override;
    bool sleep(Duration duration, const CancellationToken& cancel = CancellationToken()) override;
};

} // namespace orvane::platform
