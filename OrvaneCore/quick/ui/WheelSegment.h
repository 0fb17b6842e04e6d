#pragma once
// One slot of the favourites wheel's ring: its sector, fill, outline, coloured rim and label
// column (key badge, title, detail line), tinted by the plug-in's type or the chain's colour.
// A value the wheel view builds afresh from its model at every redraw; what it draws is read
// from its pure members.

#include "OrvaneCore/quick/WheelChainItem.h"
#include "OrvaneCore/quick/WheelItem.h"
#include "OrvaneCore/quick/WheelPlaceholder.h"
#include "OrvaneCore/quick/ui/WheelLabel.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <utility>

class QPainter;

namespace orvane {

class FavoritesWheelModel;

class WheelSegment {
public:
    enum class Fill { dim, gradient, surface };

    WheelSegment(int slot, int count, QString keyLabel, std::optional<WheelItem> item,
                 std::optional<WheelChainItem> chain, std::optional<WheelPlaceholder> placeholder, bool isHovered);
    // The slot as the model has it now.
    static WheelSegment of(const FavoritesWheelModel& model, int slot);

    int slot() const { return slot_; }
    bool isOccupied() const { return item_ || chain_; }
    bool isHovered() const { return isHovered_; }
    // The type colour of the plug-in, the chain's colour, else transparent.
    QColor tint() const;
    // An empty slot is dim whether hovered or not.
    Fill fill() const;
    QColor outlineColor() const;
    // Inner and outer radius of the coloured band; none on an empty slot.
    std::optional<std::pair<double, double>> rim() const;
    QColor rimColor() const;
    // 100 × 70, narrower on the number pad's ten slots.
    QSizeF labelSize() const;
    // The label column's centre in the 528-point frame.
    QPointF labelCentre() const;
    // The outward move of the hovered segment, at its full extent.
    QPointF hoverOffset() const;

    WheelLabel badge() const;
    QColor badgeFill() const;
    std::optional<WheelLabel> title() const;
    std::optional<WheelLabel> detail() const;

    // In the 528-point frame, moved outwards by `outward` (0 to 1) of the hover offset: the
    // hovered segment on its way out, or the one it left on its way back.
    void paint(QPainter& painter, double outward) const;

private:
    // The hover offset along the slot's direction, hovered or not.
    QPointF outwards() const;

    int slot_;
    int count_;
    QString keyLabel_;
    std::optional<WheelItem> item_;
    std::optional<WheelChainItem> chain_;
    std::optional<WheelPlaceholder> placeholder_;
    bool isHovered_;
};

} // namespace orvane
