/*
 * Makes the star of one plug-in, found in the favourites by its component key; the action keeps a
 * copy of that key and a reference to the store, which must outlive the star.
 */
#include "OrvaneCore/cards/FavoriteButton.h"

namespace orvane {

FavoriteStar FavoriteButton::star(const AudioPlugin& plugin, qreal size, bool touchMode, FavoritesStore& favorites) {
    const QString key = plugin.componentKey();
    const bool favorite = favorites.keys().contains(key);
    return {.isFavorite = favorite,
            .size = size,
            .help = favorite ? QStringLiteral("Retirer des favoris") : QStringLiteral("Ajouter aux favoris"),
            .action = [&favorites, key] { favorites.setFavorite(!favorites.keys().contains(key), key); },
            .touchMode = touchMode};
}

} // namespace orvane
