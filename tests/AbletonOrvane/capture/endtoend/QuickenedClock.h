#pragma once
// Real time run `factor` times faster: a sleep takes a `factor`th of its duration and now() and
// the date move `factor` times as fast, so that the capture's waits keep their order against a
// real program.

#include "platform/Clock.h"

namespace orvane::live::testing {

class QuickenedClock : public platform::Clock {
public:
    explicit QuickenedClock(int factor);

    TimePoint now() const override;
    QDateTime date() const override;
    bool sleep(Duration duration, const platform::CancellationToken& cancel = platform::CancellationToken()) override;

private:
    int factor_;
    TimePoint start_;
    QDateTime startDate_;
};

} // namespace orvane::live::testing
