#pragma once
// One effect-chain slot of the favourites wheel, with the count line its segment shows.

#include "OrvaneCore/favorites/PluginChain.h"

#include <QString>

namespace orvane {

struct WheelChainItem {
    PluginChain chain{};

    bool operator==(const WheelChainItem&) const = default;

    // "1 effet", "3 effets"; none and one stay singular.
    QString subtitle() const;
};

} // namespace orvane
