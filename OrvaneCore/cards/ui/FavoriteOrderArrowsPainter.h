#pragma once
// Draws a favourite's two order arrows, disabled ones dimmed, on their dark capsule when they sit
// on a picture. Used by the arrows' own widget and by the card grid, which paints without widgets.

#include "OrvaneCore/cards/FavoriteOrderArrows.h"

#include <QRectF>

class QPainter;

namespace orvane {

class FavoriteOrderArrowsPainter {
public:
    FavoriteOrderArrowsPainter() = delete;

    // `rect` has the arrows' size(); nothing is drawn without a context.
    static void paint(QPainter& painter, const QRectF& rect, const FavoriteOrderArrows& arrows);
};

} // namespace orvane
