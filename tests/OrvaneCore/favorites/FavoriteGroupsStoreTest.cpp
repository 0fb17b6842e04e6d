/*
 * Exercises the store of favourite groups: walking the tree, editing it, notifying and saving. In
 * many tests setGroups puts a tree in memory without saving, watch() starts the counts, an edit
 * runs, and reloaded() builds a second store on the same defaults to show what was really saved.
 * Writes and signals are counted apart, because several edits save even when nothing changed,
 * while the signals follow real changes. Groups form a flat list linked by parent ids, so a
 * missing parent, a loop or a repeated id can occur, and the walks must still end.
 */
#include "OrvaneCore/favorites/FavoriteGroupsStore.h"
#include "tests/support/core/LibraryStores.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace orvane;

namespace {

const QUuid reverbs = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-000000000001}"));
const QUuid plates = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-000000000002}"));
const QUuid halls = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-000000000003}"));
const QUuid smallHalls = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-000000000004}"));
const QUuid delays = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-000000000005}"));
const QUuid orphan = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-000000000006}"));
const QUuid missing = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-0000000000ff}"));

const QString groupsKey = FavoriteGroupsStore::groupsDefaultsKey;
const QString asideKey = QStringLiteral("favoriteGroups.illisible");

QSet<QString> keySet(const QStringList& keys) {
    return QSet<QString>(keys.cbegin(), keys.cend());
}

QStringList namesOf(const QList<FavoriteGroup>& groups) {
    QStringList names;
    for (const FavoriteGroup& group : groups)
        names << group.name;
    return names;
}

AudioPlugin plugin(const QString& key) {
    // Id, name and key override are one string, so the keys filed in a group can be compared with
    // the text given here.
    return AudioPlugin{.id = key, .name = key, .manufacturer = "Acme", .keyOverride = key};
}

// Reverbs > (Plates, Halls > Small halls); Delays alone; an orphan whose parent is gone.
QList<FavoriteGroup> tree() {
    // "shared" sits in both Reverbs and Halls to show how keys merge. Tests count on the
    // positions, with Plates at index 1 and Halls at index 2.
    return {
        {.id = reverbs, .name = "Reverbs", .keys = {"r1", "shared"}},
        {.id = plates, .name = "Plates", .parentID = reverbs, .keys = {"p1"}},
        {.id = halls, .name = "Halls", .parentID = reverbs, .keys = {"h1", "shared"}},
        {.id = smallHalls, .name = "Small halls", .parentID = halls, .keys = {"s1"}},
        {.id = delays, .name = "Delays", .keys = {"d1"}},
        {.id = orphan, .name = "Orphan", .parentID = missing, .keys = {"o1"}},
    };
}

class FavoriteGroupsStoreTest : public ::testing::Test, protected orvane::testing::LibraryStores {
protected:
    // A store as the next launch makes it, from what this one stored.
    std::unique_ptr<FavoriteGroupsStore> reloaded() {
        // The new store reads its own groups from the defaults but shares the favourites, the
        // journal and the queue with the fixture's store.
        return std::make_unique<FavoriteGroupsStore>(storeDefaults, favorites, journal, prompter, queue);
    }

    // What setGroups left in memory alone does not show up here, so equality with groups() proves
    // a save.
    QList<FavoriteGroup> storedGroups() { return reloaded()->groups(); }

    // Counts what the store says and writes from here on.
    void watch() {
        // Call it once, after the setup: a second call would connect the lambdas again and count
        // each signal twice.
        writesBefore = storeDefaults.writes();
        QObject::connect(&groups, &FavoriteGroupsStore::groupsChanged, [this] { ++groupsNotes; });
        QObject::connect(&groups, &FavoriteGroupsStore::expandedIDsChanged, [this] { ++expandedNotes; });
    }
    // Covers writes of other keys in the defaults too, such as the favourites and the expanded
    // ids.
    int writes() const { return storeDefaults.writes() - writesBefore; }

    int writesBefore = 0;
    int groupsNotes = 0;
    int expandedNotes = 0;
};

TEST_F(FavoriteGroupsStoreTest, FindsAGroupByIdAndItsSubtreeKeys) {
    groups.setGroups(tree());

    ASSERT_TRUE(groups.group(halls));
    EXPECT_EQ(groups.group(halls)->name, "Halls");
    EXPECT_FALSE(groups.group(missing));
    EXPECT_TRUE(groups.hasChildren(halls));
    EXPECT_FALSE(groups.hasChildren(smallHalls));

    // The group itself belongs to its subtree, and the two copies of "shared" come out as one.
    EXPECT_EQ(groups.subtreeIDs(reverbs), QSet<QUuid>({reverbs, plates, halls, smallHalls}));
    EXPECT_EQ(groups.keysInSubtree(reverbs), keySet({"r1", "shared", "p1", "h1", "s1"}));
    EXPECT_EQ(groups.keysInSubtree(halls), keySet({"h1", "shared", "s1"}));
    EXPECT_EQ(groups.keysInSubtree(delays), keySet({"d1"}));
    // An id that names no group has no keys, even when orphans still point at it.
    EXPECT_TRUE(groups.keysInSubtree(missing).isEmpty());
}

TEST_F(FavoriteGroupsStoreTest, PathsAndTheFlattenedTreeRunFromTheTopLevel) {
    groups.setGroups(tree());
    EXPECT_EQ(namesOf(groups.path(smallHalls)), QStringList({"Reverbs", "Halls", "Small halls"}));
    EXPECT_EQ(groups.pathName(smallHalls), QString::fromUtf8("Reverbs › Halls › Small halls"));
    // The orphan's parent cannot be found, so its path starts at itself, while an unknown id has
    // no path at all.
    EXPECT_EQ(namesOf(groups.path(orphan)), QStringList{"Orphan"});
    EXPECT_TRUE(groups.path(missing).isEmpty());
    EXPECT_EQ(groups.pathName(missing), QString());

    QStringList walk;
    // One dash per level, so Small halls at depth 2 becomes "--Small halls". Children follow their
    // parent, in the order of the list.
    for (const auto& [group, depth] : groups.flattened())
        walk << QString(depth, u'-') + group.name;
    // The orphan is not reached.
    EXPECT_EQ(walk, QStringList({"Reverbs", "-Plates", "-Halls", "--Small halls", "Delays"}));
}

TEST_F(FavoriteGroupsStoreTest, GroupNamesAreThoseOfTheHoldersAndTheirAncestorsOnly) {
    groups.setGroups(tree());
    // Halls alone holds "h1"; it brings in its ancestor Reverbs, but neither its sibling Plates
    // nor its child Small halls.
    EXPECT_EQ(groups.groupNames(plugin("h1")), keySet({"Reverbs", "Halls"}));
    EXPECT_EQ(groups.groupNames(plugin("shared")), keySet({"Reverbs", "Halls"}));
    EXPECT_EQ(groups.groupNames(plugin("s1")), keySet({"Reverbs", "Halls", "Small halls"}));
    EXPECT_TRUE(groups.groupNames(plugin("nowhere")).isEmpty());
}

TEST_F(FavoriteGroupsStoreTest, ALoopOfParentsInStoredDataEndsTheWalk) {
    groups.setGroups({
        {.id = reverbs, .name = "A", .parentID = plates, .keys = {"a"}},
        {.id = plates, .name = "B", .parentID = reverbs, .keys = {"b"}},
    });
    // Each group is the other's parent. From A the path climbs to B and would come back to A,
    // already met, so it stops there and reads B, A from the top.
    EXPECT_EQ(groups.subtreeIDs(reverbs), QSet<QUuid>({reverbs, plates}));
    EXPECT_EQ(groups.keysInSubtree(plates), keySet({"a", "b"}));
    EXPECT_EQ(namesOf(groups.path(reverbs)), QStringList({"B", "A"}));
}

TEST_F(FavoriteGroupsStoreTest, TheFlattenedTreeSkipsAGroupMetAgain) {
    // Two stored groups share one id; the second is a child of a child of the first.
    groups.setGroups({
        {.id = reverbs, .name = "A"},
        {.id = plates, .name = "B", .parentID = reverbs},
        {.id = reverbs, .name = "A again", .parentID = plates},
    });
    // The walk goes from A to B, then meets A's id again below B and passes over it, which leaves
    // two entries.
    const QList<FavoriteGroupsStore::FlatEntry> flat = groups.flattened();
    ASSERT_EQ(flat.size(), 2);
    EXPECT_EQ(flat[1].first.name, "B");
}

TEST_F(FavoriteGroupsStoreTest, AssigningNotifiesOnlyAChangeAndPersistsNothing) {
    watch();
    groups.setGroups(tree());
    // Equal to the list already held, so it stays silent.
    groups.setGroups(tree());
    EXPECT_EQ(groupsNotes, 1);
    QList<FavoriteGroup> reordered = tree();
    // A custom order alone makes the list different, so this assignment does notify.
    reordered[1].customOrder = QStringList{"p1"};
    groups.setGroups(reordered);
    EXPECT_EQ(groupsNotes, 2);
    EXPECT_EQ(writes(), 0);
}

TEST_F(FavoriteGroupsStoreTest, SavesCompactJsonThatTheNextLaunchReadsBack) {
    groups.setGroups(tree());
    // Saving one group's order writes the whole list, including the groups set above in memory
    // only.
    groups.setCustomOrder({"h1"}, halls);
    groups.setExpanded(true, reverbs);
    EXPECT_EQ(storedGroups(), groups.groups());
    EXPECT_EQ(reloaded()->expandedIDs(), QSet<QUuid>({reverbs}));

    const QByteArray data = storeDefaults.data(groupsKey);
    // Parsing the data and writing it again in compact form must give the same bytes: no white
    // space, and the keys in the sorted order QJsonObject uses.
    EXPECT_EQ(QJsonDocument::fromJson(data).toJson(QJsonDocument::Compact), data);
    const QJsonObject top = QJsonDocument::fromJson(data).array()[0].toObject();
    EXPECT_EQ(top.keys(), QStringList({"id", "keys", "name"})); // no parentID, no customOrder
    // Ids are stored without the braces that QUuid::toString() adds by default.
    EXPECT_EQ(top["id"].toString(), "00000000-0000-0000-0000-000000000001");
    EXPECT_EQ(storeDefaults.stringArray(FavoriteGroupsStore::expandedDefaultsKey),
              QStringList{"00000000-0000-0000-0000-000000000001"});
}

TEST_F(FavoriteGroupsStoreTest, DecodesTheStoredGroupsWholeOrNotAtAll) {
    // Valid by itself: a null counts as no value and the unknown key is ignored. Next to a faulty
    // group it is lost as well, so "one group without keys" loads 0 groups and not 1.
    const QByteArray good = R"({"id":"0f8fad5b-d9cb-469f-a165-70867728950e","name":"G","keys":["a"],)"
                            R"("parentID":null,"customOrder":null,"colour":"ignored"})";
    const QByteArray second = R"({"id":"00000000-0000-0000-0000-000000000002","name":"H","keys":[],)"
                              R"("parentID":"00000000-0000-0000-0000-000000000001","customOrder":["b"]})";
    // keptAside tells whether the first save must keep the old value under the second key and log
    // a line. A missing value has nothing to keep.
    const struct {
        const char* what;
        QVariant stored;
        int groups;
        bool keptAside;
    } cases[] = {
        {"lower-case ids, nulls and an unknown key", "[" + good + "," + second + "]", 2, false},
        {"a missing value", QVariant(), 0, false},
        {"one group without keys", "[" + good + R"(,{"id":"00000000-0000-0000-0000-000000000003","name":"X"}])", 0,
         true},
        {"a name that is a number", QByteArray(R"([{"id":"00000000-0000-0000-0000-000000000003","name":3,"keys":[]}])"),
         0, true},
        {"a parent id in braces",
         QByteArray(R"([{"id":"00000000-0000-0000-0000-000000000003","name":"X","keys":[],)"
                    R"("parentID":"{00000000-0000-0000-0000-000000000001}"}])"),
         0, true},
        {"a key that is not a text",
         QByteArray(R"([{"id":"00000000-0000-0000-0000-000000000003","name":"X","keys":[1]}])"), 0, true},
        {"an object", QByteArray("{}"), 0, true},
        {"broken JSON", QByteArray("[{"), 0, true},
        {"a string in place of data", QString("[]"), 0, true},
    };
    for (const auto& c : cases) {
        storeDefaults.set(groupsKey, c.stored);
        // The cases share the defaults and the journal, so a leftover would pass for this case's
        // result.
        storeDefaults.remove(asideKey);
        journalLines.clear();
        // Taken after the set-up, so that only what loading does is measured.
        const int before = storeDefaults.writes();
        const std::unique_ptr<FavoriteGroupsStore> store = reloaded();
        EXPECT_EQ(store->groups().size(), c.groups) << c.what;
        EXPECT_EQ(storeDefaults.writes(), before) << c.what; // loading writes nothing

        // The unreadable value is set aside by a save, not by loading, and creating a group causes
        // one.
        store->createGroup("New", std::nullopt);
        EXPECT_EQ(storeDefaults.object(asideKey), c.keptAside ? c.stored : QVariant()) << c.what;
        EXPECT_EQ(journalLines.size(), c.keptAside ? 1 : 0) << c.what;
    }
    // The table checked only how many groups load; this reads the second group's optional fields.
    storeDefaults.set(groupsKey, "[" + good + "," + second + "]");
    const FavoriteGroup read = reloaded()->groups()[1];
    EXPECT_EQ(read.parentID, reverbs);
    EXPECT_EQ(read.customOrder, QStringList{"b"});
}

TEST_F(FavoriteGroupsStoreTest, UnreadableGroupsAreKeptAsideOnceBeforeTheFirstSave) {
    const QByteArray unreadable = R"([{"id":"00000000-0000-0000-0000-000000000003","name":"X"}])";
    storeDefaults.set(groupsKey, unreadable);
    const std::unique_ptr<FavoriteGroupsStore> store = reloaded();
    // Loading alone leaves the unreadable bytes where they were.
    EXPECT_EQ(storeDefaults.data(groupsKey), unreadable);

    const std::optional<FavoriteGroup> created = store->createGroup("Reverb", std::nullopt);
    // Once the group is created, the old bytes sit under the second key and the groups key holds
    // the new group alone.
    EXPECT_EQ(storeDefaults.data(asideKey), unreadable);
    EXPECT_EQ(storedGroups(), QList<FavoriteGroup>{*created});
    ASSERT_EQ(journalLines.size(), 1);
    EXPECT_EQ(journalLines[0].first, LogLevel::warning);
    EXPECT_EQ(journalLines[0].second,
              QString::fromUtf8("Groupes de favoris illisibles : l'ancienne valeur est gardée sous « "
                                "favoriteGroups.illisible »."));

    // With the copy removed, another save by the same store must not make it again, since the
    // value it replaces is now its own readable list. Nor may it log a second warning.
    storeDefaults.remove(asideKey);
    store->createGroup("Delay", std::nullopt);
    EXPECT_FALSE(storeDefaults.contains(asideKey));
    EXPECT_EQ(journalLines.size(), 1);
}

TEST_F(FavoriteGroupsStoreTest, ExpandedIdsThatDoNotReadAreSkipped) {
    storeDefaults.set(FavoriteGroupsStore::expandedDefaultsKey,
                      QVariantList{"00000000-0000-0000-0000-00000000000a", "not an id", qlonglong(3),
                                   "{00000000-0000-0000-0000-000000000002}", "00000000-0000-0000-0000-000000000001"});
    // Bad entries are skipped one by one, whereas a bad group spoils its whole list. Of the five,
    // the text, the number and the id in braces go, and two remain.
    EXPECT_EQ(reloaded()->expandedIDs(),
              QSet<QUuid>({reverbs, QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-00000000000a"))}));
}

TEST_F(FavoriteGroupsStoreTest, CreatingComparesSiblingsByTheirAlphanumericKey) {
    groups.setGroups({{.id = reverbs, .name = "Reverb"}, {.id = delays, .name = "???"}});
    const struct {
        const char* name;
        std::optional<QUuid> parent;
        std::optional<QUuid> sibling; // the sibling returned; none: a group is created
    } cases[] = {
        {"r\u00e9verb", std::nullopt, reverbs}, {"RE-VERB", std::nullopt, reverbs},
        {"!!!", std::nullopt, delays},          {"Reverb", delays, std::nullopt},
        {"Reverb", missing, std::nullopt},      {"Plate", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // The cases run on one store and build on each other: the three creations take the list
        // from 2 groups to 5.
        const QList<FavoriteGroup> before = groups.groups();
        const int writesBefore = storeDefaults.writes();
        const std::optional<FavoriteGroup> result = groups.createGroup(QString::fromUtf8(c.name), c.parent);
        ASSERT_TRUE(result) << c.name;
        if (c.sibling) {
            EXPECT_EQ(*result, *groups.group(*c.sibling)) << c.name;
            EXPECT_EQ(groups.groups(), before) << c.name;
            EXPECT_EQ(storeDefaults.writes(), writesBefore) << c.name;
        } else {
            EXPECT_EQ(groups.groups().size(), before.size() + 1) << c.name;
            EXPECT_EQ(groups.groups().last(), *result) << c.name;
            EXPECT_EQ(result->parentID, c.parent) << c.name;
            EXPECT_EQ(storedGroups(), groups.groups()) << c.name;
        }
    }
    // The unknown parent is stored as given, and both parents are expanded.
    EXPECT_EQ(reloaded()->expandedIDs(), QSet<QUuid>({delays, missing}));
}

TEST_F(FavoriteGroupsStoreTest, CreatingTrimsTheNameAndRefusesABlankOne) {
    watch();
    const std::optional<FavoriteGroup> created = groups.createGroup("  Reverb \n", std::nullopt);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->name, "Reverb");
    EXPECT_EQ(created->parentID, std::nullopt);
    EXPECT_TRUE(created->keys.isEmpty());
    EXPECT_EQ(created->customOrder, std::nullopt);
    // A top-level group has no parent to expand, so its creation costs the single write counted
    // below. The blank name adds none.
    EXPECT_TRUE(groups.expandedIDs().isEmpty());
    EXPECT_EQ(groupsNotes, 1);

    EXPECT_FALSE(groups.createGroup(" \n\t ", std::nullopt));
    EXPECT_EQ(groups.groups().size(), 1);
    EXPECT_EQ(writes(), 1);
}

TEST_F(FavoriteGroupsStoreTest, RenamingTrimsAndSavesEvenWhenTheNameStaysTheSame) {
    groups.setGroups(tree());
    watch();
    groups.rename(plates, " Halls\n"); // a sibling's name is accepted
    EXPECT_EQ(groups.group(plates)->name, "Halls");
    EXPECT_EQ(storedGroups(), groups.groups());
    // The same name is saved again but changes nothing, hence two writes and one signal.
    groups.rename(plates, "Halls");
    EXPECT_EQ(writes(), 2);
    EXPECT_EQ(groupsNotes, 1);

    // A blank name and an unknown id are both ignored, without a write.
    groups.rename(plates, "  ");
    groups.rename(missing, "Other");
    EXPECT_EQ(groups.group(plates)->name, "Halls");
    EXPECT_EQ(writes(), 2);
}

TEST_F(FavoriteGroupsStoreTest, MovingRefusesLoopsAndNoOpsAndKeepsTheListOrder) {
    // Reverbs under Small halls would close a loop, since Small halls already sits below Reverbs
    // through Halls, and the whole branch would be cut off from the top level.
    const struct {
        const char* what;
        QUuid moved;
        std::optional<QUuid> parent;
        bool result;
    } refused[] = {
        {"into itself", halls, halls, false},
        {"into a descendant", reverbs, smallHalls, false},
        {"to its current parent", halls, reverbs, false},
        {"to the top level where it is", delays, std::nullopt, false},
        {"an unknown group", missing, delays, false},
    };
    groups.setGroups(tree());
    watch();
    for (const auto& c : refused)
        EXPECT_FALSE(groups.move(c.moved, c.parent)) << c.what;
    EXPECT_EQ(groups.groups(), tree());
    EXPECT_EQ(writes(), 0);

    // Only the parent id of Halls changes; Small halls follows because it still points at Halls.
    // The new parent is expanded as well, and that is saved too.
    ASSERT_TRUE(groups.move(halls, delays));
    EXPECT_EQ(groups.groups()[2].id, halls); // its place in the list stays
    EXPECT_EQ(groups.groups()[2].parentID, delays);
    EXPECT_EQ(groups.group(smallHalls)->parentID, halls);
    EXPECT_EQ(namesOf(groups.path(smallHalls)), QStringList({"Delays", "Halls", "Small halls"}));
    EXPECT_TRUE(groups.isExpanded(delays));
    EXPECT_EQ(storedGroups(), groups.groups());
    EXPECT_EQ(reloaded()->expandedIDs(), QSet<QUuid>({delays}));

    // There is no new parent to expand this time, and Delays stays expanded although it has lost
    // its only child.
    ASSERT_TRUE(groups.move(halls, std::nullopt));
    EXPECT_EQ(groups.group(halls)->parentID, std::nullopt);
    EXPECT_EQ(groups.expandedIDs(), QSet<QUuid>({delays}));
    EXPECT_EQ(storedGroups(), groups.groups());
}

TEST_F(FavoriteGroupsStoreTest, DeletingMovesTheChildrenUpOneLevel) {
    groups.setGroups(tree());
    // Expanded beforehand to show that the id stays in the expanded set once the group is gone.
    groups.setExpanded(true, halls);
    watch();
    // Small halls takes over the deleted group's parent. The key "h1" goes with Halls, while
    // "shared" survives because Reverbs holds it too.
    groups.deleteGroup(halls);
    EXPECT_FALSE(groups.group(halls));
    EXPECT_EQ(groups.group(smallHalls)->parentID, reverbs);
    EXPECT_EQ(namesOf(groups.children(reverbs)), QStringList({"Plates", "Small halls"}));
    EXPECT_EQ(groups.keysInSubtree(reverbs), keySet({"r1", "shared", "p1", "s1"}));
    EXPECT_TRUE(groups.isExpanded(halls));
    EXPECT_EQ(storedGroups(), groups.groups());

    // The children of a top-level group become top-level themselves and keep their places in the
    // list.
    groups.deleteGroup(reverbs);
    EXPECT_EQ(groups.group(plates)->parentID, std::nullopt);
    EXPECT_EQ(groups.group(smallHalls)->parentID, std::nullopt);
    EXPECT_EQ(namesOf(groups.groups()), QStringList({"Plates", "Small halls", "Delays", "Orphan"}));

    // An unknown id neither saves nor notifies, so both counts stay at two, one for each real
    // deletion.
    groups.deleteGroup(missing);
    EXPECT_EQ(writes(), 2);
    EXPECT_EQ(groupsNotes, 2);
}

TEST_F(FavoriteGroupsStoreTest, AddingFilesEachKeyOnceAndMakesEveryGivenKeyAFavourite) {
    groups.setGroups({{.id = reverbs, .name = "Reverbs", .keys = {"old"}}});
    watch();
    // "new" is given twice but filed once, and "old" is already there, so the keys become old,
    // new. The favourites start empty and take both in the order given.
    groups.add({"new", "old", "new"}, reverbs);
    EXPECT_EQ(groups.group(reverbs)->keys, QStringList({"old", "new"}));
    EXPECT_EQ(favorites.orderedKeys(), QStringList({"new", "old"})); // "old" was filed, not a favourite
    EXPECT_EQ(FavoritesStore(storeDefaults).orderedKeys(), QStringList({"new", "old"}));
    EXPECT_EQ(storedGroups(), groups.groups());

    // The first add saved the favourites as well as the groups, so the count goes on from here
    // rather than from a fixed number.
    const int saved = writes();
    // An empty list still saves once, but changes nothing and so sends no signal.
    groups.add({}, reverbs);
    EXPECT_EQ(writes(), saved + 1);
    EXPECT_EQ(groupsNotes, 1);

    // With an unknown group nothing happens at all: the key does not even become a favourite.
    groups.add({"elsewhere"}, missing);
    EXPECT_FALSE(favorites.keys().contains("elsewhere"));
    EXPECT_EQ(writes(), saved + 1);
}

TEST_F(FavoriteGroupsStoreTest, MembershipTakesAKeyOutOfTheOwnKeysOnly) {
    groups.setGroups({{.id = reverbs, .name = "Reverbs", .keys = {"a", "b", "a"}, .customOrder = QStringList{"a"}}});
    favorites.setFavorite(true, "a");
    watch();
    // Both copies of "a" leave the keys, so a, b, a becomes b. The custom order still names it and
    // it stays a favourite.
    groups.setMembership(false, plugin("a"), reverbs);
    EXPECT_EQ(groups.group(reverbs)->keys, QStringList{"b"});
    EXPECT_EQ(groups.group(reverbs)->customOrder, QStringList{"a"});
    EXPECT_TRUE(favorites.keys().contains("a"));
    EXPECT_EQ(storedGroups(), groups.groups());

    groups.setMembership(false, plugin("a"), reverbs); // not there: saves all the same
    EXPECT_EQ(writes(), 2);
    EXPECT_EQ(groupsNotes, 1);
    groups.setMembership(false, plugin("a"), missing);
    EXPECT_EQ(writes(), 2);

    // The first toggle files "c" and makes it a favourite; the second takes it out of the group
    // only.
    groups.toggleMembership(plugin("c"), reverbs);
    EXPECT_EQ(groups.group(reverbs)->keys, QStringList({"b", "c"}));
    EXPECT_TRUE(favorites.keys().contains("c"));
    groups.toggleMembership(plugin("c"), reverbs);
    EXPECT_EQ(groups.group(reverbs)->keys, QStringList{"b"});
    EXPECT_TRUE(favorites.keys().contains("c"));
}

TEST_F(FavoriteGroupsStoreTest, ACustomOrderIsStoredAsGivenAndAnEqualOneSavesNothing) {
    groups.setGroups({{.id = reverbs, .name = "Reverbs"}, {.id = delays, .name = "Delays"}});
    watch();
    // An empty order is not the same as no order, so this is a change and is saved. The equal
    // order and the unknown group that follow save nothing, which keeps the count at one.
    groups.setCustomOrder({}, reverbs);
    EXPECT_EQ(groups.group(reverbs)->customOrder, QStringList());
    EXPECT_EQ(storedGroups()[0].customOrder, QStringList());
    groups.setCustomOrder({}, reverbs);
    groups.setCustomOrder({"x"}, missing);
    EXPECT_EQ(writes(), 1);

    groups.setCustomOrder({"x", "y"}, delays);
    EXPECT_EQ(storedGroups()[1].customOrder, QStringList({"x", "y"}));
    EXPECT_EQ(writes(), 2);
    EXPECT_EQ(groupsNotes, 2);
}

TEST_F(FavoriteGroupsStoreTest, ExpandingWritesTheWholeSetEveryTimeAndNotifiesAChange) {
    watch();
    groups.setExpanded(true, missing); // need not name a group
    // Of these three calls only the first changes the set: this one repeats it and the next folds
    // an id that was not there. Each still writes, hence three writes and one signal.
    groups.setExpanded(true, missing);
    groups.setExpanded(false, reverbs);
    EXPECT_EQ(writes(), 3);
    EXPECT_EQ(expandedNotes, 1);
    // The expanded ids have a key of their own, and saving them leaves the groups unwritten.
    EXPECT_FALSE(storeDefaults.contains(groupsKey));
    // Folding the last id is the second real change, and the empty set is saved like any other.
    groups.setExpanded(false, missing);
    EXPECT_TRUE(reloaded()->expandedIDs().isEmpty());
    EXPECT_EQ(expandedNotes, 2);
}

} // namespace
