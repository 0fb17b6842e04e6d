#include "OrvaneCore/cards/ui/PluginThumbnailPainter.h"

#include "OrvaneCore/cards/PluginTypeColor.h"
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
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(fittedRect(image->size(), rect), *image);
        painter.restore();
        return;
    }
    const QColor tint = PluginTypeColor::of(type);
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, withAlpha(tint, 0.28));
    gradient.setColorAt(1, withAlpha(tint, 0.06));
    painter.fillRect(rect, gradient);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    const int side = qCeil(placeholderSymbolPoints);
    // A light weight stands in as the thin lines of the drawing at this size.
    const QPixmap symbol = platform::SymbolIcons::pixmap(type.symbolName(), side, withAlpha(tint, 0.8), ratio);
    painter.drawPixmap(QRectF(rect.center() - QPointF(side / 2.0, side / 2.0), QSizeF(side, side)), symbol,
                       symbol.rect());
    painter.restore();
}

} // namespace orvane
