#pragma once
// The capsule with a plug-in type's name in the type's colour, on cards and list rows. On a
// selected row, whose accent may be the type's own colour, it turns to a dark capsule with a
// lighter text.

#include "OrvaneCore/cards/CapsuleLabel.h"
#include "OrvaneCore/model/PluginType.h"

namespace orvane {

struct TypeBadge {
    PluginType type = PluginType::unknown;
    bool onSelection = false;

    // The driver's own name for the type, else its French title.
    CapsuleLabel label() const;
};

} // namespace orvane
