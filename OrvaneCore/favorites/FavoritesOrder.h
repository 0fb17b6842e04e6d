#pragma once
// The one order of favourites that the library window, the quick-search panel and the wheel
// show: alphabetical, or the user's manual order of the favourites list or of a group, which the
// order arrows change. Holds no state; works on the favourites and groups stores (the shared
// ones unless given).

#include "OrvaneCore/favorites/FavoriteGroupsStore.h"
#include "OrvaneCore/favorites/FavoriteOrderScope.h"
#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/model/PluginFamily.h"

#include <QList>
#include <QStringList>

namespace orvane {

class FavoritesOrder {
public:
    FavoritesOrder() = delete;

    // The scope's component keys in manual order: the favourites' ordered keys; for a group, its
    // custom order, then its own keys, then those of its sub-groups depth first, keeping only
    // the keys filed in its subtree, each once. Empty for a group that does not exist.
    static QStringList keys(const FavoriteOrderScope& scope, const FavoritesStore& favorites = FavoritesStore::shared(),
                            const FavoriteGroupsStore& groups = FavoriteGroupsStore::shared());

    // The same families in the store's sort mode: by shown name in the localized standard order,
    // or by the first position of any member's key in keys() (families without one last, by
    // name). Stable.
    static QList<PluginFamily> sorted(QList<PluginFamily> families, const FavoriteOrderScope& scope,
                                      const FavoritesStore& favorites = FavoritesStore::shared(),
                                      const FavoriteGroupsStore& groups = FavoriteGroupsStore::shared());

    // Moves the family's keys, as one block, before the first key (offset < 0) or after the last
    // key (offset >= 0) of the family `offset` places away in `shown`, and stores the scope's new
    // order. Nothing moves past either end, nor when either family has no key in the order.
    static void move(const PluginFamily& family, int offset, const QList<PluginFamily>& shown,
                     const FavoriteOrderScope& scope, FavoritesStore& favorites = FavoritesStore::shared(),
                     FavoriteGroupsStore& groups = FavoriteGroupsStore::shared());

    // Sets the mode. The first switch to custom seeds the favourites' order, and that of every
    // group without one, from the library's plug-ins `plugins` (seededOrder()), once for good.
    static void setSortMode(FavoriteSortMode mode, const QList<AudioPlugin>& plugins,
                            FavoritesStore& favorites = FavoritesStore::shared(),
                            FavoriteGroupsStore& groups = FavoriteGroupsStore::shared());

    // The keys in the alphabetical order of the plug-ins' families (each family's listed members in
    // variant order), then the keys no plug-in has, in their given order.
    static QStringList seededOrder(const QStringList& keys, const QList<AudioPlugin>& plugins);
};

} // namespace orvane
