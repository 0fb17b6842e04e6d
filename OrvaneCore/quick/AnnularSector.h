#pragma once
// The outline of one segment of the wheel's ring: a slot's sector between two radii, its arcs
// trimmed by the same length at both radii so that neighbours keep a gap of even width. The
// wheel's segments fill and stroke it, and the uncomposited panel is shaped by it.

#include <QPolygonF>
#include <QRectF>

namespace orvane {

struct AnnularSector {
    int slot = 0;
    int count = 1; // at least 1
    double inner = 0;
    double outer = 0;

    // 19 points along the outer arc, then 19 back along the inner arc, around the rectangle's
    // centre (its size is ignored: radii are absolute).
    QPolygonF path(const QRectF& rect) const;
};

} // namespace orvane
