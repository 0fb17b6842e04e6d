#pragma once
// The two-segment control of the library header that switches the favourites between "A → Z"
// and the manual order; it follows the store's sort mode wherever it is changed.

#include "OrvaneCore/favorites/FavoriteGroupsStore.h"
#include "OrvaneCore/favorites/FavoriteSortMode.h"
#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/library/PluginLibrary.h"

#include <QList>
#include <QString>

namespace orvane {

class FavoriteSortPicker {
public:
    struct Segment {
        FavoriteSortMode mode;
        QString title;
        bool selected;

        bool operator==(const Segment&) const = default;
    };

    static QString label() { return QStringLiteral("Tri des favoris"); }
    static QString help();

    // In declaration order of the modes.
    static QList<Segment> segments(const FavoritesStore& favorites = FavoritesStore::shared());
    // The first switch to the manual order seeds it from the alphabetical one.
    static void choose(FavoriteSortMode mode, const PluginLibrary& library,
                       FavoritesStore& favorites = FavoritesStore::shared(),
                       FavoriteGroupsStore& groups = FavoriteGroupsStore::shared());
};

} // namespace orvane
