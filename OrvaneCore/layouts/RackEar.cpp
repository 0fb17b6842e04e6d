/*
 * Paints an ear from its rectangle and side alone, with the gradient first so that the screws and
 * the edge line lie on top.
 */
#include "OrvaneCore/layouts/RackEar.h"
#include "OrvaneCore/layouts/RackColor.h"
#include "OrvaneCore/layouts/RackScrew.h"

#include <QLinearGradient>
#include <QPainter>

namespace orvane {

// The inset is measured to the screw's rim: with a top of 0 the centre lies at 12 + 5.5 = 17.5.
QPointF RackEar::topScrew(const QRectF& rect) {
    return {rect.center().x(), rect.top() + screwInset + RackScrew::side / 2};
}

QPointF RackEar::bottomScrew(const QRectF& rect) {
    return {rect.center().x(), rect.bottom() - screwInset - RackScrew::side / 2};
}

void RackEar::paint(QPainter& painter, const QRectF& rect, Alignment alignment) {
    const bool leading = alignment == Alignment::leading;
    // Swapping the end points mirrors the shading: the lighter grey is at the outer side for both
    // ears.
    QLinearGradient gradient(leading ? rect.topLeft() : rect.topRight(), leading ? rect.topRight() : rect.topLeft());
    gradient.setColorAt(0, RackColor::grey(0.30));
    gradient.setColorAt(1, RackColor::grey(0.18));
    painter.fillRect(rect, gradient);
    RackScrew::paint(painter, topScrew(rect));
    RackScrew::paint(painter, bottomScrew(rect));
    const qreal edge = leading ? rect.right() - 1 : rect.left();
    painter.fillRect(QRectF(edge, rect.top(), 1, rect.height()), RackColor::black(0.55));
}

} // namespace orvane
