#pragma once
// Virtual time for tests. By default a sleep moves the clock by its duration and returns at
// once; in manual mode a sleeper waits until advance() passes its deadline or it is cancelled.
// The date moves with the clock from a fixed start.

#include "platform/Clock.h"

#include <condition_variable>
#include <mutex>

namespace orvane::platform {

class VirtualClock : public Clock {
public:
    explicit VirtualClock(QDateTime start = QDateTime(QDate(2025, 3, 14), QTime(9, 5), Qt::UTC));

    TimePoint now() const override;
    QDateTime date() const override;
    bool sleep(Duration duration, const CancellationToken& cancel = CancellationToken()) override;

    void setManual(bool manual);
    void advance(Duration duration);
    void advanceTo(TimePoint time);
    void setDate(const QDateTime& date);
    // Sleeps in progress (manual mode); a test waits for a worker to reach its pause with it.
    int sleepers() const;
    Duration elapsed() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable moved_;
    TimePoint origin_;
    TimePoint now_;
    QDateTime startDate_;
    bool manual_ = false;
    int sleepers_ = 0;
};

} // namespace orvane::platform
