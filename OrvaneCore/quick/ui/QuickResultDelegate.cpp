/*
 * Draws each quick-search row by hand and answers hit tests from the same geometry. Both paint()
 * and hit() start from layout(), which turns an item and its row rectangle into places for icon,
 * text and capsules, so a change there moves the drawing and the click targets together. Rows come
 * from the list model; highlight, chosen variant and favourites are read from the search model.
 * Both models are held by reference and must outlive the delegate.
 */
#include "OrvaneCore/quick/ui/QuickResultDelegate.h"

#include "OrvaneCore/cards/FamilyFavoriteButton.h"
#include "OrvaneCore/cards/PluginTypeColor.h"
#include "OrvaneCore/cards/TypeBadge.h"
#include "OrvaneCore/cards/ui/CapsulePainter.h"
#include "OrvaneCore/layouts/ui/ChainIcon.h"
#include "OrvaneCore/library/PluginVariantStore.h"
#include "OrvaneCore/looks/Palette.h"
#include "OrvaneCore/quick/QuickSearchContent.h"
#include "OrvaneCore/quick/QuickSearchModel.h"
#include "OrvaneCore/quick/ui/QuickResultListModel.h"
#include "platform/ui/SymbolIcons.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

namespace orvane {

namespace {

constexpr qreal inset = 10;
constexpr qreal iconSide = 30;
constexpr qreal spacing = 12;
constexpr qreal starSize = 13;

// Sizes are the design's points, one pixel each.
QFont font(int pixelSize, QFont::Weight weight) {
    QFont made = QApplication::font();
    made.setPixelSize(pixelSize);
    made.setWeight(weight);
    return made;
}

// Centres the title, a 1 pixel gap and the detail as one block. With line heights of 18 and 15 the
// block is 34 high and starts 17 above the middle. Eliding at the rectangle's width keeps long
// names from running under the capsules.
void paintTexts(QPainter& painter, const QRectF& rect, const QString& title, const QString& detail, bool selected) {
    const QFont titleFont = font(14, QFont::DemiBold);
    const QFont detailFont = font(12, QFont::Normal);
    const qreal titleHeight = QFontMetricsF(titleFont).height();
    const qreal detailHeight = QFontMetricsF(detailFont).height();
    const qreal top = rect.center().y() - (titleHeight + 1 + detailHeight) / 2;
    painter.setFont(titleFont);
    painter.setPen(Qt::white);
    const QRectF titleRect(rect.left(), top, rect.width(), titleHeight);
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(titleFont).elidedText(title, Qt::ElideRight, rect.width()));
    painter.setFont(detailFont);
    painter.setPen(selected ? QColor::fromRgbF(1, 1, 1, 0.75f) : Palette::secondaryText());
    const QRectF detailRect(rect.left(), top + titleHeight + 1, rect.width(), detailHeight);
    painter.drawText(detailRect, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(detailFont).elidedText(detail, Qt::ElideRight, rect.width()));
}

} // namespace

QuickResultDelegate::QuickResultDelegate(const QuickSearchModel& model, const QuickResultListModel& rows,
                                         QObject* parent)
    : QStyledItemDelegate(parent), model_(model), rows_(rows) {}

// A height of 42 leaves 30 inside the 6 pixel margins of layout(), exactly the icon's side.
QSize QuickResultDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return QSize(option.rect.width(), rowHeight);
}

// Works from the right edge inwards, and the text gets what remains. In a chain row 400 wide
// starting at 0, the content spans 10 to 390, the icon 10 to 40, and a tag 60 wide takes 330 to
// 390.
QuickResultDelegate::Layout QuickResultDelegate::layout(const QuickItem& item, const QRectF& rect) const {
    Layout made;
    const QRectF content = rect.adjusted(inset, 6, -inset, -6);
    made.icon = QRectF(content.left(), content.center().y() - iconSide / 2, iconSide, iconSide);
    qreal right = content.right();
    // Each call leaves `right` a full gap beyond the capsule just placed, so the order of the
    // calls is the order on screen from the right: star, then badge.
    const auto place = [&](QSizeF size) {
        const QRectF placed(right - size.width(), content.center().y() - size.height() / 2, size.width(),
                            size.height());
        right = placed.left() - spacing;
        return placed;
    };
    if (const PluginFamily* family = item.family()) {
        const AudioPlugin variant = model_.chosenVariant(*family);
        made.star = place(CapsulePainter::size(FamilyFavoriteButton::star(*family, starSize, false).label()));
        made.badge = place(CapsulePainter::size(TypeBadge{variant.effectiveType()}.label()));
        const QList<QuickSearchContent::VariantChip> chips = QuickSearchContent::chips(*family, variant, {});
        // Laid out right to left, kept left to right.
        for (qsizetype i = chips.size() - 1; i >= 0; --i) {
            const QSizeF size = CapsulePainter::size(chips[i].capsule());
            made.chips.prepend(
                QRectF(right - size.width(), content.center().y() - size.height() / 2, size.width(), size.height()));
            right -= size.width() + 3;
        }
        // The loop leaves a gap of 3 beside the leftmost chip; this widens it to the usual 12.
        if (!chips.isEmpty())
            right -= spacing - 3;
    } else {
        made.tag = place(CapsulePainter::size(QuickSearchContent::chainTag(*item.chain())));
    }
    const qreal left = made.icon.right() + spacing;
    // `right` lies 12 short of the leftmost capsule, so adding the spacing back and taking 8 off
    // leaves a gap of 8. With the 60 wide tag, `right` is 318 and the text runs from 52 to 322.
    // The maximum stops a narrow row from giving a negative width.
    made.text = QRectF(left, content.top(), std::max<qreal>(0, right - 8 - left + spacing), content.height());
    return made;
}

void QuickResultDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= rows_.rowCount())
        return;
    const QuickItem& item = rows_.item(index.row());
    // The highlight follows the search model, not the view's selection state, so the view must be
    // repainted when the selected index changes.
    const bool selected = index.row() == model_.selectedIndex();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF rect = QRectF(option.rect);
    if (selected) {
        QColor accent = option.palette.color(QPalette::Highlight);
        accent.setAlphaF(0.55f);
        QPainterPath background;
        background.addRoundedRect(rect, 9, 9);
        painter->fillPath(background, accent);
    }
    const Layout places = layout(item, rect);
    if (const PluginFamily* family = item.family())
        paintFamily(*painter, *family, places, selected);
    else
        paintChain(*painter, *item.chain(), places, selected);
    painter->restore();
}

void QuickResultDelegate::paintFamily(QPainter& painter, const PluginFamily& family, const Layout& places,
                                      bool selected) const {
    const AudioPlugin variant = model_.chosenVariant(family);
    const PluginType type = variant.effectiveType();
    QColor tint = PluginTypeColor::of(type);
    QColor fill = tint;
    fill.setAlphaF(selected ? 0.35f : 0.2f);
    QPainterPath square;
    square.addRoundedRect(places.icon, 7, 7);
    painter.fillPath(square, fill);
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    // Made for the device's pixel ratio and drawn into a 16 by 16 logical square, so the symbol
    // stays sharp on dense screens.
    const QPixmap symbol = platform::SymbolIcons::pixmap(type.symbolName(), 16, tint, dpr);
    painter.drawPixmap(QRectF(places.icon.center() - QPointF(8, 8), QSizeF(16, 16)), symbol, symbol.rect());

    paintTexts(painter, places.text, QuickSearchContent::rowName(family), variant.manufacturer, selected);

    const QString preferred = model_.variantStore().preferredVariant(family.variants, family.id).componentKey();
    const QList<QuickSearchContent::VariantChip> chips = QuickSearchContent::chips(family, variant, preferred);
    for (qsizetype i = 0; i < chips.size() && i < places.chips.size(); ++i)
        CapsulePainter::paint(painter, places.chips[i], chips[i].capsule());
    CapsulePainter::paint(painter, places.badge, TypeBadge{.type = type, .onSelection = selected}.label());
    CapsulePainter::paint(painter, places.star,
                          FamilyFavoriteButton::star(family, starSize, false, model_.favorites()).label());
}

void QuickResultDelegate::paintChain(QPainter& painter, const PluginChain& chain, const Layout& places,
                                     bool selected) const {
    ChainIcon::paint(painter, places.icon, chain, iconSide);
    paintTexts(painter, places.text, chain.name, QuickSearchContent::chainDetail(chain), selected);
    CapsulePainter::paint(painter, places.tag, QuickSearchContent::chainTag(chain));
}

// A point on the badge, icon or text, or anywhere on a chain row, falls through to the default
// hit, the row itself.
QuickResultDelegate::Hit QuickResultDelegate::hit(const QuickItem& item, const QRectF& rect, QPointF point) const {
    const Layout places = layout(item, rect);
    if (const PluginFamily* family = item.family()) {
        if (places.star.contains(point))
            return {Hit::Part::star};
        for (qsizetype i = 0; i < places.chips.size(); ++i) {
            // Chip i stands for variant i, so the chips must keep the family's variant order.
            if (places.chips[i].contains(point))
                return {Hit::Part::chip, family->variants.value(i)};
        }
    }
    return {};
}

} // namespace orvane
