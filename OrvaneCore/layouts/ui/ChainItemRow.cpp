/*
 * Draws one row of a chain's order and turns clicks on its three buttons into calls of the given
 * action. No button positions are stored: drawing, clicks and tooltips each work them out again
 * from the row rectangle through buttonRect. The row's content is looked up by index at the moment
 * it is painted or clicked. isEnabled decides both which buttons look dimmed and which clicks
 * reach the action, so the two stay in step.
 */
#include "OrvaneCore/layouts/ui/ChainItemRow.h"
#include "OrvaneCore/cards/PluginTypeColor.h"
#include "OrvaneCore/cards/TextStyle.h"
#include "OrvaneCore/looks/Palette.h"
#include "platform/ui/SymbolIcons.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace orvane {

namespace {

constexpr qreal positionWidth = 22;
constexpr qreal symbolWidth = 16;
constexpr qreal horizontalInset = 8;
// The system orange and red of the dark scheme.
const QColor missingColor = QColor::fromRgbF(1.0f, 0.62f, 0.04f);
const QColor removeColor = QColor::fromRgbF(1.0f, 0.27f, 0.23f, 0.8f);

QFont nameFont() {
    QFont font = QApplication::font();
    font.setWeight(QFont::Medium);
    return font;
}

QRectF inner(const QRectF& row) {
    return row.adjusted(horizontalInset, ChainItemRow::verticalPadding, -horizontalInset,
                        -ChainItemRow::verticalPadding);
}

// `side` is in logical pixels; the device's ratio is passed along so that the symbol can be
// rendered sharply on dense screens. The painter must have a device.
void drawSymbol(QPainter& painter, const QString& symbol, const QRectF& box, int side, const QColor& color) {
    const QPixmap pixmap = platform::SymbolIcons::pixmap(symbol, side, color, painter.device()->devicePixelRatioF());
    painter.drawPixmap(QPointF(box.center().x() - side / 2.0, box.center().y() - side / 2.0), pixmap);
}

} // namespace

ChainItemRow::ChainItemRow(ContentAt contentAt, Action action, QObject* parent)
    : QStyledItemDelegate(parent), contentAt_(std::move(contentAt)), action_(std::move(action)) {}

// Buttons are laid out from the right end, 22 wide with 4 between them. For a row from x 4 to 316
// the body ends at 308, so remove covers 286 to 308, down 260 to 282 and up 234 to 256.
QRectF ChainItemRow::buttonRect(const QRectF& row, Button button) {
    const QRectF body = inner(row);
    const int fromEnd = button == Button::remove ? 0 : button == Button::down ? 1 : 2;
    const qreal right = body.right() - fromEnd * (buttonSide + 4);
    return {right - buttonSide, body.center().y() - buttonSide / 2, buttonSide, buttonSide};
}

bool ChainItemRow::isEnabled(const ChainItemRowContent& content, Button button) {
    switch (button) {
    case Button::up:
        return content.canMoveUp();
    case Button::down:
        return content.canMoveDown();
    case Button::remove:
        return true;
    }
    return false;
}

// The buttons do not overlap, so the order of the search does not matter. A point in the gap
// between two of them belongs to neither and counts as the row itself.
std::optional<ChainItemRow::Button> ChainItemRow::buttonAt(const QRectF& row, const QPointF& point) {
    for (const Button button : {Button::up, Button::down, Button::remove})
        if (buttonRect(row, button).contains(point))
            return button;
    return std::nullopt;
}

// Lays the row out from both ends: position and symbol from the left, buttons from the right, and
// the texts in what remains. The painter's state is saved and restored, so callers get back their
// own pen, brush and font.
void ChainItemRow::paint(QPainter& painter, const QRectF& row, const ChainItemRowContent& content,
                         std::optional<Button> hovered) {
    const QRectF body = inner(row);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    const QFont position = TextStyle(TextStyle::callout).font(QFont::DemiBold, true);
    painter.setFont(position);
    painter.setPen(Palette::secondaryText());
    painter.drawText(QRectF(body.left(), body.top(), positionWidth, body.height()), Qt::AlignRight | Qt::AlignVCenter,
                     content.positionText());

    const qreal symbolLeft = body.left() + positionWidth + spacing;
    drawSymbol(painter, content.type().symbolName(), QRectF(symbolLeft, body.top(), symbolWidth, body.height()), 14,
               PluginTypeColor::of(content.type()));

    const qreal textLeft = symbolLeft + symbolWidth + spacing;
    // The text stops one spacing short of the up button, the leftmost. In a row from x 4 to 316 it
    // runs from 70 to 224; in a very narrow row the width is held at 0 instead of going negative.
    const qreal textRight = buttonRect(row, Button::up).left() - spacing;
    const qreal textWidth = std::max<qreal>(0, textRight - textLeft);
    const QFont name = nameFont();
    const QFont caption = TextStyle(TextStyle::caption).font();
    const QFontMetricsF nameMetrics(name), captionMetrics(caption);
    // Name and caption are centred as one block, with 1 between the lines. sizeHint adds up the
    // same heights, so a change here belongs there too.
    const qreal top = body.center().y() - (nameMetrics.height() + 1 + captionMetrics.height()) / 2;
    painter.setFont(name);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(textLeft, top, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     nameMetrics.elidedText(content.name(), Qt::ElideRight, textWidth));
    painter.setFont(caption);
    const qreal captionTop = top + nameMetrics.height() + 1;
    QString maker = content.manufacturer();
    qreal markWidth = 0;
    // Room for the mark and its gap of 6 is set aside before the maker is shortened, so a long
    // maker name gives way and the mark stays readable.
    if (content.isMissing())
        markWidth = captionMetrics.horizontalAdvance(ChainItemRowContent::missingMark()) + 6;
    maker = captionMetrics.elidedText(maker, Qt::ElideRight, std::max<qreal>(0, textWidth - markWidth));
    painter.setPen(Palette::secondaryText());
    painter.drawText(QRectF(textLeft, captionTop, textWidth, captionMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     maker);
    if (content.isMissing()) {
        // `maker` is already shortened here, so the mark follows the text as drawn, not the full
        // name.
        const qreal markLeft = textLeft + captionMetrics.horizontalAdvance(maker) + 6;
        painter.setPen(missingColor);
        painter.drawText(
            QRectF(markLeft, captionTop, std::max<qreal>(0, textRight - markLeft), captionMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter, ChainItemRowContent::missingMark());
    }

    for (const Button button : {Button::up, Button::down, Button::remove}) {
        const QRectF box = buttonRect(row, button);
        const bool enabled = isEnabled(content, button);
        // With no hovered button the comparison is false for each of the three. A disabled button
        // gets no hover background.
        if (enabled && hovered == button) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Palette::hoverSurface());
            painter.drawRoundedRect(box, 5, 5);
        }
        QColor color = button == Button::remove ? removeColor : QColor(Qt::white);
        // This replaces the colour's alpha rather than scaling it. The remove button is always
        // enabled, so it keeps its own 0.8.
        if (!enabled)
            color.setAlphaF(0.25f);
        const QString symbol = button == Button::up     ? QStringLiteral("chevron.up")
                               : button == Button::down ? QStringLiteral("chevron.down")
                                                        : QStringLiteral("minus.circle.fill");
        drawSymbol(painter, symbol, box, button == Button::remove ? 15 : 12, color);
    }
    painter.restore();
}

void ChainItemRow::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // contentAt_ is called without a check, so the delegate must be built with a callable one. It
    // may return nothing for an index, and then the row stays blank.
    const std::optional<ChainItemRowContent> content = contentAt_(index);
    if (!content)
        return;
    // editorEvent and helpEvent repeat this inset. All three must match, or the clickable areas
    // would shift away from the drawn buttons.
    const QRectF row = QRectF(option.rect).adjusted(4, 1, -4, -1);
    if (option.state & (QStyle::State_MouseOver | QStyle::State_Selected)) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Palette::surface());
        painter->drawRoundedRect(row, 7, 7);
        painter->restore();
    }
    std::optional<Button> hovered;
    // Hover is read from the cursor's position at paint time, mapped into the viewport, because
    // option.rect uses the same coordinates. When the option carries no item view, no button is
    // highlighted.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        hovered = buttonAt(row, view->viewport()->mapFromGlobal(QCursor::pos()));
    paint(*painter, row, *content, hovered);
}

QSize ChainItemRow::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // The taller of button and text sets the height. Texts of 30 in all give 30 + 6 + 8 = 44; 2 of
    // the last 8 go to the inset that paint takes off above and below the row.
    const qreal text =
        QFontMetricsF(nameFont()).height() + 1 + QFontMetricsF(TextStyle(TextStyle::caption).font()).height();
    return {320, qCeil(std::max(buttonSide, text) + 2 * verticalPadding + 8)};
}

bool ChainItemRow::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonRelease && event->type() != QEvent::MouseButtonPress &&
        event->type() != QEvent::MouseButtonDblClick)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QRectF row = QRectF(option.rect).adjusted(4, 1, -4, -1);
    const std::optional<Button> button = buttonAt(row, mouse->position());
    // Clicks beside the buttons, and clicks with another mouse button, keep the usual behaviour of
    // the list.
    if (!button || mouse->button() != Qt::LeftButton)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // The press is kept from the list so that a click on a button never starts a drag.
    if (event->type() == QEvent::MouseButtonRelease) {
        // The content is looked up again on release, so the action gets the row as it is now. On a
        // disabled button nothing is called, yet the event still counts as handled and does not
        // reach the list.
        const std::optional<ChainItemRowContent> content = contentAt_(index);
        if (content && isEnabled(*content, *button) && action_)
            action_(*content, *button);
    }
    return true;
}

bool ChainItemRow::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                             const QModelIndex& index) {
    // Tooltips do not ask isEnabled, so a dimmed button still explains itself. Elsewhere in the
    // row the base class answers.
    const QRectF row = QRectF(option.rect).adjusted(4, 1, -4, -1);
    if (const std::optional<Button> button = buttonAt(row, event->pos())) {
        const QString help = *button == Button::up     ? ChainItemRowContent::upHelp()
                             : *button == Button::down ? ChainItemRowContent::downHelp()
                                                       : ChainItemRowContent::removeHelp();
        QToolTip::showText(event->globalPos(), help, view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace orvane
