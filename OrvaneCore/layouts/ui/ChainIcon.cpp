/*
 * Draws a chain's symbol on a filled rounded square, with colours, radius and symbol size taken
 * from ChainIconLook. The widget only keeps a chain and a side and hands both to the static paint,
 * which other painters can call directly.
 */
#include "OrvaneCore/layouts/ui/ChainIcon.h"
#include "OrvaneCore/layouts/ChainIconLook.h"
#include "platform/ui/SymbolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace orvane {

ChainIcon::ChainIcon(const PluginChain& chain, qreal size, QWidget* parent)
    : QWidget(parent), chain_(chain), size_(size) {
    // The widget is fixed at the side rounded up, so a size of 26.5 gives 27 by 27 and the square
    // is not cut off.
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TranslucentBackground);
}

void ChainIcon::paint(QPainter& painter, const QRectF& rect, const PluginChain& chain, qreal size) {
    const ChainIconLook look = ChainIconLook::of(chain, size);
    // Only the centre of `rect` counts: a `size` larger than `rect` is drawn past its edges.
    const QRectF square(rect.center().x() - size / 2, rect.center().y() - size / 2, size, size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.fill);
    painter.drawRoundedRect(square, look.cornerRadius, look.cornerRadius);
    // A tiny icon still asks for a symbol of at least one pixel.
    const int side = qMax(1, qRound(look.symbolSize));
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap symbol = platform::SymbolIcons::pixmap(look.symbol, side, look.symbolColor, ratio);
    if (!symbol.isNull())
        painter.drawPixmap(QPointF(square.center().x() - side / 2.0, square.center().y() - side / 2.0), symbol);
    painter.restore();
}

void ChainIcon::setChain(const PluginChain& chain) {
    chain_ = chain;
    update();
}

QSize ChainIcon::sizeHint() const {
    const int side = qCeil(size_);
    return {side, side};
}

void ChainIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(rect()), chain_, size_);
}

} // namespace orvane
