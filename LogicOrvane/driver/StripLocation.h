#pragma once
// The selected channel strip as the driver found it, with a French text saying where and why
// (never empty): the journal's "Tranche « … »" line and the refusals quote it.

#include "OrvaneCore/insertion/AXNode.h"

#include <QString>
#include <optional>

namespace orvane::logic {

struct StripLocation {
    // None when no strip could be chosen with certainty.
    std::optional<AXNode> strip;
    QString where;

    bool operator==(const StripLocation&) const = default;
};

} // namespace orvane::logic
