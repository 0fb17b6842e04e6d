/*
 * Works out one order of component keys for a scope, sorts plug-in families by it and stores
 * changes to it. keys() is the base: sorted() turns its positions into ranks, move() rearranges
 * its list, and setSortMode() seeds the stored orders from it. The stores hold keys while the
 * views show families, so the keys of one family may lie scattered in an order, and its first
 * listed key decides where it is shown.
 */
#include "OrvaneCore/favorites/FavoritesOrder.h"

#include "platform/text/LocalizedCollator.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>
#include <vector>

namespace orvane {

namespace {

QSet<QString> memberKeys(const PluginFamily& family) {
    QSet<QString> keys;
    for (const AudioPlugin& member : family.variants)
        keys.insert(member.componentKey());
    return keys;
}

QStringList keysOf(const QStringList& keys, const QSet<QString>& members) {
    QStringList found;
    std::copy_if(keys.cbegin(), keys.cend(), std::back_inserter(found),
                 [&](const QString& key) { return members.contains(key); });
    return found;
}

// A group's order may include keys filed in its sub-groups; it is stored on this group alone and
// leaves their own orders as they are.
void storeOrder(const QStringList& order, const FavoriteOrderScope& scope, FavoritesStore& favorites,
                FavoriteGroupsStore& groups) {
    if (scope.groupID)
        groups.setCustomOrder(order, *scope.groupID);
    else
        favorites.setOrder(order);
}

} // namespace

QStringList FavoritesOrder::keys(const FavoriteOrderScope& scope, const FavoritesStore& favorites,
                                 const FavoriteGroupsStore& groups) {
    if (!scope.groupID)
        return favorites.orderedKeys();
    const QUuid id = *scope.groupID;
    const std::optional<FavoriteGroup> group = groups.group(id);
    if (!group)
        return {};
    const QSet<QString> subtree = groups.keysInSubtree(id);

    // The candidates may repeat keys or name some no longer filed here, since taking a plug-in out
    // of a group leaves the custom order alone. The last loop drops both kinds. With custom order
    // b, x, own keys a, b and sub-group keys c, a, the result is b, a, c if x is not in the
    // subtree.
    QStringList candidates = group->customOrder.value_or(QStringList());
    candidates += group->keys;
    QList<FavoriteGroupsStore::FlatEntry> tree;
    groups.appendFlattened(std::nullopt, 0, tree);
    for (const FavoriteGroupsStore::FlatEntry& entry : tree) {
        if (entry.first.id == id)
            continue;
        // The path runs from the top level down to the entry itself, so finding the id in it means
        // that the entry lies below the group, at whatever depth.
        const QList<FavoriteGroup> path = groups.path(entry.first.id);
        if (std::any_of(path.cbegin(), path.cend(), [&](const FavoriteGroup& ancestor) { return ancestor.id == id; }))
            candidates += entry.first.keys;
    }

    QStringList ordered;
    QSet<QString> taken;
    for (const QString& key : candidates) {
        if (subtree.contains(key) && !taken.contains(key)) {
            taken.insert(key);
            ordered.append(key);
        }
    }
    return ordered;
}

QList<PluginFamily> FavoritesOrder::sorted(QList<PluginFamily> families, const FavoriteOrderScope& scope,
                                           const FavoritesStore& favorites, const FavoriteGroupsStore& groups) {
    // One rank per family and at most one sort key, so that a comparison costs no collation.
    constexpr qint64 unlisted = std::numeric_limits<qint64>::max();
    // Stays empty in the alphabetical mode; every rank is then equal and the names alone decide.
    QHash<QString, qint64> positions;
    if (favorites.sortMode() == FavoriteSortMode::custom) {
        const QStringList ordered = keys(scope, favorites, groups);
        for (qsizetype i = ordered.size() - 1; i >= 0; --i)
            positions.insert(ordered[i], i); // backwards, so that the first occurrence counts
    }
    // Read only: the caller usually still shares the list, which must not be copied.
    const QList<PluginFamily>& given = families;
    std::vector<qint64> ranks(given.size(), unlisted);
    if (!positions.isEmpty()) {
        for (qsizetype i = 0; i < given.size(); ++i) {
            // The lowest position among the members counts: in the order k1, k2, k3, a family
            // holding k3 and k2 gets rank 1.
            for (const AudioPlugin& member : given[i].variants)
                ranks[i] = std::min(ranks[i], positions.value(member.componentKey(), unlisted));
        }
    }
    // A name's sort key is made when a comparison first needs it: in the custom mode, mostly for
    // the unlisted families only.
    const platform::LocalizedCollator& collator = platform::LocalizedCollator::current();
    std::vector<std::optional<platform::LocalizedCollator::SortKey>> names(given.size());
    // Returns a reference into the vector, which must keep its size during the sort: one
    // comparison holds two such references at once.
    const auto nameOf = [&](qsizetype i) -> const platform::LocalizedCollator::SortKey& {
        if (!names[i])
            names[i] = collator.sortKey(given[i].displayName());
        return *names[i];
    };
    // Indexes are sorted instead of families, because ranks and names are looked up by the
    // original position.
    std::vector<qsizetype> order(given.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        if (ranks[a] != ranks[b])
            return ranks[a] < ranks[b];
        return nameOf(a) < nameOf(b);
    });
    QList<PluginFamily> result;
    result.reserve(given.size());
    for (qsizetype index : order)
        result.append(given[index]);
    return result;
}

void FavoritesOrder::move(const PluginFamily& family, int offset, const QList<PluginFamily>& shown,
                          const FavoriteOrderScope& scope, FavoritesStore& favorites, FavoriteGroupsStore& groups) {
    const auto found =
        std::find_if(shown.cbegin(), shown.cend(), [&](const PluginFamily& each) { return each.id == family.id; });
    if (found == shown.cend())
        return;
    const qsizetype target = (found - shown.cbegin()) + offset;
    if (target < 0 || target >= shown.size())
        return;

    const QStringList order = keys(scope, favorites, groups);
    const QSet<QString> moved = memberKeys(family);
    const QStringList moving = keysOf(order, moved);
    if (moving.isEmpty())
        return;
    QStringList rest = order;
    rest.removeIf([&](const QString& key) { return moved.contains(key); });
    // With offset 0 the target is the family itself, whose keys have just left the list, so the
    // search finds none and nothing is stored.
    const QSet<QString> targetMembers = memberKeys(shown[target]);
    const auto isTarget = [&](const QString& key) { return targetMembers.contains(key); };
    const auto first = std::find_if(rest.cbegin(), rest.cend(), isTarget);
    if (first == rest.cend())
        return;
    // Take the order a, b1, c, b2, where b1 and b2 are one family. Moving a by +1 leaves b1, c,
    // b2; base() points just past b2, so a goes in at 3, giving b1, c, b2, a. Moving c by -1 from
    // the same order inserts it at 1, before b1, giving a, c, b1, b2.
    qsizetype at = first - rest.cbegin();
    if (offset >= 0)
        at = std::find_if(rest.crbegin(), rest.crend(), isTarget).base() - rest.cbegin();
    for (qsizetype i = 0; i < moving.size(); ++i)
        rest.insert(at + i, moving[i]);
    storeOrder(rest, scope, favorites, groups);
}

void FavoritesOrder::setSortMode(FavoriteSortMode mode, const QList<AudioPlugin>& plugins, FavoritesStore& favorites,
                                 FavoriteGroupsStore& groups) {
    if (mode == FavoriteSortMode::custom && !favorites.isCustomOrderInitialized()) {
        favorites.setOrder(seededOrder(favorites.orderedKeys(), plugins));
        // A copy, because setCustomOrder() changes the store's groups during the loop. A group
        // whose custom order is present but empty counts as having one and is skipped.
        const QList<FavoriteGroup> stored = groups.groups();
        for (const FavoriteGroup& group : stored) {
            if (!group.customOrder)
                groups.setCustomOrder(
                    seededOrder(keys(FavoriteOrderScope::group(group.id), favorites, groups), plugins), group.id);
        }
        favorites.markCustomOrderInitialized();
    }
    // Comes last, so that views told of the new mode find the orders already seeded.
    favorites.setSortMode(mode);
}

QStringList FavoritesOrder::seededOrder(const QStringList& keys, const QList<AudioPlugin>& plugins) {
    const QSet<QString> wanted(keys.cbegin(), keys.cend());
    QStringList seeded;
    QSet<QString> taken;
    const auto append = [&](const QString& key) {
        // Checked again for each member, so that a family's variants outside the given keys stay
        // out.
        if (wanted.contains(key) && !taken.contains(key)) {
            taken.insert(key);
            seeded.append(key);
        }
    };
    const QList<PluginFamily> families =
        PluginFamily::group(plugins, [&](const AudioPlugin& plugin) { return wanted.contains(plugin.componentKey()); });
    for (const PluginFamily& family : families) {
        for (const AudioPlugin& member : family.variants)
            append(member.componentKey());
    }
    for (const QString& key : keys)
        append(key);
    return seeded;
}

} // namespace orvane
