#pragma once
// The capsule that follows the pointer while a plug-in is dragged: its type's symbol and its
// name on the type colour. Rendered to a pixmap for the drag by the card views.

#include "OrvaneCore/cards/CapsuleLabel.h"
#include "OrvaneCore/model/AudioPlugin.h"

namespace orvane {

struct PluginDragPreview {
    AudioPlugin plugin{};

    CapsuleLabel label() const;
};

} // namespace orvane
