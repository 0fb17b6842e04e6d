#pragma once
// The slot an insertion or a clean-up works on, made from a strip's slot.

#include "LogicOrvane/driver/StripSlot.h"

#include <QRectF>
#include <QString>
#include <optional>

namespace orvane::logic {

struct Slot {
    AXNode node;
    // The section the caller works in; none when it names none.
    std::optional<InsertionSlot> kind;
    QRectF frame;
    QString role;
    QString label;
    // The loaded plug-in's name; empty for an empty slot.
    QString content;
    // Filled in by the menu opening when it finds the button itself.
    std::optional<AXNode> menuButton;

    static Slot from(const StripSlot& slot, std::optional<InsertionSlot> kind) {
        return {slot.node,      kind, slot.frame, slot.role, slot.label, slot.pluginName.value_or(QString()),
                slot.menuButton};
    }

    bool operator==(const Slot&) const = default;
};

} // namespace orvane::logic
