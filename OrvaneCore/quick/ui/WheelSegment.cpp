/*
 * Describes and draws one slot of the wheel. of() takes what the model says about the slot at that
 * moment, the small methods derive colours, sizes and labels from it, and paint() combines them
 * from back to front: sector, outline, rim, then the label column. A segment does not follow the
 * model, so a change there needs a new segment. Hovering changes colours and font weight through
 * the stored flag, while the outward shift comes from the argument of paint().
 */
#include "OrvaneCore/quick/ui/WheelSegment.h"

#include "OrvaneCore/cards/PluginTypeColor.h"
#include "OrvaneCore/looks/Palette.h"
#include "OrvaneCore/quick/AnnularSector.h"
#include "OrvaneCore/quick/FavoritesWheelModel.h"
#include "OrvaneCore/quick/WheelGeometry.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace orvane {

namespace {

// The distance from the wheel's centre at which the label column is centred.
constexpr double labelDistance = 181;
constexpr double badgeSpacing = 3;

// Replaces the colour's own alpha rather than multiplying it.
QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

QColor white(double alpha) {
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}

} // namespace

WheelSegment::WheelSegment(int slot, int count, QString keyLabel, std::optional<WheelItem> item,
                           std::optional<WheelChainItem> chain, std::optional<WheelPlaceholder> placeholder,
                           bool isHovered)
    : slot_(slot), count_(count), keyLabel_(std::move(keyLabel)), item_(std::move(item)), chain_(std::move(chain)),
      placeholder_(std::move(placeholder)), isHovered_(isHovered) {}

WheelSegment WheelSegment::of(const FavoritesWheelModel& model, int slot) {
    return WheelSegment(slot, model.slotCount(), model.keyLabel(slot), model.item(slot), model.chainItem(slot),
                        model.placeholder(slot), model.hoveredSlot() == slot);
}

// Asks for the family first, whereas title() and detail() ask for the chain first; colour and text
// belong together as long as a slot holds just one of the two.
QColor WheelSegment::tint() const {
    if (item_)
        return PluginTypeColor::of(item_->plugin.effectiveType());
    if (chain_)
        return chain_->chain.tint();
    return Qt::transparent;
}

// An unoccupied slot stays dim even under the pointer.
WheelSegment::Fill WheelSegment::fill() const {
    if (!isOccupied())
        return Fill::dim;
    return isHovered_ ? Fill::gradient : Fill::surface;
}

QColor WheelSegment::outlineColor() const {
    return isHovered_ ? withAlpha(tint(), 0.9) : Palette::border();
}

// Both bands end at the outer radius. The hovered one starts 2 further in, which makes it thicker
// without making the wheel larger.
std::optional<std::pair<double, double>> WheelSegment::rim() const {
    if (!isOccupied())
        return std::nullopt;
    return std::pair(isHovered_ ? 231.0 : 233.0, WheelGeometry::outerRadius);
}

QColor WheelSegment::rimColor() const {
    return withAlpha(tint(), isHovered_ ? 1 : 0.55);
}

// Beyond 8 slots the sectors get narrower. The text widths in title() and detail(), 78 and 92, are
// 8 below these and leave 4 on each side, so the threshold and the widths have to change together
// in all three.
QSizeF WheelSegment::labelSize() const {
    return {count_ > 8 ? 86.0 : 100.0, 70};
}

QPointF WheelSegment::labelCentre() const {
    // Polar coordinates around the middle of the square wheel, with y growing downwards: an angle
    // of 0 puts the label 181 to the right of the middle, at the same height.
    const double a = WheelGeometry::angle(slot_, count_);
    const double c = WheelGeometry::size / 2;
    return {c + labelDistance * std::cos(a), c + labelDistance * std::sin(a)};
}

// The full shift or none, by the hover state. paint() does not read it but scales outwards() by
// the amount it is given, so a caller can pass steps in between.
QPointF WheelSegment::hoverOffset() const {
    return isHovered_ ? outwards() : QPointF();
}

QPointF WheelSegment::outwards() const {
    const double a = WheelGeometry::angle(slot_, count_);
    return {WheelGeometry::hoverOffset * std::cos(a), WheelGeometry::hoverOffset * std::sin(a)};
}

// The width of 40 is the room the text may take; paint() sizes the capsule by the measured text,
// so a short key gets a small badge.
WheelLabel WheelSegment::badge() const {
    return {.text = keyLabel_, .points = 9, .weight = QFont::Bold, .color = Palette::secondaryText(), .width = 40};
}

QColor WheelSegment::badgeFill() const {
    return white(isOccupied() ? 0.07 : 0.03);
}

// A chain or family name may take two lines and shrink to 85 % before it is cut. A placeholder
// also has two lines but keeps its size, and neither its weight nor its colour reacts to hovering.
std::optional<WheelLabel> WheelSegment::title() const {
    const double width = count_ > 8 ? 78 : 92;
    const QFont::Weight weight = isHovered_ ? QFont::DemiBold : QFont::Medium;
    const QColor color = white(isHovered_ ? 1 : 0.85);
    if (chain_)
        return WheelLabel{chain_->chain.name, 11, weight, color, width, 2, 0.85};
    if (item_)
        return WheelLabel{item_->title, count_ > 8 ? 10.5 : 11, weight, color, width, 2, 0.85};
    if (placeholder_)
        return WheelLabel{placeholder_->title, 10.5, QFont::Medium, white(0.3), width, 2, 1};
    return std::nullopt;
}

std::optional<WheelLabel> WheelSegment::detail() const {
    const double width = count_ > 8 ? 78 : 92;
    if (chain_)
        return WheelLabel{chain_->subtitle(), 8.5, QFont::Medium, withAlpha(tint(), 0.9), width};
    if (item_) {
        // A lone variant would add nothing to the title, so the line starts with "2 variantes".
        const qsizetype variants = item_->family.variants.size();
        if (variants < 2)
            return std::nullopt;
        return WheelLabel{QStringLiteral("%1 variantes").arg(variants), 8.5, QFont::Medium, withAlpha(tint(), 0.9),
                          width};
    }
    if (placeholder_ && placeholder_->subtitle) {
        const QColor orange = QColor::fromRgbF(1, 0.584f, 0, 0.6f); // the system orange
        return WheelLabel{*placeholder_->subtitle, 8.5, QFont::Medium, orange, width};
    }
    return std::nullopt;
}

void WheelSegment::paint(QPainter& painter, double outward) const {
    const QRectF frame(0, 0, WheelGeometry::size, WheelGeometry::size);
    const QPointF centre = frame.center();
    painter.save();
    // outward is a factor on the full hover shift: 0 leaves the segment in place and 0.5 moves it
    // halfway. The translation applies to all that is drawn after it, so the label column travels
    // with the sector.
    painter.translate(outwards() * outward);
    painter.setRenderHint(QPainter::Antialiasing);

    QPainterPath sector;
    sector.addPolygon(AnnularSector{slot_, count_, WheelGeometry::innerRadius, WheelGeometry::outerRadius}.path(frame));
    sector.closeSubpath();
    switch (fill()) {
    case Fill::dim:
        painter.fillPath(sector, withAlpha(Palette::surface(), 0.35));
        break;
    case Fill::surface:
        painter.fillPath(sector, Palette::surface());
        break;
    case Fill::gradient: {
        QRadialGradient gradient(centre, WheelGeometry::outerRadius);
        // The gradient starts at the wheel's centre, but the ring begins at the inner radius.
        // Giving the first two stops the same colour keeps it flat up to there, so the tint builds
        // up across the visible ring alone.
        const double from = WheelGeometry::innerRadius / WheelGeometry::outerRadius;
        gradient.setColorAt(0, Palette::hoverSurface());
        gradient.setColorAt(from, Palette::hoverSurface());
        gradient.setColorAt(1, withAlpha(tint(), 0.32));
        painter.fillPath(sector, gradient);
        break;
    }
    }
    painter.setPen(QPen(outlineColor(), 1));
    painter.drawPath(sector);

    // Comes after the outline, so the band lies over the outline where they meet at the outer
    // edge.
    if (const auto band = rim()) {
        QPainterPath path;
        path.addPolygon(AnnularSector{slot_, count_, band->first, band->second}.path(frame));
        path.closeSubpath();
        painter.fillPath(path, rimColor());
    }

    // The label column: badge, title and detail, stacked 3 points apart and centred as a block.
    const WheelLabel key = badge();
    const QSizeF keyText = key.size();
    // Leaves 5 on each side of the key text and 1 above and below it, which is why the text is
    // painted at y + 1.
    const QSizeF capsule(keyText.width() + 10, keyText.height() + 2);
    const std::optional<WheelLabel> name = title();
    const std::optional<WheelLabel> line = detail();
    double height = capsule.height();
    if (name)
        height += badgeSpacing + name->size().height();
    if (line)
        height += badgeSpacing + line->size().height();
    // Limits the height used for centring, not the drawing: a column of 80 counts as 70 and starts
    // 35 above the label centre instead of 40.
    height = qMin(height, labelSize().height());
    const QPointF middle = labelCentre();
    double y = middle.y() - height / 2;
    const QRectF capsuleRect(middle.x() - capsule.width() / 2, y, capsule.width(), capsule.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(badgeFill());
    painter.drawRoundedRect(capsuleRect, capsule.height() / 2, capsule.height() / 2);
    key.paint(painter, {middle.x(), y + 1});
    y += capsule.height();
    // A missing label takes neither height nor gap, just as in the sum above; the two must match
    // for the column to stay centred.
    for (const std::optional<WheelLabel>& label : {name, line}) {
        if (!label)
            continue;
        y += badgeSpacing;
        label->paint(painter, {middle.x(), y});
        y += label->size().height();
    }
    painter.restore();
}

} // namespace orvane
