#pragma once
// The brushed-metal lines on a rack module's face: one line 1 high every 2, in a repeating run of
// faint white opacities. A painter with no state; it takes no part in hit testing.

#include <QList>
#include <QRectF>

class QPainter;

namespace orvane {

class BrushedTexture {
public:
    struct Line {
        qreal y = 0;
        qreal opacity = 0; // of white
        bool operator==(const Line&) const = default;
    };

    BrushedTexture() = delete;

    static constexpr qreal pitch = 2;
    static constexpr qreal opacities[] = {0.035, 0, 0.02, 0.05, 0, 0.015};

    // The lines of an area `height` high, from the top; none for 0 or less.
    static QList<Line> lines(qreal height);
    static void paint(QPainter& painter, const QRectF& rect);
};

} // namespace orvane
