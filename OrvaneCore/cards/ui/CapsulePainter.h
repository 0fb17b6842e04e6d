#pragma once
// Measures and draws a CapsuleLabel: for the grid's delegate, which paints cards without
// widgets, for CapsuleButton, and as a pixmap for the drag preview.

#include "OrvaneCore/cards/CapsuleLabel.h"

#include <QPixmap>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace orvane {

class CapsulePainter {
public:
    CapsulePainter() = delete;

    static QFont font(const CapsuleLabel& label);
    // The padded content; the whole capsule is the hit area.
    static QSizeF size(const CapsuleLabel& label);
    // The content centred in `rect`, on a capsule filling it.
    static void paint(QPainter& painter, const QRectF& rect, const CapsuleLabel& label);
    // The capsule alone on a transparent pixmap of size(), for a drag.
    static QPixmap pixmap(const CapsuleLabel& label, qreal devicePixelRatio = 1);
};

} // namespace orvane
