#include "OrvaneCore/favorites/FavoritesOrder.h"

#include "platform/text/LocalizedCollator.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <limits>
#include <vector>

namespace orvane {

QStringList FavoritesOrder::keys(const FavoriteOrderScope& scope, const FavoritesStore& favorites,
                                 const FavoriteGroupsStore& groups) {
    if (!scope.groupID)
        return favorites.orderedKeys();
    const QUuid id = *scope.groupID;
    const std::optional<FavoriteGroup> group = groups.group(id);
    if (!group)
        return {};
    const QSet<QString> subtree = groups.keysInSubtree(id);

    QStringList candidates = group->customOrder.value_or(QStringList());
    candidates += group->keys;
    QList<FavoriteGroupsStore::FlatEntry> tree;
    groups.appendFlattened(std::nullopt, 0, tree);
    for (const FavoriteGroupsStore::FlatEntry& entry : tree) {
        if (entry.first.id == id)
            continue;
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
    // One rank and one sort key per family, so that each comparison costs no collation.
    constexpr qint64 unlisted = std::numeric_limits<qint64>::max();
    QHash<QString, qint64> positions;
    if (favorites.sortMode() == FavoriteSortMode::custom) {
        const QStringList ordered = keys(scope, favorites, groups);
        for (qsizetype i = ordered.size() - 1; i >= 0; --i)
            positions.insert(ordered[i], i); // backwards, so that the first occurrence counts
    }
    const platform::LocalizedCollator& collator = platform::LocalizedCollator::current();
    struct Entry {
        qint64 rank;
        platform::LocalizedCollator::SortKey name;
        qsizetype index;
    };
    std::vector<Entry> entries;
    entries.reserve(families.size());
    for (qsizetype i = 0; i < families.size(); ++i) {
        qint64 rank = unlisted;
        for (const AudioPlugin& member : families[i].variants)
            rank = std::min(rank, positions.value(member.componentKey(), unlisted));
        entries.push_back({rank, collator.sortKey(families[i].displayName()), i});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return a.name < b.name;
    });
    QList<PluginFamily> result;
    result.reserve(families.size());
    for (const Entry& entry : entries)
        result.append(std::move(families[entry.index]));
    return result;
}

} // namespace orvane
