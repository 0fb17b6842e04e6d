#include "OrvaneCore/cards/ui/PluginThumbnailPainter.h"

#include "OrvaneCore/cards/PluginTypeColor.h"
#include "platform/ui/PaintCache.h"
#include "platform/ui/SymbolIcons.h"

#include <QLinearGradient>
#include <QPainter>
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
    painter.setClipRect(rect, Qt::IntersectClip);
    if (image) {
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
        QRectF target = fittedRect(image->size(), rect);
        const bool atSize =
            qAbs(target.width() * ratio - image->width()) < 1 && qAbs(target.height() * ratio - image->height()) < 1;
        // An opaque picture letterboxed to the whole frame already covers it.
        const bool covers = atSize && !image->hasAlphaChannel() && qAbs(rect.width() * ratio - image->width()) < 1 &&
                            qAbs(rect.height() * ratio - image->height()) < 1;
        if (!covers)
            painter.fillRect(rect, Qt::black);
        // A picture already at its painted size is copied on whole pixels, scaling nothing.
        if (atSize) {
            if (image->devicePixelRatio() == ratio) {
                platform::PaintCache::blit(painter, target.topLeft(), *image);
            } else {
                target = QRectF(QPointF(qRound(target.left() * ratio) / ratio, qRound(target.top() * ratio) / ratio),
                                QSizeF(image->size()) / ratio);
                painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
                painter.drawImage(target, *image);
            }
        } else {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, *image);
        }
        painter.restore();
        return;
    }
    // The same few placeholders are painted on every row and card: drawn once per type and size.
    platform::PaintCache::paint(painter, rect, QStringLiteral("placeholder|%1").arg(type.rawValue()),
                                [type](QPainter& drawing, const QRectF& area) {
                                    const qreal ratio = drawing.device() ? drawing.device()->devicePixelRatioF() : 1;
                                    paintPlaceholder(drawing, area, type, ratio);
                                });
    painter.restore();
}

} // namespace orvane
