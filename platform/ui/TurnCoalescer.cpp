/*
 * A flag and one queued call to itself fold repeated requests into a single run.
 */
#include "platform/ui/TurnCoalescer.h"

namespace orvane::platform {

TurnCoalescer::TurnCoalescer(std::function<void()> run, QObject* parent) : QObject(parent), run_(std::move(run)) {}

void TurnCoalescer::request() {
    if (pending_)
        return;
    pending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the run, so that a request made inside run_() queues another turn.
            pending_ = false;
            run_();
        },
        Qt::QueuedConnection);
}

} // namespace orvane::platform
