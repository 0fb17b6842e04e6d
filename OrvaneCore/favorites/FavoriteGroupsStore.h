#pragma once
// The user's favourite groups: a tree kept as one flat list in stored order, nested through
// parent ids, with the groups shown expanded in the sidebar. Persisted in the user defaults
// ("favoriteGroups", "favoriteGroupsExpanded"). One app-wide instance on the main thread; the
// library's group filter and counts, the sidebar and the plug-in menus read and change it.

#include "OrvaneCore/favorites/FavoriteGroup.h"
#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/favorites/NamePrompt.h"
#include "OrvaneCore/favorites/UnreadableStoredValue.h"
#include "OrvaneCore/model/AudioPlugin.h"
#include "platform/MainQueue.h"
#include "platform/Prompter.h"
#include "platform/UserDefaults.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace orvane {

class FavoriteGroupsStore : public QObject {
    Q_OBJECT

public:
    static inline const QString groupsDefaultsKey = QStringLiteral("favoriteGroups");
    static inline const QString expandedDefaultsKey = QStringLiteral("favoriteGroupsExpanded");

    // A group of the flattened tree and its depth, 0 at the top level.
    using FlatEntry = std::pair<FavoriteGroup, int>;

    // Reads the stored groups once, whole or not at all: stored groups that do not decode give an
    // empty tree, and are kept aside before the first save over them, with a line in `journal`.
    // Expanded ids that do not read are skipped. Writes nothing. Filing a plug-in makes it a
    // favourite through `favorites`; the name prompts ask through `prompter` on `queue`.
    FavoriteGroupsStore(platform::UserDefaults& defaults, FavoritesStore& favorites,
                        UnreadableStoredValue::Journal journal, platform::Prompter& prompter,
                        platform::MainQueue& queue, QObject* parent = nullptr);

    static FavoriteGroupsStore& shared();
    static std::unique_ptr<FavoriteGroupsStore> makeShared();

    const QList<FavoriteGroup>& groups() const { return groups_; }
    // Notifies only when the list differs; persists nothing.
    void setGroups(const QList<FavoriteGroup>& groups);
    const QSet<QUuid>& expandedIDs() const { return expandedIDs_; }

    // Every read walks the list from the start and takes the first group with an id.
    std::optional<FavoriteGroup> group(const QUuid& id) const;
    // The groups whose parent is `parentID` (none: the top level), in stored order.
    QList<FavoriteGroup> children(const std::optional<QUuid>& parentID) const;
    bool hasChildren(const QUuid& id) const;
    // The group and its ancestors, outermost first; empty when no group has that id. A loop of
    // parent ids in stored data ends the walk.
    QList<FavoriteGroup> path(const QUuid& id) const;
    // The names along path() joined by " › "; empty when no group has that id.
    QString pathName(const QUuid& id) const;
    // Appends the subtree below `parentID` depth first, each parent before its children, from
    // `depth` on. A group whose parent names no group is not reached; an id met again is skipped.
    void appendFlattened(const std::optional<QUuid>& parentID, int depth, QList<FlatEntry>& list) const;
    QList<FlatEntry> flattened() const;
    // `id` and the ids of all its descendants; always holds `id`. A loop of parent ids in stored
    // data ends the walk.
    QSet<QUuid> subtreeIDs(const QUuid& id) const;
    // The component keys filed in the group or in any of its descendants; empty when no group
    // has that id.
    QSet<QString> keysInSubtree(const QUuid& id) const;
    // The names of the groups that hold the plug-in directly and of their ancestors.
    QSet<QString> groupNames(const AudioPlugin& plugin) const;
    bool isExpanded(const QUuid& id) const { return expandedIDs_.contains(id); }

    // The changing operations save at their end as noted; a save writes even when nothing changed,
    // while readers hear only of real changes.

    // Trims the name; a blank one gives none. A sibling whose name has the same alphanumeric key
    // is returned unchanged, without a save. Otherwise appends a new group, expands the parent
    // (which need not name a group) and saves.
    std::optional<FavoriteGroup> createGroup(const QString& name, const std::optional<QUuid>& parentID);
    // Trims the name; a blank one or an unknown group changes nothing. Siblings are not compared.
    void rename(const QUuid& id, const QString& name);
    // False, saving nothing, for an unknown group, a new parent inside its own subtree or its
    // current parent. The group keeps its place in the list; a new parent group is expanded.
    bool move(const QUuid& id, const std::optional<QUuid>& newParentID);
    // Its children move up one level; its id stays expanded. An unknown id saves nothing.
    void deleteGroup(const QUuid& id);
    // With true, add() of the plug-in's key; with false, removes the key from the group's own
    // keys (not from its custom order) and saves, unless the group is unknown.
    void setMembership(bool member, const AudioPlugin& plugin, const QUuid& id);
    void toggleMembership(const AudioPlugin& plugin, const QUuid& id);
    // Files each key not yet in the group, makes every given key a favourite, and saves, also for
    // an empty list. An unknown group changes nothing, favourites included.
    void add(const QStringList& componentKeys, const QUuid& id);
    // Stored as given (an empty list is present); saves unless the group already has that order.
    void setCustomOrder(const QStringList& componentKeys, const QUuid& id);
    // Writes the whole expanded set, also when it did not change. The id need not name a group.
    void setExpanded(bool expanded, const QUuid& id);
    // Writes the groups as compact JSON.
    void save();

    // Asks for the name of a new group (under `parentID` when given) on a later turn of the main
    // queue; files `plugin` in the resulting group (a new one or the same-named sibling) and gives
    // that group to `completion`. Nothing happens after "Annuler" or a blank name.
    void promptNewGroup(const std::optional<QUuid>& parentID, const std::optional<AudioPlugin>& plugin,
                        std::function<void(const FavoriteGroup&)> completion = {});
    // Asks for a new name, starting from the group's name as it is now, then renames.
    void promptRename(const FavoriteGroup& group);
    // Asks now; the trimmed text, or none for "Annuler" or a blank text.
    std::optional<QString> promptText(const QString& message, const QString& confirm, const QString& initialText,
                                      const QString& informative, const QString& placeholder) const;

signals:
    void groupsChanged();
    void expandedIDsChanged();

private:
    // The first group with that id, for changing in place; null when none.
    FavoriteGroup* find(const QUuid& id);
    void writeExpanded();

    platform::UserDefaults& defaults_;
    FavoritesStore& favorites_;
    UnreadableStoredValue unreadableGroups_;
    NamePrompt namePrompt_;
    QList<FavoriteGroup> groups_;
    QSet<QUuid> expandedIDs_;
};

} // namespace orvane
