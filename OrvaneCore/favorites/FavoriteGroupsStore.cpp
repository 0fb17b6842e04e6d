#include "OrvaneCore/favorites/FavoriteGroupsStore.h"

#include "platform/SharedInstance.h"

#include <QThread>
#include <algorithm>

namespace orvane {

FavoriteGroupsStore::FavoriteGroupsStore(QObject* parent) : QObject(parent) {}

FavoriteGroupsStore& FavoriteGroupsStore::shared() {
    return platform::SharedInstance<FavoriteGroupsStore>::get();
}

std::unique_ptr<FavoriteGroupsStore> FavoriteGroupsStore::makeShared() {
    return std::make_unique<FavoriteGroupsStore>();
}

void FavoriteGroupsStore::setGroups(const QList<FavoriteGroup>& groups) {
    Q_ASSERT(QThread::currentThread() == thread());
    if (groups_ == groups)
        return;
    groups_ = groups;
    emit groupsChanged();
}

std::optional<FavoriteGroup> FavoriteGroupsStore::group(const QUuid& id) const {
    const auto found =
        std::find_if(groups_.cbegin(), groups_.cend(), [&](const FavoriteGroup& group) { return group.id == id; });
    if (found == groups_.cend())
        return std::nullopt;
    return *found;
}

QList<FavoriteGroup> FavoriteGroupsStore::children(const std::optional<QUuid>& parentID) const {
    QList<FavoriteGroup> found;
    std::copy_if(groups_.cbegin(), groups_.cend(), std::back_inserter(found),
                 [&](const FavoriteGroup& group) { return group.parentID == parentID; });
    return found;
}

QList<FavoriteGroup> FavoriteGroupsStore::path(const QUuid& id) const {
    QList<FavoriteGroup> ancestors;
    QSet<QUuid> seen;
    std::optional<FavoriteGroup> current = group(id);
    while (current && !seen.contains(current->id)) {
        seen.insert(current->id);
        ancestors.prepend(*current);
        current = current->parentID ? group(*current->parentID) : std::nullopt;
    }
    return ancestors;
}

void FavoriteGroupsStore::appendFlattened(const std::optional<QUuid>& parentID, int depth,
                                          QList<FlatEntry>& list) const {
    for (const FavoriteGroup& child : children(parentID)) {
        // Two stored groups with one id could otherwise lead the walk round for ever.
        if (std::any_of(list.cbegin(), list.cend(), [&](const FlatEntry& entry) { return entry.first.id == child.id; }))
            continue;
        list.append({child, depth});
        appendFlattened(child.id, depth + 1, list);
    }
}

QSet<QUuid> FavoriteGroupsStore::subtreeIDs(const QUuid& id) const {
    QSet<QUuid> subtree{id};
    QList<QUuid> pending{id};
    while (!pending.isEmpty()) {
        const QUuid parent = pending.takeLast();
        for (const FavoriteGroup& group : groups_) {
            if (group.parentID == parent && !subtree.contains(group.id)) {
                subtree.insert(group.id);
                pending.append(group.id);
            }
        }
    }
    return subtree;
}

QSet<QString> FavoriteGroupsStore::keysInSubtree(const QUuid& id) const {
    if (!group(id))
        return {};
    const QSet<QUuid> subtree = subtreeIDs(id);
    QSet<QString> keys;
    for (const FavoriteGroup& group : groups_) {
        if (!subtree.contains(group.id))
            continue;
        for (const QString& key : group.keys)
            keys.insert(key);
    }
    return keys;
}

} // namespace orvane
