#pragma once
// The controls that make a row of Logic's track list a track header: its first radio button,
// which carries the selection, and its first check box.

#include "LogicOrvane/driver/ElementWithSnapshot.h"

namespace orvane::logic {

struct TrackHeaderControls {
    ElementWithSnapshot radioButton;
    ElementWithSnapshot checkBox;

    bool operator==(const TrackHeaderControls&) const = default;
};

} // namespace orvane::logic
