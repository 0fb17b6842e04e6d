/*
 * Draws the cells of the plugin family table and tells which painted control a point falls on.
 * Nothing about the geometry is stored: paint and hit both derive it at each call from centred,
 * star, arrows and nameCell, and clicks match the picture only as long as both go through these.
 * Touch mode and the reorder context are the state the view changes, and it does so before it lays
 * out columns or repaints. contentWidths measures the rows for the view's column layout and has to
 * use the fonts and badges that paint draws with.
 */
#include "OrvaneCore/shell/ui/FamilyTableDelegate.h"

#include "OrvaneCore/cards/FamilyFavoriteButton.h"
#include "OrvaneCore/cards/FormatPicker.h"
#include "OrvaneCore/cards/HiddenBadge.h"
#include "OrvaneCore/cards/PickerChrome.h"
#include "OrvaneCore/cards/PluginTypeColor.h"
#include "OrvaneCore/cards/TextStyle.h"
#include "OrvaneCore/cards/TypeBadge.h"
#include "OrvaneCore/cards/VariantPicker.h"
#include "OrvaneCore/cards/ui/CapsulePainter.h"
#include "OrvaneCore/cards/ui/CapsuleShortening.h"
#include "OrvaneCore/cards/ui/CapsuleSprite.h"
#include "OrvaneCore/cards/ui/FavoriteOrderArrowsPainter.h"
#include "OrvaneCore/cards/ui/PluginThumbnailPainter.h"
#include "OrvaneCore/looks/Palette.h"
#include "OrvaneCore/shell/FamilyTableModel.h"
#include "platform/ui/SymbolIcons.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace orvane {

namespace {

using Column = FamilyTableModel::Column;

// In the name column the text starts 6 + 16 + 8 = 30 pixels into the cell: padding, the frame of
// the type symbol, then one gap.
constexpr qreal cellPadding = 6;
constexpr qreal symbolFrame = 16;
constexpr qreal controlSpacing = 8;
constexpr int leastNameLetters = 6;

QFont nameFont(bool touchMode) {
    return (touchMode ? TextStyle(TextStyle::title3) : TextStyle(TextStyle::body)).font(QFont::Medium);
}

// The size is not limited to the rectangle: something larger than its cell hangs over equally on
// both sides.
QRectF centred(const QSizeF& size, const QRectF& in) {
    return {in.center() - QPointF(size.width() / 2, size.height() / 2), size};
}

} // namespace

// The stores and both picture sources are kept by reference, so they must stay alive for as long
// as the delegate paints or answers hits.
FamilyTableDelegate::FamilyTableDelegate(const HiddenItemsStore& hidden, FavoritesStore& favorites,
                                         PluginVariantStore& variants, CardPictures& pictures,
                                         CardPictures& touchPictures, QObject* parent)
    : QStyledItemDelegate(parent), hidden_(hidden), favorites_(favorites), variants_(variants), pictures_(pictures),
      touchPictures_(touchPictures) {}

// Built anew for each call with the current touch mode, so the square that paint fills, the one
// that hit tests and the action the view runs belong to the same star.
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

// The order of appending is the order on screen. A picker appears only where there is something to
// choose, so a family with one format gets no format picker. The texts are whole here; nameCell
// shortens its own copy when space runs out.
QList<std::pair<FamilyTableDelegate::Part, CapsuleLabel>>
FamilyTableDelegate::nameControls(const PluginFamily& family) const {
    QList<std::pair<Part, CapsuleLabel>> labels;
    if (family.displayVariants().size() >= 2)
        labels.append({Part::variantPicker, PickerChrome::label(VariantPicker::text(family), Qt::white)});
    if (family.formats().size() >= 2)
        labels.append({Part::formatPicker, PickerChrome::label(FormatPicker::text(family), Qt::white, true)});
    if (const auto reason = hidden_.hiddenReasonForFamily(family.variants))
        labels.append({Part::hiddenBadge, HiddenBadge{.reason = *reason, .compact = true}.label()});
    return labels;
}

// Measures the controls, decides between one line and two, shortens the pickers if the name would
// become unreadable, elides the name to what is left and then places the controls from left to
// right. paint and hit both call it with the cell's rectangle, so its result may depend only on
// the family, the cell and the delegate's state.
FamilyTableDelegate::NameCell FamilyTableDelegate::nameCell(const PluginFamily& family, const QRect& cell) const {
    QList<std::pair<Part, CapsuleLabel>> labels = nameControls(family);
    // Each control counts with the gap before it, so a family without controls gives 0. It is a
    // function because the labels change on the way: the width has to be taken again once the
    // pickers are shortened.
    const auto controlsWidth = [&labels] {
        qreal width = 0;
        for (const auto& [part, label] : labels)
            width += controlSpacing + CapsuleSprite::size(label).width();
        return width;
    };

    const QFontMetricsF metrics(nameFont(touchMode_));
    const qreal left = cell.left() + cellPadding + symbolFrame + controlSpacing;
    const qreal right = cell.right() - cellPadding;
    const QString name = family.displayName();
    // A touch-mode row is tall enough for two lines: rather than cutting the name short beside
    // the controls, it puts them under it. A regular row keeps the name's first letters readable,
    // the pickers' texts giving way for them.
    const bool stacked =
        touchMode_ && !labels.isEmpty() && metrics.horizontalAdvance(name) > right - left - controlsWidth();
    if (!stacked) {
        // A name shorter than six letters and an ellipsis asks only for its own width, so the
        // pickers never give way for room it would not use.
        const qreal least = std::min(metrics.horizontalAdvance(name),
                                     metrics.horizontalAdvance(name.left(leastNameLetters) + QChar(0x2026)));
        // These point into labels, so shortening changes the very labels that are measured and
        // placed below; the list must not grow while they are in use. The hidden mark is left out
        // and keeps its size.
        QList<CapsuleLabel*> pickers;
        for (auto& [part, label] : labels) {
            if (part != Part::hiddenBadge)
                pickers << &label;
        }
        // The second argument is what the name lacks. With 163 pixels between the edges, controls
        // of 130 and a least name width of 60, the name would get 33, so the pickers are asked for
        // 27. A negative value means there is space to spare.
        CapsuleShortening::shorten(pickers, least - (right - left - controlsWidth()));
    }
    // Taken after the shortening. Where the controls alone are wider than the cell it stays at 0
    // instead of turning negative, and the name is elided to nothing.
    const qreal room = std::max<qreal>(0, right - left - controlsWidth());
    const qreal nameRoom = stacked ? std::max<qreal>(0, right - left) : room;
    NameCell laidOut;
    laidOut.name = metrics.elidedText(name, Qt::ElideRight, nameRoom);
    // The rectangle hugs the text as shown, so the controls follow the name directly instead of
    // standing at the cell's right edge.
    const qreal nameWidth = std::min(nameRoom, metrics.horizontalAdvance(laidOut.name));
    // For two lines in a touch row of 56 pixels, half is 28: the name takes the heights from 2 to
    // 28 and the controls are centred at 28 + 14 - 2 = 40.
    const qreal half = cell.height() / 2.0;
    laidOut.nameRect = stacked ? QRectF(left, cell.top() + 2, nameWidth, half - 2)
                               : QRectF(left, cell.top(), nameWidth, cell.height());
    // The loop adds a gap before each control. Starting one gap further left puts the first
    // control of the lower line exactly under the name's first letter.
    qreal x = stacked ? left - controlSpacing : laidOut.nameRect.right();
    const qreal controlsCentre = stacked ? cell.top() + half + half / 2 - 2 : cell.center().y() + 0.5;
    for (const auto& [part, label] : labels) {
        x += controlSpacing;
        const QSizeF size = CapsuleSprite::size(label);
        laidOut.controls.append({part, QRectF(QPointF(x, controlsCentre - size.height() / 2), size), label});
        x += size.width();
    }
    return laidOut;
}

// Expects the rectangle the cell is painted in, with the point in the same coordinates. A miss
// gives Part::none with an empty rectangle.
std::pair<FamilyTableDelegate::Part, QRectF> FamilyTableDelegate::hit(const FamilyTableModel& model,
                                                                      const QModelIndex& index, const QRect& cell,
                                                                      QPointF point) const {
    const PluginFamily& family = model.family(index.row());
    // A column number the model does not know is treated as the name column, here as in paint.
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
        // The arrows' rectangles are relative to the pair's own corner, hence the shift. The
        // returned rectangle is that of the whole pair, whichever arrow was hit.
        if (shown.upRect().translated(rect.topLeft()).contains(point))
            return {Part::arrowUp, rect};
        if (shown.downRect().translated(rect.topLeft()).contains(point))
            return {Part::arrowDown, rect};
        // Between the two arrows: reported as a part of its own, so that the view can swallow the
        // click without moving anything or selecting the row.
        return {Part::arrows, rect};
    }
    case Column::name:
        for (const Placed& control : nameCell(family, cell).controls) {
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
    // With a model of another class, a proxy included, the cast gives null and the cell stays
    // unpainted.
    if (!model || index.row() >= model->rowCount())
        return;
    const PluginFamily& family = model->family(index.row());
    const QRect cell = option.rect;
    // The cases below change opacity, clip, font and pen. They end with break, not return, so that
    // the restore at the end is reached and the next cell starts fresh.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Filled before the opacity drops, so a hidden family's selected row keeps a full highlight
    // while its contents fade.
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
        // Both sizes have the same 8 to 5 shape and fit their rows: 30 of 38 pixels leaves 4 above
        // and below, 45 of 56 leaves 5.5.
        const QRectF frame = centred(touchMode_ ? QSizeF(72, 45) : QSizeF(48, 30), cell);
        // Pictures are asked for in device pixels: at a ratio of 2 the 48 by 30 frame requests 96
        // by 60, which keeps it sharp.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1;
        QPainterPath rounded;
        rounded.addRoundedRect(frame, 4, 4);
        painter->setClipPath(rounded);
        // The picture is chosen separately from the row's texts, so the type passed along with it
        // is that of the member pictured, not the row's.
        const AudioPlugin visual = family.visualRepresentative();
        // The picture and its placeholder look the same on a selected row as on any other.
        painter->fillRect(frame, Palette::background());
        PluginThumbnailPainter::paint(
            *painter, frame, (touchMode_ ? touchPictures_ : pictures_).image(visual, (frame.size() * ratio).toSize()),
            visual.effectiveType());
        break;
    }
    case Column::name: {
        const QRectF symbol(cell.left() + cellPadding, cell.center().y() + 0.5 - symbolFrame / 2, symbolFrame,
                            symbolFrame);
        // On the selection's accent the type's colour would fade into it: the symbol turns white.
        const bool selected = option.state & QStyle::State_Selected;
        const QPixmap pixmap = platform::SymbolIcons::pixmap(type.symbolName(), 14,
                                                             selected ? QColor(Qt::white) : PluginTypeColor::of(type),
                                                             painter->device()->devicePixelRatioF());
        // The source is the whole pixmap in its own pixels, so a denser one for a high pixel ratio
        // is still drawn at 14 by 14, centred in the 16 pixel frame nameCell leaves free.
        painter->drawPixmap(centred(QSizeF(14, 14), symbol), pixmap, pixmap.rect());
        const NameCell laidOut = nameCell(family, cell);
        painter->setFont(nameFont(touchMode_));
        painter->setPen(Qt::white);
        painter->drawText(laidOut.nameRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, laidOut.name);
        // A cell narrower than its controls clips them rather than letting them run into the next.
        painter->setClipRect(cell, Qt::IntersectClip);
        for (const Placed& control : laidOut.controls)
            CapsulePainter::paint(*painter, control.rect, control.label);
        break;
    }
    case Column::manufacturer:
        text(family.manufacturer, TextStyle(TextStyle::body).font(), Qt::white);
        break;
    case Column::type: {
        CapsuleLabel badge =
            TypeBadge{.type = type, .onSelection = bool(option.state & QStyle::State_Selected)}.label();
        // Only the text can shrink, so the excess is taken off its width: a badge of 90 in 70
        // pixels has its text elided to 20 less. The badge is then measured again, as the elided
        // text can come out narrower than allowed.
        QSizeF size = CapsulePainter::size(badge);
        // A column narrowed by hand cuts the type's name, never lets it run into the next column.
        if (const qreal excess = size.width() - inner.width(); excess > 0) {
            const QFontMetricsF metrics(CapsulePainter::font(badge));
            badge.text = metrics.elidedText(badge.text, Qt::ElideRight, metrics.horizontalAdvance(badge.text) - excess);
            size = CapsulePainter::size(badge);
        }
        // The last resort for a column so narrow that the capsule's own edges do not fit even with
        // its text cut.
        painter->setClipRect(inner, Qt::IntersectClip);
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

// The view takes the larger of this, the column's minimum and its header, so a 0 leaves the choice
// to the other two.
qreal FamilyTableDelegate::ContentWidths::of(FamilyTableModel::Column column) const {
    switch (column) {
    case Column::manufacturer:
        return manufacturer;
    case Column::type:
        return type;
    case Column::version:
        return version;
    case Column::location:
        return location;
    default:
        return 0;
    }
}

// Walks the rows once. Names and versions are measured on the way, while places and types are
// first gathered as sets, so that each distinct label is built and measured a single time.
FamilyTableDelegate::ContentWidths FamilyTableDelegate::contentWidths(const FamilyTableModel& model) const {
    // Thousands of rows share a few values: each is measured once.
    const QFontMetricsF body(TextStyle(TextStyle::body).font());
    // Has to be the font paint uses for versions, or the fitted column would cut them or stand too
    // wide.
    const QFontMetricsF digits(TextStyle(TextStyle::body).font(QFont::Normal, true));
    QHash<QString, qreal> measured;
    const auto widest = [&measured](const QFontMetricsF& metrics, const QString& value, qreal& width) {
        auto found = measured.constFind(value);
        if (found == measured.cend())
            found = measured.insert(value, metrics.horizontalAdvance(value));
        width = std::max(width, *found);
    };
    ContentWidths widths;
    QSet<PluginType::Value> types;
    QSet<PluginLocation> locations;
    for (int row = 0; row < model.rowCount(); ++row) {
        const PluginFamily& family = model.family(row);
        // Members that agree on what these columns show need not have the shown one chosen, which
        // copies it: most families are such.
        const AudioPlugin& first = family.variants.first();
        // Needs a family with at least one variant. With exactly one, the range after the first is
        // empty, all_of is true and that variant is used as it is.
        const bool agree =
            std::all_of(family.variants.cbegin() + 1, family.variants.cend(), [&first](const AudioPlugin& member) {
                return member.version == first.version && member.location == first.location &&
                       member.effectiveType() == first.effectiveType();
            });
        // Holds the copy for the rest of the loop's turn, since the reference below may point into
        // it.
        const std::optional<AudioPlugin> chosen = agree ? std::nullopt : std::optional(family.representative());
        const AudioPlugin& representative = chosen ? *chosen : first;
        widest(body, family.manufacturer, widths.manufacturer);
        widest(digits, FamilyTableModel::versionText(representative), widths.version);
        locations.insert(representative.location);
        types.insert(representative.effectiveType());
    }
    for (const PluginLocation& location : std::as_const(locations))
        widest(body, location.label(), widths.location);
    for (const PluginType::Value type : std::as_const(types))
        widths.type = std::max(widths.type, CapsulePainter::size(TypeBadge{type}.label()).width());
    // Rounded up before the padding, so that a fraction of a pixel does not elide the widest
    // value: 83.4 becomes 84 + 12 = 96. Without rows, each width is just the 12 of padding.
    for (qreal* width : {&widths.manufacturer, &widths.type, &widths.version, &widths.location})
        *width = std::ceil(*width) + 2 * cellPadding;
    // A maker's name or a version longer than is usual is cut rather than taking the names' room;
    // the types and places are a few short words, whole.
    const auto ideal = [&model](Column column) {
        // A column not on show has no ideal width; the largest number then lets the measured width
        // stand.
        const std::optional<int> section = model.section(column);
        return section ? model.columns().at(*section).idealWidth : std::numeric_limits<qreal>::max();
    };
    // The view compares these results to decide on a new layout. Capped here, a name that grows
    // from one width beyond the ideal to another changes nothing and leaves the columns alone.
    widths.manufacturer = std::min(widths.manufacturer, ideal(Column::manufacturer));
    widths.version = std::min(widths.version, ideal(Column::version));
    return widths;
}

// The width is 0 because the view's own fitting sets the columns; the height is the one it also
// gives the vertical header.
QSize FamilyTableDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {0, rowHeight(touchMode_)};
}

} // namespace orvane
