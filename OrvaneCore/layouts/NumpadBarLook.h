#pragma once
// The sizes of the number-pad bar in its two styles: the main window's regular bar, which touch
// mode enlarges, and the quick panel's compact one, which touch mode leaves alone.

#include "OrvaneCore/cards/TextStyle.h"

#include <QSize>

namespace orvane {

enum class NumpadBarStyle { regular, compact };

struct NumpadBarLook {
    qreal rowSpacing = 8;  // between the header row and the tiles
    qreal tileSpacing = 8; // between two tiles
    qreal cornerRadius = 8;
    qreal padding = 5; // inside a tile, all edges
    qreal pictureHeight = 44;
    qreal badgeFontSize = 11;
    QSize badgeMinimumSize{16, 16};
    qreal nameFontSize = TextStyle(TextStyle::caption2).pointSize();
    int nameLines = 2; // a tenth of a window's width holds few letters: a long name wraps once
    // A name too long for its lines shrinks down to this part of its size before it is cut.
    qreal leastNameScale = 0.8;
    qreal headerFontSize = 11;       // the subheadline size; semibold
    bool showsHeaderControls = true; // the hint and the global switch

    static NumpadBarLook of(NumpadBarStyle style, bool touchMode);
};

} // namespace orvane
