#include "OrvaneCore/cards/ui/PluginThumbnailPainter.h"

#include "OrvaneCore/cards/PluginTypeColor.h"
#include "platform/ui/SymbolIcons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmapCache>
#include <QtMath>

namespace orvane {

namespace {

constexpr qreal placeholderSymbolPoints = 30;

QColor withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

void paintPlaceholder(QPainter& painter, const QRectF& rect, PluginType type, qreal ratio) {
    const QColor tint = PluginTypeColor::of(type);
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, withAlpha(tint, 0.28));
    gradient.setColorAt(1, withAlpha(tint, 0.06));
    painter.fillRect(rect, gradient);
    // Small frames (table rows) get a symbol that fits them.
    const int side = qCeil(std::min(placeholderSymbolPoints, rect.height() * 0.6));
    // A light weight stands in as the thin lines of the drawing at this size.
    const QPixmap symbol = platform::SymbolIcons::pixmap(type.symbolName(), side, withAlpha(tint, 0.8), ratio);
    painter.drawPixmap(QRectF(rect.center() - QPointF(side / 2.0, side / 2.0), QSizeF(side, side)), symbol,
                       symbol.rect());
}

} // namespace

QRectF PluginThumbnailPainter::fittedRect(const QSizeF& picture, const QRectF& frame) {
    if (picture.isEmpty())
        return {};
    const QSizeF fitted = picture.scaled(frame.size(), Qt::KeepAspectRatio);
    return {frame.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted};
}

void PluginThumbnailPainter::paint(QPainter& painter, const QRectF& rect, const std::optional<QImage>& image,
                                   PluginType type) {
    painter.save();
    painter.setClipRect(rect);
    if (image) {
        painter.fillRect(rect, Qt::black);
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
        QRectF target = fittedRect(image->size(), rect);
        // A picture already at its painted size is copied on whole pixels, scaling nothing.
        if (qAbs(target.width() * ratio - image->width()) < 1 && qAbs(target.height() * ratio - image->height()) < 1) {
            target = QRectF(QPointF(qRound(target.left() * ratio) / ratio, qRound(target.top() * ratio) / ratio),
                            QSizeF(image->size()) / ratio);
        } else {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
        }
        painter.drawImage(target, *image);
        painter.restore();
        return;
    }
    // The same few placeholders are painted on every row and card: drawn once per type and size.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    const QSize pixels = (rect.size() * ratio).toSize();
    const QString key =
        QStringLiteral("orvane-placeholder|%1|%2x%3").arg(type.rawValue()).arg(pixels.width()).arg(pixels.height());
    QPixmap placeholder;
    if (!QPixmapCache::find(key, &placeholder)) {
        placeholder = QPixmap(pixels);
        placeholder.setDevicePixelRatio(ratio);
        placeholder.fill(Qt::transparent);
        QPainter drawing(&placeholder);
        paintPlaceholder(drawing, QRectF(QPointF(0, 0), rect.size()), type, ratio);
        drawing.end();
        QPixmapCache::insert(key, placeholder);
    }
    painter.drawPixmap(rect.topLeft(), placeholder);
    painter.restore();
}

} // namespace orvane
