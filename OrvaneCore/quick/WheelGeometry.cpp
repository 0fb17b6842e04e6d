/*
 * Converts between slots and angles, with slot 0 centred at the top in both directions.
 */
#include "OrvaneCore/quick/WheelGeometry.h"

#include <cmath>
#include <numbers>

namespace orvane {

double WheelGeometry::angle(int slot, int count) {
    return slot * 2 * std::numbers::pi / count - std::numbers::pi / 2;
}

std::optional<int> WheelGeometry::slot(int count, double dx, double dy) {
    if (count < 1)
        return std::nullopt;
    if (!(std::hypot(dx, dy) >= innerRadius))
        return std::nullopt;
    const double step = 2 * std::numbers::pi / count;
    double a = std::atan2(dy, dx) + std::numbers::pi / 2;
    if (a < 0)
        a += 2 * std::numbers::pi;
    // Half a step centres each slot on its angle: with 8 slots, 350° gives floor(372.5 / 45) = 8,
    // which the modulo wraps to 0.
    return int(std::floor((a + step / 2) / step)) % count;
}

} // namespace orvane
