/*
 * Paints a chain as an icon with its name and effect count beside it. As a delegate it looks the
 * chain up by index, draws the selection or hover background and passes the inset row to the
 * static paint, which needs no view. Both measure the same two fonts as size(), so row height and
 * text placement agree.
 */
#include "OrvaneCore/layouts/ui/ChainRowLabel.h"
#include "OrvaneCore/cards/TextStyle.h"
#include "OrvaneCore/layouts/ChainsContent.h"
#include "OrvaneCore/layouts/ui/ChainIcon.h"
#include "OrvaneCore/looks/Palette.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace orvane {

namespace {

QFont nameFont() {
    QFont font = QApplication::font();
    font.setWeight(QFont::Medium);
    return font;
}

} // namespace

ChainRowLabel::ChainRowLabel(ChainAt chainAt, QObject* parent)
    : QStyledItemDelegate(parent), chainAt_(std::move(chainAt)) {}

void ChainRowLabel::paint(QPainter& painter, const QRectF& rect, const PluginChain& chain) {
    // The icon keeps its fixed side and is centred vertically, whatever the height of `rect`.
    const QRectF iconRect(rect.left(), rect.center().y() - iconSize / 2, iconSize, iconSize);
    ChainIcon::paint(painter, iconRect, chain, iconSize);
    const QFont name = nameFont();
    const QFont count = TextStyle(TextStyle::caption).font();
    const QFontMetricsF nameMetrics(name), countMetrics(count);
    const qreal textLeft = iconRect.right() + spacing;
    // Held at 0 so that a rectangle narrower than the icon does not produce a negative width.
    const qreal textWidth = std::max<qreal>(0, rect.right() - textLeft);
    const qreal total = nameMetrics.height() + 1 + countMetrics.height();
    const qreal top = rect.center().y() - total / 2;
    painter.save();
    painter.setFont(name);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(textLeft, top, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     nameMetrics.elidedText(chain.name, Qt::ElideRight, textWidth));
    painter.setFont(count);
    painter.setPen(Palette::secondaryText());
    painter.drawText(QRectF(textLeft, top + nameMetrics.height() + 1, textWidth, countMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, ChainsContent::effectCountText(chain));
    painter.restore();
}

// The same for each row, since no chain is consulted. Texts of 30 in all exceed the icon's 26 and
// give 30 + 4 + 8 = 42.
QSize ChainRowLabel::size() {
    const qreal text =
        QFontMetricsF(nameFont()).height() + 1 + QFontMetricsF(TextStyle(TextStyle::caption).font()).height();
    return {200, qCeil(std::max(iconSize, text) + 2 * verticalPadding + 8)};
}

void ChainRowLabel::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const std::optional<PluginChain> chain = chainAt_(index);
    if (!chain)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF row = QRectF(option.rect).adjusted(6, 1, -6, -1);
    // Selection comes first: a selected row under the mouse shows only the selection colour.
    if (option.state & QStyle::State_Selected) {
        QColor fill = option.palette.highlight().color();
        fill.setAlphaF(0.55f);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(row, 6, 6);
    } else if (option.state & QStyle::State_MouseOver) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(Palette::hoverSurface());
        painter->drawRoundedRect(row, 6, 6);
    }
    // For an item from x 0 to 200 the background spans 6 to 194 and the content 14 to 186, so the
    // icon ends at 40 and the text starts at 50.
    paint(*painter, row.adjusted(8, verticalPadding, -8, -verticalPadding), *chain);
    painter->restore();
}

QSize ChainRowLabel::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return size();
}

} // namespace orvane
