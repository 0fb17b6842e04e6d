#pragma once
// The capsule with a plug-in type's name in the type's colour, on cards and list rows.

#include "OrvaneCore/cards/CapsuleLabel.h"
#include "OrvaneCore/model/PluginType.h"

namespace orvane {

struct TypeBadge {
    PluginType type = PluginType::unknown;

    // The driver's own name for the type, else its French title.
    CapsuleLabel label() const;
};

} // namespace orvane
