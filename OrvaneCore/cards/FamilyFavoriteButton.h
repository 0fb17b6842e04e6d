#pragma once
// The star of a whole family, on cards, rows, the quick search, the cover flow and the rack: a
// click removes every variant from the favourites, or adds only the preferred one.

#include "OrvaneCore/cards/FavoriteStar.h"
#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/library/PluginVariantStore.h"
#include "OrvaneCore/model/PluginFamily.h"

namespace orvane {

class FamilyFavoriteButton {
public:
    FamilyFavoriteButton() = delete;

    // A family of one member gets that plug-in's star. Otherwise the action follows the flag as
    // it was when the star was made.
    static FavoriteStar star(const PluginFamily& family, qreal size, bool touchMode,
                             FavoritesStore& favorites = FavoritesStore::shared(),
                             PluginVariantStore& variants = PluginVariantStore::shared());
};

} // namespace orvane
