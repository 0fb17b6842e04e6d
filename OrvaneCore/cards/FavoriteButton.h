#pragma once
// The star of one plug-in: adds it to or removes it from the favourites.

#include "OrvaneCore/cards/FavoriteStar.h"
#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/model/AudioPlugin.h"

namespace orvane {

class FavoriteButton {
public:
    FavoriteButton() = delete;

    // The action reads the favourites again when clicked.
    static FavoriteStar star(const AudioPlugin& plugin, qreal size, bool touchMode,
                             FavoritesStore& favorites = FavoritesStore::shared());
};

} // namespace orvane
