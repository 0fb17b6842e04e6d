/*
 * Reads the stored layout, and decides whether the listed families can be reordered by hand.
 */
#include "OrvaneCore/shell/LibraryLayout.h"

#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/library/PluginLibrary.h"

namespace orvane {

LibraryLayout LibraryLayout::stored(const platform::UserDefaults& defaults) {
    return fromRaw(defaults.string(defaultsKey)).value_or(grid);
}

std::optional<FavoriteReorderContext> LibraryLayout::reorderContext(const PluginLibrary& library,
                                                                    const FavoritesStore& favorites,
                                                                    const QList<PluginFamily>& listed) {
    const std::optional<FavoriteOrderScope> scope = library.favoriteOrderScope();
    // Both are needed: a scope says which favourites are being ordered, and the custom order is
    // the one that moving them by hand changes.
    if (!scope || !favorites.isCustomOrder())
        return std::nullopt;
    return FavoriteReorderContext(*scope, listed);
}

} // namespace orvane
