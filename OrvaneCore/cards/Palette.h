#pragma once
// The interface colours the library's cards and windows share: the window's ground, the card
// surface and its hover shade, hairlines and secondary text.

#include <QColor>

namespace orvane {

class Palette {
public:
    Palette() = delete;

    static const QColor& window();
    static const QColor& card();
    static const QColor& cardHover();
    // White at opacity 0.07.
    static const QColor& hairline();
    // White at opacity 0.55.
    static const QColor& secondaryText();
};

} // namespace orvane
