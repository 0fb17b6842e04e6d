/*
 * Paints a push button by hand from its tint, paddings, icon and text, leaving clicks and the
 * pressed state to QPushButton. The setters and the enter and leave events only ask for a repaint;
 * paintEvent() reads the state afresh and works out the whole layout each time.
 */
#include "OrvaneCore/layouts/ui/RackInsertButton.h"

#include <QPainter>

namespace orvane {

namespace {

constexpr int iconSpacing = 4;

} // namespace

RackInsertButton::RackInsertButton(QWidget* parent) : QPushButton(parent) {
    setAttribute(Qt::WA_Hover);
}

void RackInsertButton::setTint(const QColor& tint) {
    if (tint == tint_)
        return;
    tint_ = tint;
    update();
}

void RackInsertButton::setPadding(int horizontal, int vertical) {
    horizontalPadding_ = horizontal;
    verticalPadding_ = vertical;
    update();
}

void RackInsertButton::enterEvent(QEnterEvent* event) {
    QPushButton::enterEvent(event);
    update();
}

void RackInsertButton::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    update();
}

void RackInsertButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = tint_;
    // Pressed is tested first, as the mouse is normally over the button then too; hovering alone
    // gives the plain tint.
    if (isDown())
        fill = tint_.darker(130);
    else if (!underMouse())
        fill.setAlphaF(0.85f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);

    // The symbol and the label side by side, centred together.
    QRect contents = rect().adjusted(horizontalPadding_, verticalPadding_, -horizontalPadding_, -verticalPadding_);
    const int flags = Qt::AlignVCenter | Qt::TextShowMnemonic;
    const QPixmap symbol = icon().pixmap(iconSize(), devicePixelRatioF());
    const QSize symbolSize = symbol.deviceIndependentSize().toSize();
    // With contents 100 wide, a symbol of 12 and a text of 40, the group counts 12 + 40 + 4 = 56
    // and the symbol starts 22 in. The text then starts 2 after the symbol, at 36, and ends at 76.
    // Without a text the symbol is centred alone.
    int labelWidth = symbolSize.width();
    if (!text().isEmpty())
        labelWidth += fontMetrics().boundingRect(contents, flags, text()).width() + iconSpacing;
    const QRect symbolRect(contents.x() + (contents.width() - labelWidth) / 2,
                           contents.y() + (contents.height() - symbolSize.height()) / 2, symbolSize.width(),
                           symbolSize.height());
    painter.drawPixmap(symbolRect, symbol);
    // As the platform's buttons do: the whole spacing counts in the centring, half of it is left.
    contents.setLeft(symbolRect.right() + 1 + iconSpacing / 2);
    painter.setPen(Qt::white);
    painter.drawText(contents, flags | Qt::AlignLeft, text());
}

} // namespace orvane
