#pragma once
// The columns of the library's card grid: as many as the width allows at no less than the card
// width setting each, the cards stretched up to 1.35 times that width, the rows centred between
// the side paddings. The grid recomputes them on every resize and setting change.

#include "platform/UserDefaults.h"

#include <QString>

namespace orvane {

struct CardGridMetrics {
    static inline const QString cardWidthKey = QStringLiteral("gridCardWidth");
    static constexpr qreal defaultCardWidth = 240;
    static constexpr qreal maximumStretch = 1.35;
    static constexpr qreal bottomPadding = 20;

    qreal cardWidth = defaultCardWidth;
    bool touchMode = false;

    // The setting, or the default when it is missing, not a number or not positive.
    static qreal storedCardWidth(const platform::UserDefaults& defaults = platform::UserDefaults::standard());

    // Between columns and between rows.
    qreal spacing() const { return touchMode ? 24 : 16; }
    qreal sidePadding() const { return touchMode ? 24 : 20; }

    struct Columns {
        int count = 1;
        qreal cellWidth = 0;
        // From the left edge to the first cell.
        qreal leftInset = 0;
        bool operator==(const Columns&) const = default;
    };
    Columns columns(qreal viewportWidth) const;
};

} // namespace orvane
