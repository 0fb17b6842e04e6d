#include "platform/ui/PaintCache.h"

#include <QPainter>
#include <QPixmapCache>
#include <QtMath>

namespace orvane::platform {

namespace {

// The top-left corner moved onto the device pixel grid: the engine then copies rows as they are.
QPointF snapped(const QPainter& painter, const QPointF& topLeft, qreal ratio) {
    const QTransform& world = painter.worldTransform();
    const QPointF device = world.map(topLeft) * ratio;
    const QPointF whole(qRound(device.x()), qRound(device.y()));
    return topLeft + (whole - device) / ratio;
}

template <typename Picture> void draw(QPainter& painter, const QPointF& topLeft, const Picture& picture) {
    if (!PaintCache::onlyTranslates(painter)) {
        if constexpr (std::is_same_v<Picture, QPixmap>)
            painter.drawPixmap(topLeft, picture);
        else
            painter.drawImage(topLeft, picture);
        return;
    }
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    if (smooth)
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QPointF at = snapped(painter, topLeft, picture.devicePixelRatio());
    if constexpr (std::is_same_v<Picture, QPixmap>)
        painter.drawPixmap(at, picture);
    else
        painter.drawImage(at, picture);
    if (smooth)
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

} // namespace

bool PaintCache::onlyTranslates(const QPainter& painter) {
    return painter.worldTransform().type() <= QTransform::TxTranslate;
}

void PaintCache::paint(QPainter& painter, const QRectF& rect, const QString& key, const Drawing& drawing) {
    if (rect.isEmpty())
        return;
    if (!onlyTranslates(painter)) {
        painter.save();
        painter.translate(rect.topLeft());
        drawing(painter, QRectF(QPointF(0, 0), rect.size()));
        painter.restore();
        return;
    }
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    const QSize pixels(qCeil(rect.width() * ratio), qCeil(rect.height() * ratio));
    const QString fullKey = key + QStringLiteral("|%1x%2@%3|%4")
                                      .arg(pixels.width())
                                      .arg(pixels.height())
                                      .arg(ratio)
                                      .arg(int(painter.renderHints()));
    QPixmap pixmap;
    if (!QPixmapCache::find(fullKey, &pixmap)) {
        pixmap = QPixmap(pixels);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter offscreen(&pixmap);
        offscreen.setRenderHints(painter.renderHints());
        drawing(offscreen, QRectF(QPointF(0, 0), rect.size()));
        offscreen.end();
        QPixmapCache::insert(fullKey, pixmap);
    }
    blit(painter, rect.topLeft(), pixmap);
}

void PaintCache::blit(QPainter& painter, const QPointF& topLeft, const QPixmap& pixmap) {
    draw(painter, topLeft, pixmap);
}

void PaintCache::blit(QPainter& painter, const QPointF& topLeft, const QImage& image) {
    draw(painter, topLeft, image);
}

} // namespace orvane::platform
