#pragma once
// A plug-in family that a batch capture leaves out: its preferred variant, why, and whether the
// family shows the default Waves picture in place of a captured one.

#include "OrvaneCore/model/AudioPlugin.h"

#include <QString>

namespace orvane {

struct VisualCaptureSkipped {
    AudioPlugin plugin{};
    QString reason{};
    bool hasDefaultVisual = false;

    bool operator==(const VisualCaptureSkipped&) const = default;
};

} // namespace orvane
