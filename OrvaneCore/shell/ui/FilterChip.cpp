/*
 * Paints one filter as a capsule and runs a callback when its remove symbol is clicked. The
 * CapsuleLabel built in the constructor feeds the size hint, the painting and the hit test, so all
 * three share the same paddings and symbol size. A press notes whether it began on the symbol, and
 * the release acts on that note.
 */
#include "OrvaneCore/shell/ui/FilterChip.h"

#include "OrvaneCore/cards/ui/CapsulePainter.h"

#include <QMouseEvent>
#include <QPainter>

namespace orvane {

FilterChip::FilterChip(const QString& text, const QColor& tint, std::function<void()> onRemove, QWidget* parent)
    : QWidget(parent), label_(label(text, tint)), onRemove_(std::move(onRemove)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(text);
}

CapsuleLabel FilterChip::label(const QString& text, const QColor& tint) {
    QColor fill = tint;
    fill.setAlphaF(0.2f);
    return {.text = text,
            .trailingSymbol = QStringLiteral("xmark.circle.fill"),
            .trailingSymbolPointSize = TextStyle(TextStyle::caption).pointSize() + 2,
            .textStyle = TextStyle::caption,
            .weight = QFont::Medium,
            .foreground = tint,
            .fill = fill,
            .horizontalPadding = 8,
            .verticalPadding = 4,
            .spacing = 4};
}

// Measured from the right edge and centred vertically: with a symbol of 13, a 100 by 24 chip gives
// x = 100 - 8 - 13 = 79 and y = 5.5.
QRectF FilterChip::removeRect() const {
    const qreal side = label_.trailingSymbolPointSize;
    return {width() - label_.horizontalPadding - side, (height() - side) / 2, side, side};
}

QSize FilterChip::sizeHint() const {
    return CapsulePainter::size(label_).toSize();
}

void FilterChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    CapsulePainter::paint(painter, rect(), label_);
}

void FilterChip::mousePressEvent(QMouseEvent* event) {
    event->accept();
    pressedOnSymbol_ = event->button() == Qt::LeftButton && removeRect().contains(event->position());
}

void FilterChip::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    const bool removes = pressedOnSymbol_ && removeRect().contains(event->position());
    pressedOnSymbol_ = false;
    // Comes last because the callback may lead to this chip's own removal.
    if (removes && onRemove_)
        onRemove_();
}

} // namespace orvane
