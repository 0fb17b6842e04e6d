#pragma once
// The two rails behind the rack, on the rack's dark background; they stay still while the
// modules scroll. A painter with no state.

#include <QRectF>

class QPainter;

namespace orvane {

class RackRailsBackground {
public:
    RackRailsBackground() = delete;
    static constexpr qreal railWidth = 22;
    static constexpr qreal railInset = 12;
    // The background and both rails over the whole of `rect`.
    static void paint(QPainter& painter, const QRectF& rect);
    static QRectF leftRail(const QRectF& rect);
    static QRectF rightRail(const QRectF& rect);
};

} // namespace orvane
