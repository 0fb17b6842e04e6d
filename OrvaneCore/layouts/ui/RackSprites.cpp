/*
 * Replaces repeated drawing of a small shape with a copy from the application's pixmap cache. The
 * position is split into a whole device pixel, where the copy lands, and a fraction of a pixel,
 * which is baked into the picture and its cache name.
 */
#include "OrvaneCore/layouts/ui/RackSprites.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <cmath>

namespace orvane {

namespace {

// The rasterizer's own precision: positions closer than this paint alike.
constexpr int steps = 64;
// Antialiasing spills over a shape's bounds (a thin pen is widened to a pixel).
constexpr qreal margin = 2;

} // namespace

void RackSprites::paint(QPainter& painter, const QRectF& shape, const QString& key, const Draw& draw) {
    const QRectF bounds = shape.adjusted(-margin, -margin, margin, margin);
    const QTransform world = painter.worldTransform();
    // A cached picture fits a plain translation only; scaled or rotated it would blur.
    if (world.type() > QTransform::TxTranslate || !painter.device()) {
        draw(painter);
        return;
    }
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QPointF device = world.map(bounds.topLeft()) * ratio;
    const QPoint whole(int(std::floor(device.x())), int(std::floor(device.y())));
    // At ratio 2, a left edge at 10.3 is device 20.6: whole 20, fraction 38 of 64. A fraction may
    // round up to 64, a full pixel, which the extra pixel in the sprite's size absorbs.
    const QPoint fraction(qRound((device.x() - whole.x()) * steps), qRound((device.y() - whole.y()) * steps));
    const QString name = QStringLiteral("orvane-rack|%1|%2|%3x%4|%5,%6")
                             .arg(key)
                             .arg(ratio)
                             .arg(bounds.width())
                             .arg(bounds.height())
                             .arg(fraction.x())
                             .arg(fraction.y());
    QPixmap sprite;
    if (!QPixmapCache::find(name, &sprite)) {
        const QPointF offset = QPointF(fraction) / steps;
        sprite = QPixmap(int(std::ceil(bounds.width() * ratio + offset.x())) + 1,
                         int(std::ceil(bounds.height() * ratio + offset.y())) + 1);
        sprite.setDevicePixelRatio(ratio);
        sprite.fill(Qt::transparent);
        QPainter drawing(&sprite);
        drawing.translate(offset / ratio - bounds.topLeft());
        draw(drawing);
        drawing.end();
        QPixmapCache::insert(name, sprite);
    }
    painter.save();
    // The translation is already part of the whole pixel, so leaving it set would apply it twice.
    painter.setWorldTransform(QTransform());
    painter.drawPixmap(QPointF(whole) / ratio, sprite);
    painter.restore();
}

} // namespace orvane
