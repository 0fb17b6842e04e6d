/*
 * Supplies the texts and state of the sort control and passes the user's choice on to
 * FavoritesOrder.
 */
#include "OrvaneCore/cards/FavoriteSortPicker.h"

#include "OrvaneCore/favorites/FavoritesOrder.h"

namespace orvane {

QString FavoriteSortPicker::help() {
    return QStringLiteral(
        "Tri des favoris : A → Z, ou ordre personnalisé (flèches ↑ / ↓ sur chaque favori). Le même "
        "ordre est utilisé par la recherche rapide et la roue ; chaque dossier de favoris a le sien.");
}

QList<FavoriteSortPicker::Segment> FavoriteSortPicker::segments(const FavoritesStore& favorites) {
    QList<Segment> segments;
    // The selected flag is read from the store now, so the segments have to be made again after
    // the mode changes.
    for (const FavoriteSortMode mode : FavoriteSortMode::allCases)
        segments.append({mode, mode.title(), favorites.sortMode() == mode});
    return segments;
}

void FavoriteSortPicker::choose(FavoriteSortMode mode, const PluginLibrary& library, FavoritesStore& favorites,
                                FavoriteGroupsStore& groups) {
    // The library's plug-ins and the groups go along with the mode, because the switch may have to
    // seed a manual order.
    FavoritesOrder::setSortMode(mode, library.plugins(), favorites, groups);
}

} // namespace orvane
