/*
 * Hands work to the event loop of the thread that owns the application object. Delayed work is
 * queued there first, so its timer starts on that thread and the delay counts from the moment the
 * loop picks it up.
 */
#include "platform/QtMainQueue.h"

#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

namespace orvane::platform {

void QtMainQueue::post(std::function<void()> work) {
    QCoreApplication* app = QCoreApplication::instance();
    Q_ASSERT(app);
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

DelayedWork QtMainQueue::postDelayed(Clock::Duration delay, std::function<void()> work) {
    DelayedWork handle;
    // Rounds up so that a fraction is not cut off: 1.2 ms becomes 2 ms, not 1.
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(delay);
    post([handle, ms, work = std::move(work)]() mutable {
        QTimer::singleShot(ms, Qt::PreciseTimer, QCoreApplication::instance(), [handle, work = std::move(work)] {
            // Checked as the timer fires: cancelling does not stop the timer, it only makes it do
            // nothing.
            if (!handle.isCancelled())
                work();
        });
    });
    return handle;
}

bool QtMainQueue::isMainThread() const {
    return MainThread::isCurrent();
}

} // namespace orvane::platform
