/*
 * Paints the up and down arrows into a rectangle the caller chooses, with a translucent black
 * capsule behind them when they sit on an image. The painter's state is saved and restored around
 * the drawing, so the caller's pen, brush and hints survive.
 */
#include "OrvaneCore/cards/ui/FavoriteOrderArrowsPainter.h"

#include "platform/ui/SymbolIcons.h"

#include <QPainter>
#include <QtMath>

namespace orvane {

void FavoriteOrderArrowsPainter::paint(QPainter& painter, const QRectF& rect, const FavoriteOrderArrows& arrows) {
    if (!arrows.isShown())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (arrows.onImage) {
        // Half the shorter side gives fully round ends: 40 by 20 has a radius of 10.
        const qreal radius = std::min(rect.width(), rect.height()) / 2.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.55f));
        painter.drawRoundedRect(rect, radius, radius);
    }
    const int side = qCeil(arrows.symbolPointSize());
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    auto drawArrow = [&](const QString& symbol, const QRectF& frame, bool enabled) {
        const QColor color = QColor::fromRgbF(1, 1, 1, enabled ? 0.9f : 0.3f);
        const QPixmap pixmap = platform::SymbolIcons::pixmap(symbol, side, color, ratio);
        // The frames are relative to the arrows' own origin, so they are moved to the rectangle's
        // corner before the symbol is centred.
        const QPointF centre = frame.translated(rect.topLeft()).center();
        painter.drawPixmap(QRectF(centre - QPointF(side / 2.0, side / 2.0), QSizeF(side, side)), pixmap, pixmap.rect());
    };
    drawArrow(QStringLiteral("chevron.up"), arrows.upRect(), arrows.canMoveUp());
    drawArrow(QStringLiteral("chevron.down"), arrows.downRect(), arrows.canMoveDown());
    painter.restore();
}

} // namespace orvane
