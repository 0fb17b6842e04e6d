#pragma once
// The picture counts of one manufacturer that the sidebar's manufacturer menu shows: its own
// pictures, what the DAW could capture, and what has no picture. All zero for a manufacturer the
// statistics do not mention.

namespace orvane {

struct SidebarVisualStats {
    int visuals = 0; // keys with a picture that only this manufacturer's visible plug-ins use
    int viaDAW = 0;  // candidates the edition's capture through the DAW would take
    int missing = 0; // candidates without a picture, Waves shells left out

    bool operator==(const SidebarVisualStats&) const = default;
};

} // namespace orvane
