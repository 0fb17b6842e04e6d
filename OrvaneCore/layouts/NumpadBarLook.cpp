/*
 * Chooses the keypad bar's measurements by starting from the default look and overriding some of
 * its values.
 */
#include "OrvaneCore/layouts/NumpadBarLook.h"

namespace orvane {

NumpadBarLook NumpadBarLook::of(NumpadBarStyle style, bool touchMode) {
    NumpadBarLook look;
    // Compact is tested first, so touch mode does not enlarge a compact bar; otherwise it changes
    // only the tile spacing and picture height.
    if (style == NumpadBarStyle::compact) {
        look.rowSpacing = 5;
        look.tileSpacing = 5;
        look.cornerRadius = 6;
        look.padding = 3;
        look.pictureHeight = 28;
        look.badgeFontSize = 9;
        look.badgeMinimumSize = {13, 13};
        look.nameFontSize = 9;
        look.nameLines = 1;
        look.leastNameScale = 1;
        look.headerFontSize = TextStyle(TextStyle::caption).pointSize();
        look.showsHeaderControls = false;
    } else if (touchMode) {
        look.tileSpacing = 12;
        look.pictureHeight = 60;
    }
    return look;
}

} // namespace orvane
