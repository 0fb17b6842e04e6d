/*
 * Dresses a dragged plug-in as a capsule whose symbol and colour both come from its effective
 * type.
 */
#include "OrvaneCore/cards/PluginDragPreview.h"

#include "OrvaneCore/cards/PluginTypeColor.h"
namespace orvane {

CapsuleLabel PluginDragPreview::label() const {
    const PluginType type = plugin.effectiveType();
    QColor fill = PluginTypeColor::of(type);
    // Lets a little of the ground show through the capsule.
    fill.setAlphaF(0.85f);
    return {.symbol = type.symbolName(),
            .text = plugin.name,
            .textStyle = TextStyle::callout,
            .weight = QFont::DemiBold,
            .foreground = Qt::white,
            .fill = fill,
            .horizontalPadding = 10,
            .verticalPadding = 6,
            .spacing = 6};
}

} // namespace orvane
