/*
 * A check without a tray queues the next one with one less left, until a yes or zero ends the
 * chain.
 */
#include "platform/ui/TrayWatch.h"

namespace orvane::platform {

TrayWatch::TrayWatch(Availability available, MainQueue& queue, QObject* parent)
    : QObject(parent), available_(std::move(available)), queue_(queue) {}

TrayWatch::~TrayWatch() {
    next_.cancel();
}

void TrayWatch::start() {
    next_.cancel();
    // 3 min / 1 s = 180: one check now, up to 180 delayed ones.
    check(int(patience / interval));
}

void TrayWatch::check(int left) {
    if (available_()) {
        emit appeared();
        return;
    }
    if (left > 0)
        next_ = queue_.postDelayed(interval, [this, left] { check(left - 1); });
}

} // namespace orvane::platform
