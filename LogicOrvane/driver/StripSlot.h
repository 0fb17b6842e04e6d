#pragma once
// One slot of a channel strip as read from Logic: a loaded plug-in's group of controls or an
// empty slot's button, with its frame in global top-left points.

#include "OrvaneCore/insertion/AXNode.h"
#include "OrvaneCore/model/InsertionSlot.h"

#include <QRectF>
#include <QString>
#include <optional>

namespace orvane::logic {

struct StripSlot {
    AXNode node;
    QRectF frame;
    // "AXGroup" for a loaded plug-in, "AXButton" for an empty slot.
    QString role;
    // The element's texts, for the journal.
    QString label;
    // For an empty slot, the section its words name; none for a loaded or unrecognised slot.
    std::optional<InsertionSlot> emptyKind;
    // For a loaded slot, the plug-in's name.
    std::optional<QString> pluginName;
    // The control that opens the slot's plug-in menu, when found.
    std::optional<AXNode> menuButton;

    bool operator==(const StripSlot&) const = default;
};

} // namespace orvane::logic
