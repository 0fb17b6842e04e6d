/*
 * Measures and paints one capsule in two layers that can also be called apart. size() derives the
 * capsule from the text, the optional symbol and the paddings, and both layers ask it again for
 * the same corner, so they line up whether paint() runs them together or RackModuleView caches the
 * capsule and paints the text in place.
 */
#include "OrvaneCore/layouts/ui/RackBadge.h"
#include "OrvaneCore/cards/TextStyle.h"
#include "platform/ui/SymbolIcons.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace orvane {

QFont RackBadge::font() {
    return TextStyle(TextStyle::caption2).font(QFont::DemiBold);
}

QSizeF RackBadge::size() const {
    // A text 30.2 wide with a symbol takes 30.2 + 8 + 4 + 2 * 7 = 56.2, rounded up to 57, so
    // rounding does not cut the text.
    const QFontMetricsF metrics(font());
    qreal width = metrics.horizontalAdvance(text);
    if (!systemImage.isEmpty())
        width += symbolPointSize + spacing;
    return QSizeF(qCeil(width + 2 * horizontalPadding), qCeil(metrics.height() + 2 * verticalPadding));
}

void RackBadge::paint(QPainter& painter, const QPointF& topLeft) const {
    paintCapsule(painter, topLeft);
    paintText(painter, topLeft);
}

void RackBadge::paintCapsule(QPainter& painter, const QPointF& topLeft) const {
    const QRectF rect(topLeft, size());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = tint;
    fill.setAlphaF(0.16f);
    QColor outline = tint;
    outline.setAlphaF(0.3f);
    const qreal radius = rect.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, radius, radius);
    painter.setPen(QPen(outline, 0.5));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the pen's width, so the stroke's outer edge falls on the capsule's edge.
    painter.drawRoundedRect(rect.adjusted(0.25, 0.25, -0.25, -0.25), radius - 0.25, radius - 0.25);
    if (!systemImage.isEmpty()) {
        const int side = qRound(symbolPointSize);
        const QPixmap symbol =
            platform::SymbolIcons::pixmap(systemImage, side, tint, painter.device()->devicePixelRatioF());
        painter.drawPixmap(QPointF(rect.left() + horizontalPadding, rect.center().y() - side / 2.0), symbol);
    }
    painter.restore();
}

void RackBadge::paintText(QPainter& painter, const QPointF& topLeft) const {
    const QRectF rect(topLeft, size());
    // 7 from the left edge without a symbol, 7 + 8 + 4 = 19 with one.
    const qreal x = rect.left() + horizontalPadding + (systemImage.isEmpty() ? 0 : symbolPointSize + spacing);
    painter.save();
    painter.setFont(font());
    painter.setPen(tint);
    painter.drawText(QRectF(x, rect.top(), rect.right() - x, rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter.restore();
}

} // namespace orvane
