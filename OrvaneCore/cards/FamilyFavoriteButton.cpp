/*
 * Builds the star of a family from the favourites' keys: it is lit as soon as one variant is a
 * favourite, and its action is chosen by that state. A family of fewer than two variants is handed
 * to FavoriteButton, whose action toggles. The actions copy the variants but keep references to
 * the stores, so these must outlive the star.
 */
#include "OrvaneCore/cards/FamilyFavoriteButton.h"

#include "OrvaneCore/cards/FavoriteButton.h"

#include <algorithm>

namespace orvane {

FavoriteStar FamilyFavoriteButton::star(const PluginFamily& family, qreal size, bool touchMode,
                                        FavoritesStore& favorites, PluginVariantStore& variants) {
    // For an empty family, value(0) gives a default-constructed plug-in rather than an index out
    // of range.
    if (family.variants.size() < 2)
        return FavoriteButton::star(family.variants.value(0), size, touchMode, favorites);

    const QSet<QString>& keys = favorites.keys();
    const bool favorite =
        std::any_of(family.variants.cbegin(), family.variants.cend(),
                    [&](const AudioPlugin& variant) { return keys.contains(variant.componentKey()); });
    FavoriteStar star{.isFavorite = favorite, .size = size, .touchMode = touchMode};
    if (favorite) {
        star.help = QStringLiteral("Retirer la famille des favoris");
        star.action = [&favorites, members = family.variants] {
            for (const AudioPlugin& variant : members)
                favorites.setFavorite(false, variant.componentKey());
        };
    } else {
        const AudioPlugin preferred = variants.preferredVariant(family.variants, family.id);
        star.help = QStringLiteral("Ajouter « ") + preferred.name + QStringLiteral(" » aux favoris");
        // The preferred variant is looked up again at the click, so a default chosen after the
        // star was made is the one added.
        star.action = [&favorites, &variants, members = family.variants, id = family.id] {
            favorites.setFavorite(true, variants.preferredVariant(members, id).componentKey());
        };
    }
    return star;
}

} // namespace orvane
