/*
 * Measures and paints the rows of the insertion log, whose messages can take several lines.
 * lines() breaks a text at the width textWidth() gives, and both sizeHint() and paint() go through
 * it, so the height reserved for a row matches the lines drawn in it. The widths come from the
 * list's viewport at the time of the call, not from a stored value.
 */
#include "OrvaneCore/layouts/ui/InsertionLogEntryDelegate.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QListView>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

constexpr int symbolSize = 12;
constexpr qreal leftPadding = 12;
constexpr qreal rightPadding = 12;
constexpr qreal symbolSpacing = 8;
constexpr qreal verticalPadding = 1.5; // 3 between rows

QTextOption wrapping() {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

} // namespace

InsertionLogEntryDelegate::InsertionLogEntryDelegate(QListView& list) : QStyledItemDelegate(&list), list_(list) {}

// Leaves what the symbol and the paddings do not use: a 600-pixel viewport gives 600 - 44 = 556.
// The floor of 40 keeps the width positive in a very narrow list.
qreal InsertionLogEntryDelegate::textWidth() const {
    return std::max<qreal>(40, list_.viewport()->width() - leftPadding - symbolSize - symbolSpacing - rightPadding);
}

QList<std::pair<int, int>> InsertionLogEntryDelegate::lines(const QString& text, const QFont& font) const {
    QTextLayout layout(text, font);
    layout.setTextOption(wrapping());
    layout.beginLayout();
    QList<std::pair<int, int>> found;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the length is read, since this is what decides where the
        // line breaks.
        line.setLineWidth(textWidth());
        found.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    // Guarantees at least one line, so that a row is never without height.
    if (found.isEmpty())
        found.append({0, 0});
    return found;
}

QSize InsertionLogEntryDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QFontMetricsF metrics(option.font);
    const qsizetype count = lines(index.data(Qt::DisplayRole).toString(), option.font).size();
    // Rounded up so that no line is clipped: three lines spaced at 14.2 need 42.6 + 3 = 45.6,
    // which becomes 46.
    return {list_.viewport()->width(), int(std::ceil(count * metrics.lineSpacing() + 2 * verticalPadding))};
}

void InsertionLogEntryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    painter->save();
    // The selection's background, without the default text and icon.
    const QString text = item.text;
    item.text.clear();
    item.icon = QIcon();
    QStyle* style = item.widget ? item.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, item.widget);

    const QFontMetricsF metrics(option.font);
    const QRectF rect = QRectF(option.rect).adjusted(0, verticalPadding, 0, -verticalPadding);
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    // Centred on the first line, not on the row: with a font height of 16 the symbol starts 2
    // pixels down.
    const QPointF symbol(rect.left() + leftPadding, rect.top() + (metrics.height() - symbolSize) / 2);
    icon.paint(painter, QRectF(symbol, QSizeF(symbolSize, symbolSize)).toRect());

    painter->setFont(option.font);
    painter->setPen(index.data(Qt::ForegroundRole).value<QBrush>().color());
    const qreal left = symbol.x() + symbolSize + symbolSpacing;
    qreal top = rect.top();
    for (const auto& [start, length] : lines(text, option.font)) {
        // drawText() at a point expects the baseline, hence the ascent added to the line's top.
        painter->drawText(QPointF(left, top + metrics.ascent()), text.mid(start, length));
        top += metrics.lineSpacing();
    }
    painter->restore();
}

} // namespace orvane
