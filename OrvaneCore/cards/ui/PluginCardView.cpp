/*
 * Works out where the parts of one plug-in card lie, tells which part a point hits and paints the
 * card. The constructor lays everything out once and keeps the rectangles, the shortened title and
 * the capsules; hit testing, tooltips and painting only read them, so they agree on the places.
 * The static height functions add up the same fonts, spacings and row heights as the layout, so
 * that cells can be sized before a card exists. Frames, stars and arrows are drawn through a paint
 * cache, whose keys must name whatever changes their look.
 */
#include "OrvaneCore/cards/ui/PluginCardView.h"

#include "OrvaneCore/cards/FormatPicker.h"
#include "OrvaneCore/cards/HiddenBadge.h"
#include "OrvaneCore/cards/PickerChrome.h"
#include "OrvaneCore/cards/TypeBadge.h"
#include "OrvaneCore/cards/VariantCountBadge.h"
#include "OrvaneCore/cards/VariantPicker.h"
#include "OrvaneCore/cards/ui/CapsulePainter.h"
#include "OrvaneCore/cards/ui/CapsuleShortening.h"
#include "OrvaneCore/cards/ui/CapsuleSprite.h"
#include "OrvaneCore/cards/ui/FavoriteOrderArrowsPainter.h"
#include "OrvaneCore/cards/ui/PluginThumbnailPainter.h"
#include "OrvaneCore/looks/Palette.h"
#include "platform/ui/PaintCache.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace orvane {

namespace {

// Distance of the star, the arrows and the top-left overlay from the picture's edges, and also the
// padding inside the user mark.
constexpr qreal overlayInset = 6;
// Gap between neighbours on a line: capsule to capsule, and title to variant count.
constexpr qreal rowSpacing = 6;
// This and the next spacing enter both textAreaHeight and layOut. Change them here only, or the
// text no longer fits the height the cells were given.
constexpr qreal titleLineSpacing = 2;
constexpr qreal badgeLineSpacing = 4;

// The badge row's capsules from left to right, each on the line where it fits whole, and the
// version at the right end of the last line, or of a line of its own.
struct BadgeFlow {
    // Lines count from 0, and x runs from the left edge of the text area, not of the card.
    struct Place {
        int line = 0;
        qreal x = 0;
    };
    QList<Place> capsules;
    std::optional<Place> version;
    int lines = 1;

    // `lineCount` 1 keeps everything on the first line, whatever its width.
    static BadgeFlow of(const QList<QSizeF>& sizes, std::optional<qreal> versionWidth, qreal width, int lineCount = 0) {
        BadgeFlow flow;
        // The test of x keeps a capsule wider than the whole line from wrapping off an empty one,
        // which would leave a blank line above it; it stays where it is and sticks out.
        const auto wraps = [&](qreal x, qreal next) { return lineCount != 1 && x > 0 && x + next > width; };
        int line = 0;
        qreal x = 0;
        for (const QSizeF& size : sizes) {
            if (wraps(x, size.width())) {
                ++line;
                x = 0;
            }
            flow.capsules << Place{line, x};
            x += size.width() + rowSpacing;
        }
        if (versionWidth) {
            if (wraps(x, *versionWidth)) {
                ++line;
                x = 0;
            }
            // Flush right, but never over the capsules: after x = 66 in a width of 200, a version
            // 40 wide starts at 160. On a forced single line that is too full it starts at x and
            // runs past the width.
            flow.version = Place{line, std::max(x, width - *versionWidth)};
        }
        flow.lines = line + 1;
        return flow;
    }
};

// Measuring and painting both take their fonts from these functions; a font changed in only one of
// the two would cut off texts or misplace what follows them.
QFont titleFont(const PluginCardModel& model) {
    return model.titleStyle().font(PluginCardModel::titleWeight());
}

QFont manufacturerFont() {
    return TextStyle(TextStyle::subheadline).font();
}

QFont versionFont() {
    return TextStyle(TextStyle::caption2).font(QFont::Normal, true);
}

CapsuleLabel variantPickerLabel(const PluginCardModel& model) {
    return PickerChrome::label(VariantPicker::text(model.family), Qt::white);
}

CapsuleLabel formatPickerLabel(const PluginCardModel& model) {
    return PickerChrome::label(FormatPicker::text(model.family), Qt::white, true);
}

CapsuleLabel userMarkLabel() {
    return {.symbol = QStringLiteral("person.fill"),
            .textStyle = TextStyle::caption2,
            .foreground = QColor::fromRgbF(1, 1, 1, 0.8f),
            .fill = QColor::fromRgbF(0, 0, 0, 0.45f),
            .horizontalPadding = overlayInset,
            .verticalPadding = overlayInset};
}

// The label and the tooltip are both made from this badge. The fallback lets it be built for a
// model that carries no reason.
HiddenBadge hiddenBadge(const PluginCardModel& model) {
    return HiddenBadge{.plugin = model.representative,
                       .reason = model.hiddenReason.value_or(HiddenItemsStore::Reason::plugin()),
                       .compact = false,
                       .family = model.family};
}

// A row of capsules and the version share one height, the tallest of them.
qreal badgeRowHeight() {
    // Measured on sample labels rather than the card's own, so that the height depends on no
    // card's texts and the rows line up across the grid.
    const qreal type = CapsuleSprite::size(TypeBadge{}.label()).height();
    const qreal picker = CapsuleSprite::size(PickerChrome::label(QStringLiteral("Stéréo"), Qt::white)).height();
    return std::max({type, picker, QFontMetricsF(versionFont()).height()});
}

// The count badge is included even for cards that show none, otherwise their manufacturer lines
// would sit at another height than their neighbours'. An otherwise empty model is enough, as only
// the touch mode is set for the font.
qreal titleRowHeight(bool touchMode) {
    PluginCardModel model;
    model.touchMode = touchMode;
    return std::max(QFontMetricsF(titleFont(model)).height(),
                    CapsuleSprite::size(VariantCountBadge{2}.label()).height());
}

// The rounded shape filled, then stroked inside its edge.
void paintFrame(QPainter& painter, const QRectF& rect, const QColor& fill, const QColor& border) {
    QPainterPath shape;
    shape.addRoundedRect(rect, PluginCardModel::cornerRadius, PluginCardModel::cornerRadius);
    painter.fillPath(shape, fill);
    QPen pen(border, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A pen of width 1 reaches 0.5 to either side of its path, so the path runs 0.5 inside the
    // edge, with a radius smaller by the same amount to stay parallel to the filled shape.
    const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(inner, PluginCardModel::cornerRadius - 0.5, PluginCardModel::cornerRadius - 0.5);
}

// Sixteen bits per channel, alpha included: close shades, such as those between two hover stages,
// get keys of their own even where they would round to the same 8-bit colour.
QString colourKey(const QColor& color) {
    return QString::number(quint64(color.rgba64()), 16);
}

QString frameKey(const QColor& fill, const QColor& border) {
    return QStringLiteral("card-frame|") + colourKey(fill) + QLatin1Char('|') + colourKey(border);
}

// Filling and stroking a card-sized shape costs more than the rest of the card: every card of a
// size and look shares one drawing of its frame, and only what stays visible of it is copied.
// Under an opaque picture that is the strip of its rounded corners and the text area.
void paintFrameUnder(QPainter& painter, const QRectF& rect, qreal pictureHeight, bool pictureIsOpaque,
                     const QColor& fill, const QColor& border) {
    const auto draw = [&](QPainter& drawing, const QRectF& area) { paintFrame(drawing, area, fill, border); };
    // Without an opaque picture the fill can show behind it, so the whole frame is needed.
    if (!pictureIsOpaque) {
        platform::PaintCache::paint(painter, rect, frameKey(fill, border), draw);
        return;
    }
    const qreal strip = PluginCardModel::cornerRadius + 1;
    // The parts are relative to the card's corner. The second starts one pixel above the picture's
    // lower edge, so that no gap opens where that edge falls between pixels: for a card 300 high
    // with a picture of 180 it runs from 179 over 121 to 300.
    platform::PaintCache::paintParts(painter, rect, frameKey(fill, border), draw,
                                     {QRectF(0, 0, rect.width(), strip),
                                      QRectF(0, pictureHeight - 1, rect.width(), rect.height() - pictureHeight + 1)});
}

// The border over the picture's edge: its rounded ends and its two sides, all that it draws.
void paintBorderOver(QPainter& painter, const QRectF& rect, const QColor& border) {
    // The four parts meet without overlapping, so no piece of a translucent border is laid down
    // twice here. With a radius of 12 the strips are 13 high, and on a card 300 high the sides run
    // from 13 to 287.
    const qreal strip = PluginCardModel::cornerRadius + 1;
    const qreal w = rect.width();
    const qreal h = rect.height();
    platform::PaintCache::paintParts(
        painter, rect, frameKey(Qt::transparent, border),
        [&](QPainter& drawing, const QRectF& area) { paintFrame(drawing, area, Qt::transparent, border); },
        {QRectF(0, 0, w, strip), QRectF(0, h - strip, w, strip), QRectF(0, strip, 2, h - 2 * strip),
         QRectF(w - 2, strip, 2, h - 2 * strip)});
}

// The picture under the card's rounded top corners. Only the strip of the corners is clipped to
// the card's shape: below it the picture is copied within a rectangle, which the engine does at once.
void paintPicture(QPainter& painter, const QRectF& rect, const std::optional<QImage>& picture, PluginType type) {
    const qreal radius = PluginCardModel::cornerRadius;
    const qreal strip = std::min(radius, rect.height());
    painter.save();
    // Intersecting keeps the clip the painter came with; replacing it would let the picture paint
    // outside the area being updated.
    painter.setClipRect(rect.adjusted(0, strip, 0, 0), Qt::IntersectClip);
    PluginThumbnailPainter::paint(painter, rect, picture, type);
    painter.restore();
    painter.save();
    painter.setClipRect(QRectF(rect.topLeft(), QSizeF(rect.width(), strip)), Qt::IntersectClip);
    QPainterPath corners;
    // The shape is taller than the strip so that its lower corners do not round the picture too:
    // with a radius of 12 it is 25 high, its lower curves begin at 13, and the strip has ended at
    // 12.
    corners.addRoundedRect(QRectF(rect.topLeft(), QSizeF(rect.width(), 2 * radius + 1)), radius, radius);
    painter.setClipPath(corners, Qt::IntersectClip);
    PluginThumbnailPainter::paint(painter, rect, picture, type);
    painter.restore();
}

// The star on its dark disc.
void paintStar(QPainter& painter, const QRectF& rect, const CapsuleLabel& star) {
    const QColor disc = QColor::fromRgbF(0, 0, 0, 0.45f);
    // The disc's colour is left out of the key because it is the same for all stars; one that
    // varied would have to go in.
    platform::PaintCache::paint(painter, rect, QStringLiteral("card-star|") + CapsuleSprite::key(star),
                                [&](QPainter& drawing, const QRectF& area) {
                                    drawing.setPen(Qt::NoPen);
                                    drawing.setBrush(disc);
                                    drawing.drawEllipse(area);
                                    CapsulePainter::paint(drawing, area, star);
                                });
}

void paintArrows(QPainter& painter, const QRectF& rect, const FavoriteOrderArrows& arrows) {
    if (!arrows.isShown())
        return;
    // Every state listed here selects its own cached drawing. A further state that changes the
    // look has to join the key, or the arrows would be shown from a drawing made for another
    // state.
    const QString key = QStringLiteral("card-arrows|%1|%2|%3|%4|%5")
                            .arg(int(arrows.axis))
                            .arg(arrows.onImage)
                            .arg(arrows.touchMode)
                            .arg(arrows.canMoveUp())
                            .arg(arrows.canMoveDown());
    platform::PaintCache::paint(painter, rect, key, [&](QPainter& drawing, const QRectF& area) {
        FavoriteOrderArrowsPainter::paint(drawing, area, arrows);
    });
}

// The longer side decides the diameter: content of 10 by 14 with a padding of 6 gives 14 + 12 =
// 26. The circle lies at the origin until the caller moves it.
QRectF circleAround(const QSizeF& content, qreal padding) {
    const qreal side = std::max(content.width(), content.height()) + 2 * padding;
    return {0, 0, side, side};
}

} // namespace

// Clamping keeps at least one badge line even for 0. The layout reads the three members and runs
// once, so another model, rectangle or line count needs a new view.
PluginCardView::PluginCardView(const PluginCardModel& model, const QRectF& rect, int badgeLines)
    : model_(model), rect_(rect), badgeLines_(std::clamp(badgeLines, 1, maximumBadgeLines)) {
    layOut();
}

// Follows layOut from the top padding to the bottom one and must change together with it. Two
// badge lines have one gap between them, hence the count less one.
qreal PluginCardView::textAreaHeight(bool touchMode, int badgeLines) {
    PluginCardModel model;
    model.touchMode = touchMode;
    return 2 * model.textPadding() + titleRowHeight(touchMode) + titleLineSpacing +
           QFontMetricsF(manufacturerFont()).height() + model.textSpacing() + badgeLines * badgeRowHeight() +
           (badgeLines - 1) * badgeLineSpacing;
}

qreal PluginCardView::height(qreal width, bool touchMode, int badgeLines) {
    return width / PluginCardModel::pictureAspectRatio + textAreaHeight(touchMode, badgeLines);
}

void PluginCardView::layOut() {
    const qreal width = rect_.width();
    pictureRect_ = QRectF(rect_.topLeft(), QSizeF(width, width / PluginCardModel::pictureAspectRatio));

    const qreal starSide = model_.star.pointSize();
    starRect_ = circleAround({starSide, starSide}, model_.starPadding());
    starRect_.moveTopRight(pictureRect_.topRight() + QPointF(-overlayInset, overlayInset));

    // When the arrows are not shown, their rectangle stays empty.
    if (model_.arrows.isShown()) {
        arrowsRect_ = QRectF(QPointF(), model_.arrows.size());
        arrowsRect_.moveBottomRight(pictureRect_.bottomRight() - QPointF(overlayInset, overlayInset));
    }

    // A card has at most one overlay, so both kinds share overlayRect_, and partRect tells them
    // apart by the model. With none, the move below only shifts an empty rectangle.
    if (model_.overlay == PluginCardModel::Overlay::hidden)
        overlayRect_ = QRectF(QPointF(), CapsuleSprite::size(hiddenBadge(model_).label()));
    else if (model_.overlay == PluginCardModel::Overlay::userInstalled)
        overlayRect_ = circleAround(CapsuleSprite::size(userMarkLabel()), 0);
    overlayRect_.moveTopLeft(pictureRect_.topLeft() + QPointF(overlayInset, overlayInset));

    const qreal padding = model_.textPadding();
    const qreal left = rect_.left() + padding;
    const qreal available = width - 2 * padding;
    qreal y = pictureRect_.bottom() + padding;

    const qreal titleHeight = titleRowHeight(model_.touchMode);
    qreal titleSpace = available;
    QSizeF count;
    if (model_.variantCount) {
        count = CapsuleSprite::size(VariantCountBadge{*model_.variantCount}.label());
        // Room for the count is set aside before the title is shortened, so a long title never
        // pushes it off the card: of 200 with a count 30 wide, 164 remain.
        titleSpace -= count.width() + rowSpacing;
    }
    const QFontMetricsF titleMetrics(titleFont(model_));
    title_ = titleMetrics.elidedText(model_.title, Qt::ElideRight, std::max<qreal>(0, titleSpace));
    // The rectangle ends with the text and not with the free space, so that the count follows
    // right behind a short title.
    const qreal titleWidth = std::min(titleSpace, titleMetrics.horizontalAdvance(title_));
    titleRect_ = QRectF(left, y, std::max<qreal>(0, titleWidth), titleHeight);
    if (model_.variantCount)
        countRect_ = QRectF(QPointF(titleRect_.right() + rowSpacing, y + (titleHeight - count.height()) / 2), count);
    y += titleHeight + titleLineSpacing;

    const qreal manufacturerHeight = QFontMetricsF(manufacturerFont()).height();
    manufacturerRect_ = QRectF(left, y, available, manufacturerHeight);
    y += manufacturerHeight + model_.textSpacing();

    // The type, the pickers and the version, whole, on the lines the grid gives the cards; when
    // they need more, on one line whose capsules give up the ends of their texts, the pickers
    // first and then the type, each down to its first letter, so that the version shows whole; a
    // user opening a picker sees the choice whole.
    typeBadge_ = TypeBadge{model_.type}.label();
    variantPicker_ = model_.showsVariantPicker ? variantPickerLabel(model_) : CapsuleLabel{};
    formatPicker_ = model_.showsFormatPicker ? formatPickerLabel(model_) : CapsuleLabel{};
    // Pointers to the members, not copies: what the shortening below takes from the texts is what
    // paint later draws.
    QList<CapsuleLabel*> row{&typeBadge_};
    if (model_.showsVariantPicker)
        row << &variantPicker_;
    if (model_.showsFormatPicker)
        row << &formatPicker_;
    const std::optional<qreal> versionWidth =
        model_.versionText ? std::optional(QFontMetricsF(versionFont()).horizontalAdvance(*model_.versionText))
                           : std::nullopt;
    // A function because the widths are needed again after the shortening.
    const auto sizes = [&row] {
        QList<QSizeF> all;
        for (const CapsuleLabel* label : std::as_const(row))
            all << CapsuleSprite::size(*label);
        return all;
    };
    BadgeFlow flow = BadgeFlow::of(sizes(), versionWidth, available);
    if (flow.lines > badgeLines_) {
        // The order of giving way differs from the order on the line: the type stands first in the
        // row but gives last.
        QList<CapsuleLabel*> giving = row.mid(1);
        giving << &typeBadge_;
        // What one line lacks, each capsule counted with the gap after it. With 200 available,
        // capsules of 80, 70 and 60 and a version of 40, that is 40 - 200 + 86 + 76 + 66 = 68.
        // Without a version, the start at -6 takes back the gap after the last capsule, which
        // leaves 22.
        qreal excess = (versionWidth ? *versionWidth : -rowSpacing) - available;
        for (const CapsuleLabel* label : std::as_const(row))
            excess += CapsuleSprite::size(*label).width() + rowSpacing;
        CapsuleShortening::shorten(giving, excess);
        // Kept to one line by force, because capsules that have given all they can may still be
        // too wide, and wrapping them would exceed the lines the card has room for.
        flow = BadgeFlow::of(sizes(), versionWidth, available, 1);
    }
    const qreal rowHeight = badgeRowHeight();
    // Capsules lower than the row are centred in it, so that unequal ones share a middle line.
    const auto placed = [&](const BadgeFlow::Place& place, QSizeF size) {
        const qreal top = y + place.line * (rowHeight + badgeLineSpacing);
        return QRectF(QPointF(left + place.x, top + (rowHeight - size.height()) / 2), size);
    };
    const QList<QSizeF> shown = sizes();
    typeRect_ = placed(flow.capsules.at(0), shown.at(0));
    if (model_.showsVariantPicker)
        variantPickerRect_ = placed(flow.capsules.at(1), shown.at(1));
    // The format picker is the last capsule whether or not a variant picker stands before it, so
    // its index needs no case of its own.
    if (model_.showsFormatPicker)
        formatPickerRect_ = placed(flow.capsules.last(), shown.last());
    if (flow.version) {
        const qreal top = y + flow.version->line * (rowHeight + badgeLineSpacing);
        // If the capsules leave no room, the left edge stops at the right padding and the width
        // becomes 0, which paint takes as no version to draw.
        const qreal versionLeft = std::min(rect_.right() - padding, left + flow.version->x);
        versionRect_ = QRectF(versionLeft, top, std::max<qreal>(0, rect_.right() - padding - versionLeft), rowHeight);
    }
}

// Collects the same capsules in the same order as layOut. The padding follows the model's touch
// mode, so that has to be set before asking. A row that needs more than the maximum gets the
// maximum, and layOut then shortens it.
int PluginCardView::badgeLines(const PluginCardModel& model, qreal width) {
    QList<QSizeF> sizes{CapsuleSprite::size(TypeBadge{model.type}.label())};
    if (model.showsVariantPicker)
        sizes << CapsuleSprite::size(variantPickerLabel(model));
    if (model.showsFormatPicker)
        sizes << CapsuleSprite::size(formatPickerLabel(model));
    std::optional<qreal> version;
    if (model.versionText)
        version.emplace(QFontMetricsF(versionFont()).horizontalAdvance(*model.versionText));
    return std::min(maximumBadgeLines, BadgeFlow::of(sizes, version, width - 2 * model.textPadding()).lines);
}

// A part that is not shown yields an empty rectangle, which contains no point; hit relies on this
// instead of checking the model again.
QRectF PluginCardView::partRect(Part part) const {
    switch (part) {
    case Part::card:
        return rect_;
    case Part::star:
        return starRect_;
    case Part::arrows:
        return arrowsRect_;
    case Part::arrowUp:
        // The model gives the button's place within the arrows' own area, so it is shifted by that
        // area's corner.
        return model_.arrows.isShown() ? model_.arrows.upRect().translated(arrowsRect_.topLeft()) : QRectF();
    case Part::arrowDown:
        return model_.arrows.isShown() ? model_.arrows.downRect().translated(arrowsRect_.topLeft()) : QRectF();
    case Part::hiddenBadge:
        return model_.overlay == PluginCardModel::Overlay::hidden ? overlayRect_ : QRectF();
    case Part::userMark:
        return model_.overlay == PluginCardModel::Overlay::userInstalled ? overlayRect_ : QRectF();
    case Part::variantPicker:
        return variantPickerRect_;
    case Part::formatPicker:
        return formatPickerRect_;
    case Part::none:
        break;
    }
    return {};
}

// Points cut off by the rounded corners belong to no part. The rectangles are those of the card at
// rest; the scaling on hover, applied only while painting, does not enter.
PluginCardView::Part PluginCardView::hit(QPointF point) const {
    QPainterPath shape;
    shape.addRoundedRect(rect_, PluginCardModel::cornerRadius, PluginCardModel::cornerRadius);
    if (!shape.contains(point))
        return Part::none;
    // Single arrows come before the area that holds both, which would otherwise take their clicks.
    // The card's body is what remains when nothing lying on it was hit.
    for (Part part : {Part::star, Part::arrowUp, Part::arrowDown, Part::arrows, Part::hiddenBadge, Part::userMark,
                      Part::variantPicker, Part::formatPicker}) {
        if (partRect(part).contains(point))
            return part;
    }
    return Part::card;
}

QString PluginCardView::help(Part part) const {
    switch (part) {
    case Part::star:
        return model_.star.help;
    case Part::arrowUp:
        return FavoriteOrderArrows::upHelp();
    case Part::arrowDown:
        return FavoriteOrderArrows::downHelp();
    case Part::hiddenBadge:
        return hiddenBadge(model_).help();
    case Part::userMark:
        return PluginCardModel::userInstalledHelp();
    case Part::variantPicker:
        return VariantPicker::help();
    case Part::formatPicker:
        return FormatPicker::help();
    // The ground between the arrows shows no tip at all, where the card's own might be mistaken
    // for a button's.
    case Part::arrows:
    case Part::none:
        return {};
    case Part::card:
        break;
    }
    return model_.help;
}

// The hover stage reaches the drawing only through the model's scale, opacity, fill and border;
// the places stay as laid out. The steps go from back to front: frame, picture, what lies on the
// picture, texts and capsules, and the border last.
void PluginCardView::paint(QPainter& painter, const std::optional<QImage>& picture, qreal hover) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal scale = model_.scale(hover);
    // Every picture is prepared at its painted size: smoothing a copy that scales nothing would
    // only take Qt's slow path.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scale != 1);
    // Multiplied rather than set, so that an opacity the caller has given the painter still
    // counts.
    painter.setOpacity(painter.opacity() * model_.opacity(hover));
    if (scale != 1) {
        // Moving the centre to the origin, scaling and moving back keeps the centre in place, so
        // the card grows or shrinks evenly on all sides.
        const QPointF centre = rect_.center();
        painter.translate(centre);
        painter.scale(scale, scale);
        painter.translate(-centre);
    }
    // The picture is letterboxed on opaque black.
    paintFrameUnder(painter, rect_, pictureRect_.height(), picture.has_value(), model_.fill(hover),
                    model_.border(hover));
    paintPicture(painter, pictureRect_, picture, model_.visualVariant.effectiveType());

    paintStar(painter, starRect_, model_.star.label());
    paintArrows(painter, arrowsRect_, model_.arrows);
    if (model_.overlay == PluginCardModel::Overlay::hidden)
        CapsuleSprite::paint(painter, overlayRect_, hiddenBadge(model_).label());
    else if (model_.overlay == PluginCardModel::Overlay::userInstalled)
        CapsuleSprite::paint(painter, overlayRect_, userMarkLabel());

    painter.setFont(titleFont(model_));
    painter.setPen(Qt::white);
    // title_ was shortened in layOut, because the count's place depends on its width; the
    // manufacturer has its line to itself and is shortened only here.
    painter.drawText(titleRect_, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title_);
    if (model_.variantCount)
        CapsuleSprite::paint(painter, countRect_, VariantCountBadge{*model_.variantCount}.label());

    const QFont manufacturer = manufacturerFont();
    painter.setFont(manufacturer);
    painter.setPen(Palette::secondaryText());
    painter.drawText(
        manufacturerRect_, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        QFontMetricsF(manufacturer).elidedText(model_.manufacturer, Qt::ElideRight, manufacturerRect_.width()));

    // These are the members as layOut left them. Labels built afresh from the model would have
    // their full texts again and not fit their rectangles.
    CapsuleSprite::paint(painter, typeRect_, typeBadge_);
    if (model_.showsVariantPicker)
        CapsuleSprite::paint(painter, variantPickerRect_, variantPicker_);
    if (model_.showsFormatPicker)
        CapsuleSprite::paint(painter, formatPickerRect_, formatPicker_);
    // Nothing is drawn at width 0, where shortening could leave at most a stray ellipsis.
    if (model_.versionText && versionRect_.width() > 0) {
        const QFont version = versionFont();
        painter.setFont(version);
        painter.setPen(Palette::secondaryText());
        painter.drawText(versionRect_, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                         QFontMetricsF(version).elidedText(*model_.versionText, Qt::ElideRight, versionRect_.width()));
    }

    // The border goes over the picture's edge.
    paintBorderOver(painter, rect_, model_.border(hover));
    // Gives the painter back without the opacity, scaling, hints, font and pen set above, which
    // would otherwise carry over to whatever it paints next.
    painter.restore();
}

} // namespace orvane
