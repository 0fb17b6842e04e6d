/*
 * Reads the card width setting and divides a viewport's width into equal columns.
 */
#include "OrvaneCore/cards/CardGridMetrics.h"

#include <QtMath>
#include <algorithm>

namespace orvane {

qreal CardGridMetrics::storedCardWidth(const platform::UserDefaults& defaults) {
    const double width = defaults.doubleValue(cardWidthKey, defaultCardWidth);
    return width > 0 && std::isfinite(width) ? width : defaultCardWidth;
}

CardGridMetrics::Columns CardGridMetrics::columns(qreal viewportWidth) const {
    const qreal available = std::max<qreal>(0, viewportWidth - 2 * sidePadding());
    const qreal s = spacing();
    Columns columns;
    // One spacing is added because n columns have n - 1 gaps: a width of 1000 leaves 960, and 976
    // / 256 gives 3 columns of 309.3. At least one column remains, at full card width even when
    // the viewport is narrower.
    columns.count = std::max(1, int(qFloor((available + s) / (cardWidth + s))));
    const qreal stretched = (available - (columns.count - 1) * s) / columns.count;
    columns.cellWidth = std::clamp(stretched, cardWidth, cardWidth * maximumStretch);
    const qreal used = columns.count * columns.cellWidth + (columns.count - 1) * s;
    columns.leftInset = sidePadding() + std::max<qreal>(0, (available - used) / 2);
    return columns;
}

} // namespace orvane
