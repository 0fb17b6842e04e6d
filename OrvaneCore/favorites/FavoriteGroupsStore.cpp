/*
 * Keeps the favourites groups as one flat list in memory, answers questions about the tree their
 * parent ids form, and writes the list back to the user defaults after edits. An editing method
 * typically finds the group, changes it, emits groupsChanged and then calls save(). The expanded
 * ids are stored separately under their own key. Filing a plugin in a group also marks it as a
 * favourite through FavoritesStore. Editing belongs to the main thread, which the editing methods
 * assert, and the name prompts end in the same createGroup() and rename() as direct calls.
 */
#include "OrvaneCore/favorites/FavoriteGroupsStore.h"

#include "OrvaneCore/favorites/JsonRecordList.h"
#include "OrvaneCore/model/TextNormalization.h"
#include "family/French.h"
#include "platform/MainThread.h"
#include "platform/SharedInstance.h"
#include "platform/text/TextTrimming.h"
#include "platform/text/UUIDText.h"

#include <QPointer>
#include <QThread>
#include <algorithm>

namespace orvane {

namespace {

const QString informativeText = QStringLiteral("Ex. : Compresseur, Égaliseur, Reverb, Delay, Synthés Pad, Bass…");
const QString namePlaceholder = QStringLiteral("Nom du groupe");

// A text that does not read as an id is skipped, so one bad entry does not lose the others.
QSet<QUuid> storedExpandedIDs(const platform::UserDefaults& defaults) {
    QSet<QUuid> ids;
    for (const QVariant& text :
         defaults.arrayElements(FavoriteGroupsStore::expandedDefaultsKey, platform::UserDefaults::Type::String)) {
        if (const std::optional<QUuid> id = platform::UUIDText::read(text.toString()))
            ids.insert(*id);
    }
    return ids;
}

} // namespace

FavoriteGroupsStore::FavoriteGroupsStore(platform::UserDefaults& defaults, FavoritesStore& favorites,
                                         UnreadableStoredValue::Journal journal, platform::Prompter& prompter,
                                         platform::MainQueue& queue, QObject* parent)
    : QObject(parent), defaults_(defaults), favorites_(favorites),
      unreadableGroups_(defaults, groupsDefaultsKey,
                        QStringLiteral("Groupes de favoris illisibles : l'ancienne valeur est gardée sous %1.")
                            .arg(French::quoted(UnreadableStoredValue::asideKey(groupsDefaultsKey))),
                        std::move(journal)),
      namePrompt_(prompter, queue), expandedIDs_(storedExpandedIDs(defaults)) {
    // No stored value simply means no groups yet. A value of another type, or data that does not
    // decode, is marked unreadable instead, so that the first save() can set it aside.
    if (!defaults.contains(groupsDefaultsKey))
        return;
    std::optional<QList<FavoriteGroup>> stored;
    if (defaults.typeOf(groupsDefaultsKey) == platform::UserDefaults::Type::Data)
        stored = JsonRecordList::decode<FavoriteGroup>(defaults.data(groupsDefaultsKey));
    if (stored)
        groups_ = std::move(*stored);
    else
        unreadableGroups_.markUnreadable();
}

FavoriteGroupsStore& FavoriteGroupsStore::shared() {
    return platform::SharedInstance<FavoriteGroupsStore>::get();
}

std::unique_ptr<FavoriteGroupsStore> FavoriteGroupsStore::makeShared() {
    return std::make_unique<FavoriteGroupsStore>(platform::UserDefaults::standard(), FavoritesStore::shared(),
                                                 UnreadableStoredValue::sharedJournal(), platform::Prompter::shared(),
                                                 platform::MainQueue::shared());
}

// Replaces the list in memory and announces it, without calling save().
void FavoriteGroupsStore::setGroups(const QList<FavoriteGroup>& groups) {
    Q_ASSERT(platform::MainThread::isCurrent());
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

// The pointer leads into groups_, so it holds only until the list is next changed. Callers finish
// with it before emitting a signal, since a slot could edit the list.
FavoriteGroup* FavoriteGroupsStore::find(const QUuid& id) {
    const auto found =
        std::find_if(groups_.begin(), groups_.end(), [&](const FavoriteGroup& group) { return group.id == id; });
    return found == groups_.end() ? nullptr : &*found;
}

// An empty parentID matches the groups at the top level. The order is that of the stored list.
QList<FavoriteGroup> FavoriteGroupsStore::children(const std::optional<QUuid>& parentID) const {
    QList<FavoriteGroup> found;
    std::copy_if(groups_.cbegin(), groups_.cend(), std::back_inserter(found),
                 [&](const FavoriteGroup& group) { return group.parentID == parentID; });
    return found;
}

bool FavoriteGroupsStore::hasChildren(const QUuid& id) const {
    return std::any_of(groups_.cbegin(), groups_.cend(),
                       [&](const FavoriteGroup& group) { return group.parentID == id; });
}

// Climbs from the group to the top, prepending each step, so the outermost ancestor comes first.
// `seen` ends the climb if parent ids form a loop, and a parent that cannot be found ends it too;
// an unknown id gives an empty path.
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

QString FavoriteGroupsStore::pathName(const QUuid& id) const {
    QStringList names;
    for (const FavoriteGroup& ancestor : path(id))
        names.append(ancestor.name);
    return names.join(QStringLiteral(" › "));
}

// Walks depth first, each group directly before its descendants: A with child B, then C, gives (A,
// 0), (B, 1), (C, 0).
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

QList<FavoriteGroupsStore::FlatEntry> FavoriteGroupsStore::flattened() const {
    QList<FlatEntry> list;
    appendFlattened(std::nullopt, 0, list);
    return list;
}

// Collects descendants with a list of parents still to visit. The result includes `id` itself,
// which move() relies on, and the test against `subtree` ends the walk even if parent ids form a
// loop.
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
    // subtreeIDs() does not check that the group exists, so without this test groups still naming
    // a vanished parent would lend it their keys.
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

// Names of the ancestors count too: a plugin filed in "Bass" under "Synthés" yields both names. A
// set is enough because holders may share ancestors.
QSet<QString> FavoriteGroupsStore::groupNames(const AudioPlugin& plugin) const {
    const QString key = plugin.componentKey();
    QSet<QString> names;
    for (const FavoriteGroup& holder : groups_) {
        if (!holder.keys.contains(key))
            continue;
        for (const FavoriteGroup& ancestor : path(holder.id))
            names.insert(ancestor.name);
    }
    return names;
}

std::optional<FavoriteGroup> FavoriteGroupsStore::createGroup(const QString& name,
                                                              const std::optional<QUuid>& parentID) {
    Q_ASSERT(platform::MainThread::isCurrent());
    const QString trimmed = platform::TextTrimming::trimWhitespaceAndNewlines(name);
    if (trimmed.isEmpty())
        return std::nullopt;
    const QString key = alphanumericKey(trimmed);
    // Names are compared by their alphanumericKey(), among the siblings only, so the same name may
    // exist under another parent. A match returns the existing group with no signal, expansion or
    // save.
    for (const FavoriteGroup& sibling : children(parentID)) {
        if (alphanumericKey(sibling.name) == key)
            return sibling;
    }
    const FavoriteGroup created{.id = QUuid::createUuid(), .name = trimmed, .parentID = parentID};
    groups_.append(created);
    emit groupsChanged();
    // The parent is opened so that the new group can be seen under it.
    if (parentID)
        setExpanded(true, *parentID);
    save();
    return created;
}

void FavoriteGroupsStore::rename(const QUuid& id, const QString& name) {
    Q_ASSERT(platform::MainThread::isCurrent());
    const QString trimmed = platform::TextTrimming::trimWhitespaceAndNewlines(name);
    FavoriteGroup* group = find(id);
    if (trimmed.isEmpty() || !group)
        return;
    // Compared before the assignment, as the signal is for real changes only; save() runs in
    // either case. Unlike createGroup(), this does not look for a sibling with the same name.
    const bool changed = group->name != trimmed;
    group->name = trimmed;
    if (changed)
        emit groupsChanged();
    save();
}

bool FavoriteGroupsStore::move(const QUuid& id, const std::optional<QUuid>& newParentID) {
    Q_ASSERT(platform::MainThread::isCurrent());
    FavoriteGroup* group = find(id);
    if (!group)
        return false;
    // The subtree contains the group itself, so this refuses both a move into itself and one into
    // a descendant. Either would form a loop cut off from the top level. An empty newParentID
    // moves the group to the top level.
    if (newParentID && subtreeIDs(id).contains(*newParentID))
        return false;
    if (group->parentID == newParentID)
        return false;
    group->parentID = newParentID;
    emit groupsChanged();
    if (newParentID)
        setExpanded(true, *newParentID);
    save();
    return true;
}

void FavoriteGroupsStore::deleteGroup(const QUuid& id) {
    Q_ASSERT(platform::MainThread::isCurrent());
    const FavoriteGroup* deleted = find(id);
    if (!deleted)
        return;
    // The parent and the index are taken while `deleted` still points at the group; removal would
    // make the pointer useless.
    const std::optional<QUuid> grandparent = deleted->parentID;
    const qsizetype index = deleted - groups_.constData();
    // Children move up one level rather than going with their parent: with A > B > C, deleting B
    // leaves C under A. If B was at the top, C goes there. The deleted group's own keys are not
    // passed on, and its plugins stay favourites.
    for (FavoriteGroup& child : groups_) {
        if (child.parentID == id)
            child.parentID = grandparent;
    }
    groups_.removeAt(index);
    emit groupsChanged();
    save();
}

// The two directions are not symmetrical: adding goes through add(), which also makes the plugin a
// favourite, while removing leaves its favourite mark alone.
void FavoriteGroupsStore::setMembership(bool member, const AudioPlugin& plugin, const QUuid& id) {
    if (member) {
        add({plugin.componentKey()}, id);
        return;
    }
    Q_ASSERT(platform::MainThread::isCurrent());
    FavoriteGroup* group = find(id);
    if (!group)
        return;
    if (group->keys.removeAll(plugin.componentKey()) > 0)
        emit groupsChanged();
    save();
}

void FavoriteGroupsStore::toggleMembership(const AudioPlugin& plugin, const QUuid& id) {
    // An unknown id counts as not a member, so the call ends in add(), which finds no group and
    // does nothing.
    const std::optional<FavoriteGroup> current = group(id);
    setMembership(!current || !current->keys.contains(plugin.componentKey()), plugin, id);
}

void FavoriteGroupsStore::add(const QStringList& componentKeys, const QUuid& id) {
    Q_ASSERT(platform::MainThread::isCurrent());
    FavoriteGroup* group = find(id);
    if (!group)
        return;
    bool changed = false;
    // Testing against the growing list also drops repeats within `componentKeys`: "a", "a" files
    // "a" once.
    for (const QString& key : componentKeys) {
        if (!group->keys.contains(key)) {
            group->keys.append(key);
            changed = true;
        }
    }
    // Runs for each given key, even one already filed, so that a plugin in the group regains its
    // favourite mark. It comes before groupsChanged, so listeners to that signal find the marks
    // already requested.
    for (const QString& key : componentKeys)
        favorites_.setFavorite(true, key);
    if (changed)
        emit groupsChanged();
    save();
}

void FavoriteGroupsStore::setCustomOrder(const QStringList& componentKeys, const QUuid& id) {
    Q_ASSERT(platform::MainThread::isCurrent());
    FavoriteGroup* group = find(id);
    // The order is optional, so an empty list differs from no order and is stored as one.
    if (!group || group->customOrder == componentKeys)
        return;
    group->customOrder = componentKeys;
    emit groupsChanged();
    save();
}

void FavoriteGroupsStore::setExpanded(bool expanded, const QUuid& id) {
    Q_ASSERT(platform::MainThread::isCurrent());
    // Whether the set changes is decided before the insertion below; in the other direction
    // remove() itself says whether the id was there. The ids are written either way, but the
    // signal is kept for a change.
    const bool changed = expanded ? !expandedIDs_.contains(id) : expandedIDs_.remove(id);
    if (expanded)
        expandedIDs_.insert(id);
    writeExpanded();
    if (changed)
        emit expandedIDsChanged();
}

void FavoriteGroupsStore::writeExpanded() {
    QStringList texts;
    for (const QUuid& id : expandedIDs_)
        texts.append(platform::UUIDText::write(id));
    texts.sort(); // a stable file, although the order means nothing
    defaults_.set(expandedDefaultsKey, texts);
}

void FavoriteGroupsStore::save() {
    Q_ASSERT(platform::MainThread::isCurrent());
    // Must come before the write, which would otherwise overwrite a stored value that could not be
    // read.
    unreadableGroups_.keepBeforeSave();
    defaults_.set(groupsDefaultsKey, JsonRecordList::encode(groups_, QJsonDocument::Compact));
}

// Returns the answer directly to the caller, whereas the two prompts below deliver it to a
// callback.
std::optional<QString> FavoriteGroupsStore::promptText(const QString& message, const QString& confirm,
                                                       const QString& initialText, const QString& informative,
                                                       const QString& placeholder) const {
    return namePrompt_.ask({.message = message,
                            .confirm = confirm,
                            .initialText = initialText,
                            .informative = informative,
                            .placeholder = placeholder});
}

void FavoriteGroupsStore::promptNewGroup(const std::optional<QUuid>& parentID, const std::optional<AudioPlugin>& plugin,
                                         std::function<void(const FavoriteGroup&)> completion) {
    const QString message = parentID
                                ? QStringLiteral("Nouveau sous-groupe dans %1").arg(French::quoted(pathName(*parentID)))
                                : QStringLiteral("Nouveau groupe de favoris");
    // The answer comes later, so the parent id, the plugin and the completion are copied or moved
    // into the callback, and QPointer tells whether the store still exists by then.
    namePrompt_.askLater(
        {.message = message,
         .confirm = QStringLiteral("Créer"),
         .informative = informativeText,
         .placeholder = namePlaceholder},
        [self = QPointer(this), parentID, plugin, completion = std::move(completion)](const QString& name) {
            if (!self)
                return;
            // A blank name gives no group, and the completion is then not called. A name matching
            // a sibling gives that existing group, which receives the plugin. The completion gets
            // the group as createGroup() returned it, before the key was added.
            const std::optional<FavoriteGroup> group = self->createGroup(name, parentID);
            if (!group)
                return;
            if (plugin)
                self->add({plugin->componentKey()}, group->id);
            if (completion)
                completion(*group);
        });
}

void FavoriteGroupsStore::promptRename(const FavoriteGroup& group) {
    namePrompt_.askLater({.message = QStringLiteral("Renommer le groupe"),
                          .confirm = QStringLiteral("Renommer"),
                          .initialText = group.name,
                          .informative = informativeText,
                          .placeholder = namePlaceholder},
                         [self = QPointer(this), id = group.id](const QString& name) {
                             if (self)
                                 self->rename(id, name);
                         });
}

} // namespace orvane
