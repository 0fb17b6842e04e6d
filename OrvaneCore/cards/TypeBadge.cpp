#include "OrvaneCore/cards/TypeBadge.h"

#include "OrvaneCore/cards/PluginTypeColor.h"
namespace orvane {

CapsuleLabel TypeBadge::label() const {
    const QColor tint = PluginTypeColor::of(type);
    QColor fill = tint;
    fill.setAlphaF(0.18f);
    return {.text = type.label(),
            .weight = QFont::DemiBold,
            .foreground = tint,
            .fill = fill,
            .horizontalPadding = 7,
            .verticalPadding = 3};
}

} // namespace orvane
