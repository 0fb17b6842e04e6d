#pragma once
// The controls of a loaded plug-in slot: the arrow that opens its plug-in menu and the button
// that opens the plug-in's window. When only the layout recognised them, the texts they carry are
// kept so that the caller can report the words missing from the label table.

#include "OrvaneCore/insertion/AXNode.h"

#include <QString>
#include <optional>

namespace orvane::logic {

struct SlotControls {
    AXNode listButton;
    std::optional<AXNode> openButton;
    bool matchedByLabels = false;
    // The descriptions of the arrow, the plug-in button and the first switch, by layout only.
    std::optional<QString> listText;
    std::optional<QString> openText;
    std::optional<QString> bypassText;

    bool operator==(const SlotControls&) const = default;
};

} // namespace orvane::logic
