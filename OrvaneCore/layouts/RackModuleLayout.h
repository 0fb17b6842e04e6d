#pragma once
// The rack module's numbers for a width and the touch mode: height, inner face width, thumbnail,
// the width left to the action row, the sizes of its controls, and the first of the four
// action-row arrangements that fits. RackModuleView lays itself out with it.

#include <QtGlobal>

namespace orvane {

struct RackModuleLayout {
    // Tried in this order; the last is used when none fits.
    enum class Arrangement {
        labelledInsert, // favourite, group menu, "Insérer" with its label, separate pickers
        symbolInsert,   // the same with the symbol alone
        combinedPicker, // favourite, group menu, symbol, the variant-and-format picker
        withoutGroupMenu,
    };

    // The natural widths of the controls, measured by the view.
    struct Controls {
        qreal favorite = 0;
        qreal groupMenu = 0;
        qreal labelledInsert = 0;
        qreal symbolInsert = 0;
        qreal separatePickers = 0; // both pickers with the gap between them; 0 without any
        qreal combinedPicker = 0;  // 0 when the family lacks either choice
    };

    static constexpr qreal earWidth = 30;
    static constexpr qreal facePadding = 14;
    static constexpr qreal faceSpacing = 18;
    static constexpr qreal minimumWidth = 600;
    static constexpr qreal reservedBesideActions = 170;
    static constexpr qreal faceInset = 12;
    static constexpr int pictureMaxPixel = 420;

    qreal width = 0;
    bool touchMode = false;
    qreal inner = 0;
    qreal thumbnailWidth = 0;
    qreal thumbnailHeight = 0;
    qreal actionLimit = 0;

    static RackModuleLayout of(qreal width, bool touchMode);
    static qreal height(bool touchMode) { return touchMode ? 150 : 124; }
    qreal height() const { return height(touchMode); }
    qreal actionGap() const { return touchMode ? 14 : 10; }
    qreal roundButtonSide() const { return touchMode ? 44 : 30; }

    // The row's width in an arrangement, gaps included; a picker of width 0 is left out.
    qreal naturalWidth(Arrangement arrangement, const Controls& controls) const;
    Arrangement arrangement(const Controls& controls) const;
};

} // namespace orvane
