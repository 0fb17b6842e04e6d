#pragma once
// The mounting ear at either end of a rack module: a gradient towards the face, two screws and
// the dark edge line on its inner side; a trailing ear mirrors a leading one.

#include <QRectF>

class QPainter;

namespace orvane {

class RackEar {
public:
    enum class Alignment { leading, trailing };

    RackEar() = delete;
    static constexpr qreal screwInset = 12;
    // The ear filling `rect`; a trailing ear mirrors a leading one.
    static void paint(QPainter& painter, const QRectF& rect, Alignment alignment);
    // Where its two screws sit.
    static QPointF topScrew(const QRectF& rect);
    static QPointF bottomScrew(const QRectF& rect);
};

} // namespace orvane
