#pragma once
// The tint of each plug-in type: type rows, badges, placeholders and accents wherever a plug-in's
// type is shown. Kept beside the palette, outside the model's PluginType.

#include "OrvaneCore/model/PluginType.h"

#include <QColor>

namespace orvane {

class PluginTypeColor {
public:
    PluginTypeColor() = delete;

    // Opaque sRGB; unknown is the system gray.
    static QColor of(PluginType type);
    // The system's standard gray.
    static QColor systemGray();
};

} // namespace orvane
