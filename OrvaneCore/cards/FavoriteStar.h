#pragma once
// The star button: filled and yellow for a favourite, an outline in white at 0.55 otherwise,
// enlarged in touch mode. FavoriteButton and FamilyFavoriteButton decide its flag, help and action.

#include "OrvaneCore/cards/CapsuleLabel.h"

#include <QString>
#include <functional>

namespace orvane {

struct FavoriteStar {
    bool isFavorite = false;
    qreal size = 0;
    QString help{};
    std::function<void()> action{};
    bool touchMode = false;

    // × 1.35 in touch mode.
    qreal pointSize() const { return touchMode ? size * 1.35 : size; }
    // The symbol alone; its whole square is the hit area.
    CapsuleLabel label() const;
};

} // namespace orvane
