#pragma once
// The favourites wheel's dimensions, in points, and the hit-test that turns a pointer offset
// from the wheel's centre into a slot. Slots count from 0 at 12 o'clock, clockwise on screen.
// The controller, the view and the segment outlines share them.

#include <optional>

namespace orvane {

class WheelGeometry {
public:
    WheelGeometry() = delete;

    // Side of the square panel and view; half of it is the centre.
    static constexpr double size = 528;
    // Beyond it the pointer neither hovers nor clicks, unless release-to-insert is armed.
    static constexpr double hitRadius = 250;
    static constexpr double outerRadius = 236;
    // Nearer than this the pointer is in the centre zone.
    static constexpr double innerRadius = 122;
    static constexpr double centerRadius = 114;
    // Cut off each end of a segment's arcs: a gap of twice this between neighbours.
    static constexpr double segmentInset = 3;
    static constexpr double hoverOffset = 6;

    // Radians, y growing downwards: −π/2 is 12 o'clock.
    static double angle(int slot, int count);
    // `dy` grows downwards. None in the centre zone (a NaN distance included) or without slots;
    // no outer limit. A pointer on a boundary belongs to the slot clockwise of it.
    static std::optional<int> slot(int count, double dx, double dy);
};

} // namespace orvane
