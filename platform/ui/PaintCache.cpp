/*
 * Renders a drawing once into an off-screen pixmap held in QPixmapCache, then copies it unscaled
 * onto the device's pixel grid. paint() and paintParts() fetch the pixmap through cached();
 * paint() leaves the copy to blit(), while paintParts() copies regions itself, and both place it
 * with OnPixels. When the painter does more than translate, both skip the cache and call
 * drawItself(). QPixmapCache is shared by the whole application, so keys must be distinct across
 * its users.
 */
#include "platform/ui/PaintCache.h"

#include <QPainter>
#include <QPixmapCache>
#include <QtMath>

namespace orvane::platform {

namespace {

// While it lives, the painter draws on whole device pixels from `at`, with no smoothing. The
// world transform is set aside rather than offset by a fraction, which would leave the point a
// rounding error off the grid and send the copy down the engine's resampling path.
class OnPixels {
public:
    OnPixels(QPainter& painter, const QPointF& topLeft, qreal ratio)
        : painter_(painter), world_(painter.worldTransform()),
          smooth_(painter.testRenderHint(QPainter::SmoothPixmapTransform)) {
        // At ratio 2 with no translation, (10.3, 5.2) maps to (20.6, 10.4) in device pixels,
        // rounds to (21, 10) and becomes (10.5, 5) in logical units.
        const QPointF device = world_.map(topLeft) * ratio;
        at = QPointF(qRound(device.x()), qRound(device.y())) / ratio;
        painter.setWorldTransform(QTransform());
        if (smooth_)
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    }
    // Puts back the caller's transform, and turns smoothing on again if it was on before. The
    // object must therefore live until the copying is done.
    ~OnPixels() {
        painter_.setWorldTransform(world_);
        if (smooth_)
            painter_.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    OnPixels(const OnPixels&) = delete;
    OnPixels& operator=(const OnPixels&) = delete;

    QPointF at;

private:
    QPainter& painter_;
    QTransform world_;
    bool smooth_;
};

template <typename Picture> void draw(QPainter& painter, const QPointF& topLeft, const Picture& picture) {
    if (!PaintCache::onlyTranslates(painter)) {
        if constexpr (std::is_same_v<Picture, QPixmap>)
            painter.drawPixmap(topLeft, picture);
        else
            painter.drawImage(topLeft, picture);
        return;
    }
    const OnPixels pixels(painter, topLeft, picture.devicePixelRatio());
    if constexpr (std::is_same_v<Picture, QPixmap>)
        painter.drawPixmap(pixels.at, picture);
    else
        painter.drawImage(pixels.at, picture);
}

} // namespace

// Transform types are ordered by complexity, so this accepts the identity and pure translations
// and refuses scaling, rotation, shear and projection.
bool PaintCache::onlyTranslates(const QPainter& painter) {
    return painter.worldTransform().type() <= QTransform::TxTranslate;
}

namespace {

// The drawing's pixmap, drawn on its first use.
QPixmap cached(const QPainter& painter, const QSizeF& size, const QString& key, const PaintCache::Drawing& drawing) {
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    // Rounded up so that a fractional edge keeps its pixel: a width of 10.2 at ratio 2 is 20.4,
    // hence 21.
    const QSize pixels(qCeil(size.width() * ratio), qCeil(size.height() * ratio));
    // The same drawing gives other pixels at another size, ratio or set of render hints, so these
    // join the key: "card" at 20 by 10 and ratio 2 begins "card|40x20@2|", followed by the hints.
    const QString fullKey = key + QLatin1Char('|') + QString::number(pixels.width()) + QLatin1Char('x') +
                            QString::number(pixels.height()) + QLatin1Char('@') + QString::number(ratio) +
                            QLatin1Char('|') + QString::number(int(painter.renderHints()));
    QPixmap pixmap;
    if (!QPixmapCache::find(fullKey, &pixmap)) {
        pixmap = QPixmap(pixels);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter offscreen(&pixmap);
        offscreen.setRenderHints(painter.renderHints());
        drawing(offscreen, QRectF(QPointF(0, 0), size));
        // Painting ends before the pixmap is shared with the cache.
        offscreen.end();
        // The cache may refuse the pixmap or evict it later. The local copy is returned all the
        // same, and a later miss draws it again.
        QPixmapCache::insert(fullKey, pixmap);
    }
    return pixmap;
}

void drawItself(QPainter& painter, const QRectF& rect, const PaintCache::Drawing& drawing) {
    painter.save();
    painter.translate(rect.topLeft());
    drawing(painter, QRectF(QPointF(0, 0), rect.size()));
    painter.restore();
}

} // namespace

void PaintCache::paint(QPainter& painter, const QRectF& rect, const QString& key, const Drawing& drawing) {
    if (rect.isEmpty())
        return;
    if (!onlyTranslates(painter)) {
        drawItself(painter, rect, drawing);
        return;
    }
    blit(painter, rect.topLeft(), cached(painter, rect.size(), key, drawing));
}

void PaintCache::paintParts(QPainter& painter, const QRectF& rect, const QString& key, const Drawing& drawing,
                            std::initializer_list<QRectF> parts) {
    if (rect.isEmpty())
        return;
    if (!onlyTranslates(painter)) {
        drawItself(painter, rect, drawing);
        return;
    }
    const QPixmap pixmap = cached(painter, rect.size(), key, drawing);
    const qreal ratio = pixmap.devicePixelRatio();
    const OnPixels pixels(painter, rect.topLeft(), ratio);
    // At ratio 2, a part at (2.2, 0) sized 5 by 4 spans 4.4 to 14.4 across, so pixels 4 to 14 are
    // copied: 11 wide and 8 high, onto 5.5 by 4 logical units.
    for (const QRectF& part : parts) {
        // Whole device pixels of the pixmap, copied to the same pixels of the target.
        const QRect source = QRectF(part.topLeft() * ratio, part.size() * ratio).toAlignedRect() & pixmap.rect();
        if (!source.isEmpty())
            painter.drawPixmap(QRectF(pixels.at + QPointF(source.topLeft()) / ratio, QSizeF(source.size()) / ratio),
                               pixmap, source);
    }
}

void PaintCache::blit(QPainter& painter, const QPointF& topLeft, const QPixmap& pixmap) {
    draw(painter, topLeft, pixmap);
}

void PaintCache::blit(QPainter& painter, const QPointF& topLeft, const QImage& image) {
    draw(painter, topLeft, image);
}

} // namespace orvane::platform
