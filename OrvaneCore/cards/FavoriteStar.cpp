/*
 * Turns the star's state into the label to draw, sized by pointSize(): a size of 20 gives 27 in
 * touch mode.
 */
#include "OrvaneCore/cards/FavoriteStar.h"

namespace orvane {

CapsuleLabel FavoriteStar::label() const {
    return {.symbol = isFavorite ? QStringLiteral("star.fill") : QStringLiteral("star"),
            .symbolPointSize = pointSize(),
            .weight = QFont::DemiBold,
            .foreground = isFavorite ? QColor(Qt::yellow) : QColor::fromRgbF(1, 1, 1, 0.55f)};
}

} // namespace orvane
