#pragma once
// A CapsuleLabel painted from a pixmap drawn once per look and size: the cards of the grid and
// of the cover flow show the same few badges, pickers and stars on every card.

#include "OrvaneCore/cards/CapsuleLabel.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace orvane {

class CapsuleSprite {
public:
    CapsuleSprite() = delete;

    // As CapsulePainter::paint.
    static void paint(QPainter& painter, const QRectF& rect, const CapsuleLabel& label);
    // As CapsulePainter::size, measured once per look.
    static QSizeF size(const CapsuleLabel& label);
    // Every field of the label.
    static QString key(const CapsuleLabel& label);
};

} // namespace orvane
