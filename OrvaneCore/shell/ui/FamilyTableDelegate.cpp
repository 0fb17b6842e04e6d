#include "OrvaneCore/shell/ui/FamilyTableDelegate.h"

#include "OrvaneCore/cards/FamilyFavoriteButton.h"
#include "OrvaneCore/cards/FormatPicker.h"
#include "OrvaneCore/cards/HiddenBadge.h"
#include "OrvaneCore/cards/Palette.h"
#include "OrvaneCore/cards/PickerChrome.h"
#include "OrvaneCore/cards/PluginTypeColor.h"
#include "OrvaneCore/cards/TextStyle.h"
#include "OrvaneCore/cards/TypeBadge.h"
#include "OrvaneCore/cards/VariantPicker.h"
#include "OrvaneCore/cards/ui/CapsulePainter.h"
#include "OrvaneCore/cards/ui/FavoriteOrderArrowsPainter.h"
#include "OrvaneCore/cards/ui/PluginThumbnailPainter.h"
#include "OrvaneCore/shell/FamilyTableModel.h"
#include "platform/ui/SymbolIcons.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace orvane {

namespace {

using Column = FamilyTableModel::Column;

constexpr qreal cellPadding = 6;

QRectF centred(const QSizeF& size, const QRectF& in) {
    return {in.center() - QPointF(size.width() / 2, size.height() / 2), size};
}

} // namespace

FamilyTableDelegate::FamilyTableDelegate(const HiddenItemsStore& hidden, FavoritesStore& favorites,
                                         PluginVariantStore& variants, CardPictures& pictures,
                                         CardPictures& touchPictures, QObject* parent)
    : QStyledItemDelegate(parent), hidden_(hidden), favorites_(favorites), variants_(variants), pictures_(pictures),
      touchPictures_(touchPictures) {}

FavoriteStar FamilyTableDelegate::star(const PluginFamily& family) const {
    return FamilyFavoriteButton::star(family, 13, touchMode_, favorites_, variants_);
}

FavoriteOrderArrows FamilyTableDelegate::arrows(const PluginFamily& family) const {
    return {.family = family,
            .axis = FavoriteOrderArrows::Axis::horizontal,
            .onImage = false,
            .context = context_,
            .touchMode = touchMode_};
}

QList<FamilyTableDelegate::Placed> FamilyTableDelegate::nameControls(const PluginFamily& family,
                                                                     const QRect& cell) const {
    const QFont font = (touchMode_ ? TextStyle(TextStyle::title3) : TextStyle(TextStyle::body)).font(QFont::Medium);
    const qreal nameWidth = QFontMetricsF(font).horizontalAdvance(family.displayName());
    qreal x = cell.left() + cellPadding + 16 + 8 + nameWidth + 8;
    QList<Placed> placed;
    const auto place = [&](Part part, const CapsuleLabel& label) {
        const QSizeF size = CapsulePainter::size(label);
        placed.append({part, QRectF(QPointF(x, cell.center().y() + 0.5 - size.height() / 2), size)});
        x += size.width() + 8;
    };
    if (family.displayVariants().size() >= 2)
        place(Part::variantPicker, PickerChrome::label(VariantPicker::text(family), Qt::white));
    if (family.formats().size() >= 2)
        place(Part::formatPicker, PickerChrome::label(FormatPicker::text(family), Qt::white, true));
    if (const auto reason = hidden_.hiddenReasonForFamily(family.variants))
        place(Part::hiddenBadge, HiddenBadge{.reason = *reason, .compact = true}.label());
    return placed;
}

std::pair<FamilyTableDelegate::Part, QRectF> FamilyTableDelegate::hit(const FamilyTableModel& model,
                                                                      const QModelIndex& index, const QRect& cell,
                                                                      QPointF point) const {
    const PluginFamily& family = model.family(index.row());
    switch (model.column(index.column()).value_or(Column::name)) {
    case Column::favorite: {
        const FavoriteStar shown = star(family);
        const QRectF rect = centred(QSizeF(shown.pointSize(), shown.pointSize()), cell);
        return rect.contains(point) ? std::pair(Part::star, rect) : std::pair(Part::none, QRectF());
    }
    case Column::order: {
        const FavoriteOrderArrows shown = arrows(family);
        const QRectF rect = centred(shown.size(), cell);
        if (!rect.contains(point))
            return {Part::none, {}};
        if (shown.upRect().translated(rect.topLeft()).contains(point))
            return {Part::arrowUp, rect};
        if (shown.downRect().translated(rect.topLeft()).contains(point))
            return {Part::arrowDown, rect};
        return {Part::arrows, rect};
    }
    case Column::name:
        for (const Placed& control : nameControls(family, cell)) {
            if (control.rect.contains(point))
                return {control.part, control.rect};
        }
        break;
    default:
        break;
    }
    return {Part::none, {}};
}

void FamilyTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const FamilyTableModel*>(index.model());
    if (!model || index.row() >= model->rowCount())
        return;
    const PluginFamily& family = model->family(index.row());
    const QRect cell = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option.state & QStyle::State_Selected)
        painter->fillRect(cell, option.palette.color(QPalette::Highlight));
    const std::optional<HiddenItemsStore::Reason> reason = hidden_.hiddenReasonForFamily(family.variants);
    if (reason)
        painter->setOpacity(0.45);
    const AudioPlugin representative = family.representative();
    const PluginType type = representative.effectiveType();
    const QRect inner = cell.adjusted(int(cellPadding), 0, -int(cellPadding), 0);
    const auto text = [&](const QString& value, const QFont& font, const QColor& color) {
        painter->setFont(font);
        painter->setPen(color);
        painter->drawText(inner, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          QFontMetricsF(font).elidedText(value, Qt::ElideRight, inner.width()));
    };
    switch (model->column(index.column()).value_or(Column::name)) {
    case Column::favorite: {
        const FavoriteStar shown = star(family);
        CapsulePainter::paint(*painter, centred(QSizeF(shown.pointSize(), shown.pointSize()), cell), shown.label());
        break;
    }
    case Column::order: {
        const FavoriteOrderArrows shown = arrows(family);
        FavoriteOrderArrowsPainter::paint(*painter, centred(shown.size(), cell), shown);
        break;
    }
    case Column::preview: {
        const QRectF frame = centred(touchMode_ ? QSizeF(72, 45) : QSizeF(48, 30), cell);
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1;
        QPainterPath rounded;
        rounded.addRoundedRect(frame, 4, 4);
        painter->setClipPath(rounded);
        const AudioPlugin visual = family.visualRepresentative();
        PluginThumbnailPainter::paint(
            *painter, frame, (touchMode_ ? touchPictures_ : pictures_).image(visual, (frame.size() * ratio).toSize()),
            visual.effectiveType());
        break;
    }
    case Column::name: {
        const QRectF symbol(cell.left() + cellPadding, cell.center().y() + 0.5 - 8, 16, 16);
        const QPixmap pixmap = platform::SymbolIcons::pixmap(type.symbolName(), 14, PluginTypeColor::of(type),
                                                             painter->device()->devicePixelRatioF());
        painter->drawPixmap(centred(QSizeF(14, 14), symbol), pixmap, pixmap.rect());
        const QFont font = (touchMode_ ? TextStyle(TextStyle::title3) : TextStyle(TextStyle::body)).font(QFont::Medium);
        painter->setFont(font);
        painter->setPen(Qt::white);
        const QRectF name(symbol.right() + 8, cell.top(), cell.right() - symbol.right() - 8, cell.height());
        painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          QFontMetricsF(font).elidedText(family.displayName(), Qt::ElideRight, name.width()));
        for (const Placed& control : nameControls(family, cell)) {
            if (control.rect.right() > cell.right())
                break;
            if (control.part == Part::variantPicker)
                CapsulePainter::paint(*painter, control.rect,
                                      PickerChrome::label(VariantPicker::text(family), Qt::white));
            else if (control.part == Part::formatPicker)
                CapsulePainter::paint(*painter, control.rect,
                                      PickerChrome::label(FormatPicker::text(family), Qt::white, true));
            else if (reason)
                CapsulePainter::paint(*painter, control.rect, HiddenBadge{.reason = *reason, .compact = true}.label());
        }
        break;
    }
    case Column::manufacturer:
        text(family.manufacturer, TextStyle(TextStyle::body).font(), Qt::white);
        break;
    case Column::type: {
        const CapsuleLabel badge = TypeBadge{type}.label();
        const QSizeF size = CapsulePainter::size(badge);
        CapsulePainter::paint(*painter,
                              QRectF(QPointF(inner.left(), cell.center().y() + 0.5 - size.height() / 2), size), badge);
        break;
    }
    case Column::version:
        text(FamilyTableModel::versionText(representative), TextStyle(TextStyle::body).font(QFont::Normal, true),
             Palette::secondaryText());
        break;
    case Column::location:
        text(representative.location.label(), TextStyle(TextStyle::body).font(), Qt::white);
        break;
    }
    painter->restore();
}

QSize FamilyTableDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {0, rowHeight(touchMode_)};
}

} // namespace orvane
