/*
 * Fills the background first and then draws both rails over it, each placed from its own edge of
 * the rectangle.
 */
#include "OrvaneCore/layouts/RackRailsBackground.h"
#include "OrvaneCore/layouts/RackColor.h"
#include "OrvaneCore/looks/Palette.h"

#include <QLinearGradient>
#include <QPainter>

namespace orvane {

QRectF RackRailsBackground::leftRail(const QRectF& rect) {
    return {rect.left() + railInset, rect.top(), railWidth, rect.height()};
}

QRectF RackRailsBackground::rightRail(const QRectF& rect) {
    // Mirrors the left rail: in a rectangle from 0 to 600 the rails span 12 to 34 and 566 to 588.
    return {rect.right() - railInset - railWidth, rect.top(), railWidth, rect.height()};
}

void RackRailsBackground::paint(QPainter& painter, const QRectF& rect) {
    painter.fillRect(rect, Palette::background());
    for (const QRectF rail : {leftRail(rect), rightRail(rect)}) {
        // Runs across the rail, lightest in the middle, which makes it look rounded.
        QLinearGradient gradient(rail.topLeft(), rail.topRight());
        gradient.setColorAt(0, RackColor::grey(0.10));
        gradient.setColorAt(0.5, RackColor::grey(0.17));
        gradient.setColorAt(1, RackColor::grey(0.09));
        painter.fillRect(rail, gradient);
    }
}

} // namespace orvane
