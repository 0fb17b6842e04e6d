/*
 * Replays a script of window sets against a clock: a read returns the step with the latest start
 * that is not in the future, or an empty list before the first one. Reads and script changes share
 * a mutex, so a finder may poll from another thread.
 */
#include "platform/fakes/FakeWindowList.h"

#include <QRectF>
#include <algorithm>

namespace orvane::platform {

FakeWindowList::FakeWindowList(const Clock& clock) : clock_(clock) {}

QList<QVariantMap> FakeWindowList::onScreenWindows() const {
    std::lock_guard lock(mutex_);
    ++reads;
    const auto now = clock_.now();
    const Step* current = nullptr;
    // Steps are in ascending order, so the last match wins: with steps at 0 and 5 s, a read at 3 s
    // gives the first and one at 5 s the second.
    for (const auto& step : steps_) {
        if (step.from <= now) {
            current = &step;
        }
    }
    return current ? current->windows : QList<QVariantMap>();
}

double FakeWindowList::titleBarHeight() const {
    std::lock_guard lock(mutex_);
    return titleBarHeight_;
}

void FakeWindowList::setWindows(QList<QVariantMap> windows) {
    // A zero delay also drops every step planned for later.
    setWindowsAfter(Clock::Duration::zero(), std::move(windows));
}

void FakeWindowList::setWindowsAfter(Clock::Duration delay, QList<QVariantMap> windows) {
    std::lock_guard lock(mutex_);
    const auto from = clock_.now() + delay;
    // A new script replaces what was planned from that time on.
    std::erase_if(steps_, [&](const Step& step) { return step.from >= from; });
    // Appending keeps the order, since only earlier steps are left: with steps at 0, 2 and 5 s, a
    // new one at 2 s leaves 0 and 2.
    steps_.push_back({from, std::move(windows)});
}

void FakeWindowList::setTitleBarHeight(double height) {
    std::lock_guard lock(mutex_);
    titleBarHeight_ = height;
}

QVariantMap FakeWindowList::entry(quint32 number, qint64 pid, const QString& owner,
                                  const QString& title, const QRectF& bounds, int layer) {
    return {
        {numberKey, number},
        {ownerPidKey, pid},
        {ownerNameKey, owner},
        {nameKey, title},
        {layerKey, layer},
        {alphaKey, 1.0},
        {boundsKey, QVariantMap{{"X", bounds.x()},
                                {"Y", bounds.y()},
                                {"Width", bounds.width()},
                                {"Height", bounds.height()}}},
    };
}

} // namespace orvane::platform
