/*
 * Measures, breaks and paints a text, with ElidedLines deciding where lines end and what is cut.
 * Setters store state and schedule a repaint, plus a new layout pass when the size may change.
 * heightForWidth() and paintEvent() both go through linesAt(), so the height asked for matches the
 * lines drawn.
 */
#include "platform/ui/ElidedLabel.h"

#include "platform/ui/ElidedLines.h"

#include <QPainter>

#include <algorithm>

namespace orvane::platform {

ElidedLabel::ElidedLabel(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedLabel::setText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    setToolTip(text);
    updateGeometry();
    update();
}

void ElidedLabel::setColor(const QColor& color) {
    color_ = color;
    update();
}

void ElidedLabel::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void ElidedLabel::setMaximumLines(int lines) {
    maximumLines_ = std::max(1, lines);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(maximumLines_ > 1);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

QStringList ElidedLabel::linesAt(int width) const {
    return ElidedLines::of(text_, font(), width, maximumLines_);
}

QStringList ElidedLabel::lines() const {
    return linesAt(width());
}

QSize ElidedLabel::sizeHint() const {
    return {fontMetrics().horizontalAdvance(text_), fontMetrics().height()};
}

QSize ElidedLabel::minimumSizeHint() const {
    // Room for three ellipses, so a layout may squeeze the label far below its text's width.
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) * 3, fontMetrics().height()};
}

int ElidedLabel::heightForWidth(int width) const {
    // At least one line high, even when linesAt() returns none.
    return fontMetrics().height() * std::max<int>(1, int(linesAt(width).size()));
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(color_.isValid() ? color_ : palette().color(QPalette::WindowText));
    const QStringList shown = lines();
    const int height = fontMetrics().height() * int(shown.size());
    // The block of lines placed as told, each line aligned within it.
    QRect block(0, 0, width(), height);
    // In a label 40 pixels high, two lines of 15 make a block of 30 whose top goes to (40 - 30) /
    // 2 = 5.
    if (alignment_ & Qt::AlignVCenter)
        block.moveTop((this->height() - height) / 2);
    else if (alignment_ & Qt::AlignBottom)
        block.moveBottom(rect().bottom());
    // The lines are already broken and the block already placed vertically, so no word wrap is
    // asked for and just the horizontal bits are passed on.
    painter.drawText(block, int(alignment_ & Qt::AlignHorizontal_Mask) | Qt::AlignTop, shown.join(QLatin1Char('\n')));
}

} // namespace orvane::platform
