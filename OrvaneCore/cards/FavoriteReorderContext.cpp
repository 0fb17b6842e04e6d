/*
 * Keeps its own copy of the scope and of the displayed families, and indexes their ids once, so
 * that each look-up is a hash access.
 */
#include "OrvaneCore/cards/FavoriteReorderContext.h"

namespace orvane {

FavoriteReorderContext::FavoriteReorderContext(const FavoriteOrderScope& scope, const QList<PluginFamily>& families)
    : scope_(scope), families_(families) {
    indexByID_.reserve(families.size());
    for (int i = 0; i < families.size(); ++i) {
        // With ids a, b, a, the position of a stays 0; inserting without this test would replace
        // it with 2.
        if (!indexByID_.contains(families[i].id)) // the first one counts
            indexByID_.insert(families[i].id, i);
    }
}

std::optional<int> FavoriteReorderContext::index(const QString& familyID) const {
    const auto found = indexByID_.constFind(familyID);
    return found == indexByID_.cend() ? std::nullopt : std::optional<int>(*found);
}

} // namespace orvane
