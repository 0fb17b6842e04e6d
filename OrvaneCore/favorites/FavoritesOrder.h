#pragma once
// The one order of favourites that the library window, the quick-search panel and the wheel
// show: alphabetical, or the user's manual order of the favourites list or of a group. Holds no
// state; reads the favourites and groups stores (the shared ones unless given).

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
};

} // namespace orvane
