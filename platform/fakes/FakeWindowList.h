#pragma once
// A window list for tests: scripted entries, each set taking effect at a time of the clock it
// reads (a VirtualClock), so a window can appear or go while a finder polls.

#include "platform/Clock.h"
#include "platform/WindowList.h"

#include <QRectF>
#include <mutex>
#include <vector>

namespace orvane::platform {

class FakeWindowList : public WindowList {
public:
    explicit FakeWindowList(const Clock& clock);

    QList<QVariantMap> onScreenWindows() const override;
    double titleBarHeight() const override;

    // The entries from now on.
    void setWindows(QList<QVariantMap> windows);
    // The entries from `delay` after now, until a later step.
    void setWindowsAfter(Clock::Duration delay, QList<QVariantMap> windows);
    void setTitleBarHeight(double height);

    // One entry as the real list writes it.
    static QVariantMap entry(quint32 number, qint64 pid, const QString& owner, const QString& title,
                             const QRectF& bounds, int layer = 0);

    mutable int reads = 0;

private:
    struct Step {
        Clock::TimePoint from;
        QList<QVariantMap> windows;
    };

    const Clock& clock_;
    mutable std::mutex mutex_;
    std::vector<Step> steps_; // by time
    double titleBarHeight_ = 0;
};

} // namespace orvane::platform
