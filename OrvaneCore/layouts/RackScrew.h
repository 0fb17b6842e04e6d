#pragma once
// A screw head on a rack ear: a shaded disc with its rim, a slotted cross turned 20° and a
// small shadow. A painter with no state.

#include <QRectF>

class QPainter;

namespace orvane {

class RackScrew {
public:
    RackScrew() = delete;
    static constexpr qreal side = 11;
    static constexpr qreal slotTurnDegrees = 20;
    // The head centred on `centre`, with its shadow.
    static void paint(QPainter& painter, const QPointF& centre);
};

} // namespace orvane
