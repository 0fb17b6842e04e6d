/*
 * Derives both colours of a type's capsule from that type's single tint.
 */
#include "OrvaneCore/cards/TypeBadge.h"

#include "OrvaneCore/cards/PluginTypeColor.h"

namespace orvane {

CapsuleLabel TypeBadge::label() const {
    const QColor tint = PluginTypeColor::of(type);
    QColor fill = tint;
    fill.setAlphaF(0.18f);
    QColor foreground = tint;
    if (onSelection) {
        fill = QColor::fromRgbF(0, 0, 0, 0.55f);
        // Halfway from the tint to white: a channel of 0.2 becomes 0.6, and none falls below 0.5,
        // which stays readable on the dark fill.
        foreground = QColor::fromRgbF(0.5f + tint.redF() / 2, 0.5f + tint.greenF() / 2, 0.5f + tint.blueF() / 2);
    }
    return {.text = type.label(),
            .weight = QFont::DemiBold,
            .foreground = foreground,
            .fill = fill,
            .horizontalPadding = 7,
            .verticalPadding = 3};
}

} // namespace orvane
