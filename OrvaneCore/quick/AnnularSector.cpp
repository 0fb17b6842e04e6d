#include "OrvaneCore/quick/AnnularSector.h"

#include "OrvaneCore/quick/WheelGeometry.h"

#include <cmath>
#include <numbers>

namespace orvane {

namespace {

constexpr int arcSteps = 18;

void appendArc(QPolygonF& polygon, QPointF centre, double radius, double middle, double half, bool backwards) {
    const double trim = WheelGeometry::segmentInset / radius;
    const double from = middle - half + trim;
    const double span = 2 * (half - trim);
    for (int i = 0; i <= arcSteps; ++i) {
        const int k = backwards ? arcSteps - i : i;
        const double a = from + span * k / arcSteps;
        polygon << QPointF(centre.x() + radius * std::cos(a), centre.y() + radius * std::sin(a));
    }
}

} // namespace

QPolygonF AnnularSector::path(const QRectF& rect) const {
    const QPointF centre = rect.center();
    const double middle = WheelGeometry::angle(slot, count);
    const double half = std::numbers::pi / count;
    QPolygonF polygon;
    polygon.reserve(2 * (arcSteps + 1));
    appendArc(polygon, centre, outer, middle, half, false);
    appendArc(polygon, centre, inner, middle, half, true);
    return polygon;
}

} // namespace orvane
