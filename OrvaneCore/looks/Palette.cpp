/*
 * Defines each colour from fractions between 0 and 1 and returns it by const reference, without a
 * copy. The border and the secondary text carry a fourth value, their opacity, so they blend with
 * whatever is painted beneath.
 */
#include "OrvaneCore/looks/Palette.h"

namespace orvane {

// Function-local statics: made once, thread-safely, at first use.

const QColor& Palette::background() {
    static const QColor color = QColor::fromRgbF(0.07f, 0.07f, 0.09f);
    return color;
}

const QColor& Palette::border() {
    static const QColor color = QColor::fromRgbF(1, 1, 1, 0.07f);
    return color;
}

const QColor& Palette::surface() {
    static const QColor color = QColor::fromRgbF(0.11f, 0.11f, 0.14f);
    return color;
}

const QColor& Palette::secondaryText() {
    static const QColor color = QColor::fromRgbF(1, 1, 1, 0.55f);
    return color;
}

const QColor& Palette::hoverSurface() {
    static const QColor color = QColor::fromRgbF(0.15f, 0.15f, 0.19f);
    return color;
}

} // namespace orvane
