#pragma once
// The five colours of the dark theme, shared by every screen of the core: backgrounds, hairline
// borders, raised surfaces, hovered surfaces and secondary text. They are what our own painting
// uses; Qt's standard widgets take theirs from platform::DarkPalette.

#include <QColor>

namespace orvane {

class Palette {
public:
    Palette() = delete;

    // The darkest background, under whole windows and panels.
    static const QColor& background();
    // Hairline borders and dividers: white at 0.07.
    static const QColor& border();
    // Resting cards, tiles and fields.
    static const QColor& surface();
    // Counts, chevrons, hints: white at 0.55.
    static const QColor& secondaryText();
    static const QColor& hoverSurface();
};

} // namespace orvane
