/*
 * Maps a plug-in type to a fixed tint, with some related types sharing one color, and falls back
 * to the system gray.
 */
#include "OrvaneCore/cards/PluginTypeColor.h"

namespace orvane {

QColor PluginTypeColor::of(PluginType type) {
    switch (type) {
    case PluginType::instrument:
        return QColor::fromRgbF(0.98f, 0.62f, 0.25f);
    case PluginType::effect:
        return QColor::fromRgbF(0.33f, 0.68f, 1.0f);
    case PluginType::musicEffect:
        return QColor::fromRgbF(0.62f, 0.48f, 1.0f);
    case PluginType::midiProcessor:
        return QColor::fromRgbF(0.3f, 0.85f, 0.62f);
    case PluginType::generator:
        return QColor::fromRgbF(1.0f, 0.42f, 0.62f);
    case PluginType::mixer:
    case PluginType::panner:
        return QColor::fromRgbF(0.4f, 0.85f, 0.9f);
    case PluginType::formatConverter:
    case PluginType::offline:
    case PluginType::output:
        return QColor::fromRgbF(0.75f, 0.75f, 0.8f);
    // There is no default label: unknown leaves the switch and reaches the gray below, darker than
    // the 0.75 tint above since 142 / 255 is about 0.56.
    case PluginType::unknown:
        break;
    }
    return systemGray();
}

QColor PluginTypeColor::systemGray() {
    return QColor(142, 142, 147);
}

} // namespace orvane
