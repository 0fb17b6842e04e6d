#pragma once
// An InputReceiver with scripted windows: it takes the mouse events that fall in them (only
// while frontmost, when asked so) and records what it received, in order.

#include "platform/InputReceiver.h"

#include <QList>
#include <QRectF>

#include <atomic>
#include <mutex>

namespace orvane::sim {

class RecordingReceiver : public platform::InputReceiver {
public:
    struct Event {
        QString what;
        quint16 keyCode = 0;
        quint64 flags = 0;
        QPointF point;
        bool operator==(const Event&) const = default;
    };

    void receiveKey(quint16 keyCode, quint64 flags, bool down) override {
        std::lock_guard lock(mutex_);
        events_.append({down ? QStringLiteral("keyDown") : QStringLiteral("keyUp"), keyCode, flags, {}});
    }
    bool offerMouse(Mouse kind, QPointF point, bool frontmostOnly) override {
        std::lock_guard lock(mutex_);
        if (frontmostOnly && !frontmost)
            return false;
        bool held = false;
        for (const QRectF& window : std::as_const(windows))
            held = held || window.contains(point);
        if (held) {
            const char* names[] = {"", "leftDown", "leftUp", "moved"};
            events_.append({QString::fromLatin1(names[int(kind)]), 0, 0, point});
        }
        return held;
    }
    QList<Event> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }

    QList<QRectF> windows;
    std::atomic<bool> frontmost{false};

private:
    mutable std::mutex mutex_;
    QList<Event> events_;
};

} // namespace orvane::sim
