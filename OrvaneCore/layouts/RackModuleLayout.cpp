/*
 * Works out a module's measurements from its width in of(), then uses the resulting actionLimit to
 * choose an action row. The view's measured control widths come in through Controls, in the same
 * units as the width.
 */
#include "OrvaneCore/layouts/RackModuleLayout.h"

#include <algorithm>
#include <initializer_list>

namespace orvane {

RackModuleLayout RackModuleLayout::of(qreal width, bool touchMode) {
    RackModuleLayout layout;
    // Narrower modules are laid out as if 600 wide, so the inner width is at least 600 - 60 - 28 =
    // 512.
    layout.width = std::max(width, minimumWidth);
    layout.touchMode = touchMode;
    layout.inner = std::max<qreal>(0, layout.width - 2 * earWidth - 2 * facePadding);
    // Below 620 a touch-sized picture would leave the name a word's width beside the larger
    // controls, so it keeps the normal size there.
    const bool roomy = layout.inner >= 620;
    layout.thumbnailWidth = touchMode && roomy ? 192 : roomy ? 160 : 128;
    layout.thumbnailHeight = 0.625 * layout.thumbnailWidth;
    // At width 800 without touch mode: inner 712, thumbnail 160, so 712 - 160 - 36 - 170 = 346
    // remain for the actions.
    layout.actionLimit =
        std::max<qreal>(0, layout.inner - layout.thumbnailWidth - 2 * faceSpacing - reservedBesideActions);
    return layout;
}

qreal RackModuleLayout::naturalWidth(Arrangement arrangement, const Controls& controls) const {
    // Without a combined picker these arrangements fall back to the separate ones' width.
    const bool combined =
        (arrangement == Arrangement::combinedPicker || arrangement == Arrangement::withoutGroupMenu) &&
        controls.combinedPicker > 0;
    const qreal pickers = combined ? controls.combinedPicker : controls.separatePickers;
    const qreal insert = arrangement == Arrangement::labelledInsert ? controls.labelledInsert : controls.symbolInsert;
    const qreal group = arrangement == Arrangement::withoutGroupMenu ? 0 : controls.groupMenu;
    qreal total = 0;
    int items = 0;
    for (const qreal part : {controls.favorite, group, insert, pickers}) {
        if (part <= 0)
            continue;
        total += part;
        ++items;
    }
    // Gaps count only between the parts present: three parts add 20, or 28 in touch mode.
    return total + std::max(0, items - 1) * actionGap();
}

RackModuleLayout::Arrangement RackModuleLayout::arrangement(const Controls& controls) const {
    for (const Arrangement candidate :
         {Arrangement::labelledInsert, Arrangement::symbolInsert, Arrangement::combinedPicker}) {
        if (naturalWidth(candidate, controls) <= actionLimit)
            return candidate;
    }
    // Returned without a width test, so this row can still exceed the limit.
    return Arrangement::withoutGroupMenu;
}

} // namespace orvane
