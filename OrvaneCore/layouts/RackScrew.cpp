/*
 * Draws the screw in layers from the bottom up: shadow, shaded disc, rim, then the cross.
 */
#include "OrvaneCore/layouts/RackScrew.h"
#include "OrvaneCore/layouts/RackColor.h"

#include <QPainter>
#include <QRadialGradient>

namespace orvane {

void RackScrew::paint(QPainter& painter, const QPointF& centre) {
    // Paired with restore() below, so the caller's hints, pen, brush and transform come back
    // unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF head(centre.x() - side / 2, centre.y() - side / 2, side, side);
    // The shadow: a soft disc half a point down.
    painter.setPen(Qt::NoPen);
    painter.setBrush(RackColor::black(0.25));
    painter.drawEllipse(head.translated(0, 0.5).adjusted(-0.5, -0.5, 0.5, 0.5));
    painter.setBrush(RackColor::black(0.5));
    painter.drawEllipse(head.translated(0, 0.5));

    // The highlight sits up and left of the centre; the farthest rim point is 8.25 away, so a
    // radius of 8 spreads the shades over nearly the whole head.
    QRadialGradient gradient(head.left() + 0.35 * side, head.top() + 0.30 * side, 8);
    gradient.setColorAt(0, RackColor::grey(0.72));
    gradient.setColorAt(0.5, RackColor::grey(0.38));
    gradient.setColorAt(1, RackColor::grey(0.22));
    painter.setBrush(gradient);
    painter.drawEllipse(head);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(RackColor::black(0.6), 0.75));
    // Inset by half the 0.75 pen, which keeps the stroke inside the head.
    painter.drawEllipse(head.adjusted(0.375, 0.375, -0.375, -0.375));

    // Moving the origin to the centre first makes the rotation turn the cross in place.
    painter.translate(centre);
    painter.rotate(slotTurnDegrees); // clockwise on screen
    painter.setPen(Qt::NoPen);
    painter.setBrush(RackColor::black(0.65));
    painter.drawRoundedRect(QRectF(-3.5, -0.8, 7, 1.6), 0.8, 0.8);
    painter.drawRoundedRect(QRectF(-0.8, -3.5, 1.6, 7), 0.8, 0.8);
    painter.restore();
}

} // namespace orvane
