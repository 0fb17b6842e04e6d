/*
 * Lays out a capsule as a row of up to three parts, symbol, text and trailing symbol, and draws
 * it. size() adds up the parts that are present; paint() calls it again to centre the content, so
 * both must agree on parts, widths and spacing. pixmap() measures first, then paints into a
 * transparent image of that size.
 */
#include "OrvaneCore/cards/ui/CapsulePainter.h"

#include "platform/ui/SymbolIcons.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace orvane {

namespace {

// Symbols are drawn square, at the text's height unless sized on their own.
qreal symbolSide(const CapsuleLabel& label, qreal pointSize) {
    // With no size of its own, a symbol beside text 20 high gets a side of 17.
    return pointSize > 0 ? pointSize : QFontMetricsF(CapsulePainter::font(label)).height() * 0.85;
}

} // namespace

QFont CapsulePainter::font(const CapsuleLabel& label) {
    return label.textStyle.font(label.weight, label.monospaced);
}

QSizeF CapsulePainter::size(const CapsuleLabel& label) {
    const QFontMetricsF metrics(font(label));
    qreal width = 0;
    qreal height = 0;
    int parts = 0;
    if (!label.symbol.isEmpty()) {
        const qreal side = symbolSide(label, label.symbolPointSize);
        width += side;
        height = std::max(height, side);
        ++parts;
    }
    if (!label.text.isEmpty()) {
        width += metrics.horizontalAdvance(label.text);
        height = std::max(height, metrics.height());
        ++parts;
    }
    if (!label.trailingSymbol.isEmpty()) {
        const qreal side = symbolSide(label, label.trailingSymbolPointSize);
        width += side;
        height = std::max(height, side);
        ++parts;
    }
    // Gaps lie only between parts: three parts take two, one takes none, and the max keeps an
    // empty label from counting minus one.
    width += std::max(0, parts - 1) * label.spacing;
    // Rounded up so that a fractional width is not cut off: content 40.2 wide with a padding of 7
    // gives 55.
    return QSizeF(qCeil(width + 2 * label.horizontalPadding), qCeil(height + 2 * label.verticalPadding));
}

void CapsulePainter::paint(QPainter& painter, const QRectF& rect, const CapsuleLabel& label) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (label.fill.alpha() > 0) {
        // Half the shorter side rounds the short ends into full half circles.
        const qreal radius = std::min(rect.width(), rect.height()) / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(label.fill);
        painter.drawRoundedRect(rect, radius, radius);
    }
    // The padding comes off the measured size, not off the rectangle, so a larger rectangle only
    // leaves more room around the centred content.
    const QSizeF content = size(label) - QSizeF(2 * label.horizontalPadding, 2 * label.verticalPadding);
    qreal x = rect.center().x() - content.width() / 2;
    const qreal centreY = rect.center().y();
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    auto drawSymbol = [&](const QString& name, qreal pointSize) {
        const qreal side = symbolSide(label, pointSize);
        const QPixmap pixmap = platform::SymbolIcons::pixmap(name, qCeil(side), label.foreground, ratio);
        // The pixmap was requested at the side rounded up, so its whole area is scaled into the
        // exact side here.
        painter.drawPixmap(QRectF(x, centreY - side / 2, side, side), pixmap, pixmap.rect());
        // Each part moves x on for the next, so the drawing order below is the order from left to
        // right; the gap added after the last part goes unused.
        x += side + label.spacing;
    };
    if (!label.symbol.isEmpty())
        drawSymbol(label.symbol, label.symbolPointSize);
    if (!label.text.isEmpty()) {
        const QFont textFont = font(label);
        const QFontMetricsF metrics(textFont);
        painter.setFont(textFont);
        painter.setPen(label.foreground);
        const qreal width = metrics.horizontalAdvance(label.text);
        painter.drawText(QRectF(x, centreY - metrics.height() / 2, width, metrics.height()),
                         Qt::AlignCenter | Qt::TextSingleLine, label.text);
        x += width + label.spacing;
    }
    if (!label.trailingSymbol.isEmpty())
        drawSymbol(label.trailingSymbol, label.trailingSymbolPointSize);
    painter.restore();
}

QPixmap CapsulePainter::pixmap(const CapsuleLabel& label, qreal devicePixelRatio) {
    const QSizeF logical = size(label);
    // Allocated in device pixels, then given its ratio, so that painting goes on in logical units:
    // 60 by 20 at ratio 2 makes 120 by 40 pixels.
    QPixmap pixmap((logical * devicePixelRatio).toSize());
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(painter, QRectF(QPointF(0, 0), logical), label);
    return pixmap;
}

} // namespace orvane
