#pragma once
// Where a manual order of favourites applies: the favourites list, or one group (with its
// sub-groups). The library window, the quick-search panel and the wheel sort for a scope.

#include <QUuid>
#include <optional>

namespace orvane {

struct FavoriteOrderScope {
    std::optional<QUuid> groupID{}; // none: the favourites list

    static FavoriteOrderScope favorites() { return {}; }
    static FavoriteOrderScope group(const QUuid& id) { return {id}; }

    bool operator==(const FavoriteOrderScope&) const = default;
};

} // namespace orvane
