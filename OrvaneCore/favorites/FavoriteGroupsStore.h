#pragma once
// The user's favourite groups: a tree kept as one flat list in stored order, nested through
// parent ids. One app-wide instance on the main thread; the library's group filter and counts
// read it, views listen to groupsChanged().

#include "OrvaneCore/favorites/FavoriteGroup.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <memory>
#include <optional>
#include <utility>

namespace orvane {

class FavoriteGroupsStore : public QObject {
    Q_OBJECT

public:
    // A group of the flattened tree and its depth, 0 at the top level.
    using FlatEntry = std::pair<FavoriteGroup, int>;

    explicit FavoriteGroupsStore(QObject* parent = nullptr);

    static FavoriteGroupsStore& shared();
    static std::unique_ptr<FavoriteGroupsStore> makeShared();

    const QList<FavoriteGroup>& groups() const { return groups_; }
    // Notifies only when the list differs; persists nothing.
    void setGroups(const QList<FavoriteGroup>& groups);

    // The first group with that id.
    std::optional<FavoriteGroup> group(const QUuid& id) const;
    // The groups whose parent is `parentID` (none: the top level), in stored order.
    QList<FavoriteGroup> children(const std::optional<QUuid>& parentID) const;
    // The group and its ancestors, outermost first; empty when no group has that id. A loop of
    // parent ids in stored data ends the walk.
    QList<FavoriteGroup> path(const QUuid& id) const;
    // Appends the subtree below `parentID` depth first, each parent before its children, from
    // `depth` on. A group whose parent names no group is not reached; an id met again is skipped.
    void appendFlattened(const std::optional<QUuid>& parentID, int depth, QList<FlatEntry>& list) const;
    // `id` and the ids of all its descendants; always holds `id`. A loop of parent ids in stored
    // data ends the walk.
    QSet<QUuid> subtreeIDs(const QUuid& id) const;
    // The component keys filed in the group or in any of its descendants; empty when no group
    // has that id.
    QSet<QString> keysInSubtree(const QUuid& id) const;

signals:
    void groupsChanged();

private:
    QList<FavoriteGroup> groups_;
};

} // namespace orvane
