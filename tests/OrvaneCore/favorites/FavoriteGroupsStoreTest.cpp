#include "OrvaneCore/favorites/FavoriteGroupsStore.h"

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

QSet<QString> keySet(const QStringList& keys) {
    return QSet<QString>(keys.cbegin(), keys.cend());
}

QStringList namesOf(const QList<FavoriteGroup>& groups) {
    QStringList names;
    for (const FavoriteGroup& group : groups)
        names << group.name;
    return names;
}

// Reverbs > (Plates, Halls > Small halls); Delays alone; an orphan whose parent is gone.
QList<FavoriteGroup> tree() {
    return {
        {.id = reverbs, .name = "Reverbs", .keys = {"r1", "shared"}},
        {.id = plates, .name = "Plates", .parentID = reverbs, .keys = {"p1"}},
        {.id = halls, .name = "Halls", .parentID = reverbs, .keys = {"h1", "shared"}},
        {.id = smallHalls, .name = "Small halls", .parentID = halls, .keys = {"s1"}},
        {.id = delays, .name = "Delays", .keys = {"d1"}},
        {.id = orphan, .name = "Orphan", .parentID = missing, .keys = {"o1"}},
    };
}

TEST(FavoriteGroupsStoreTest, FindsAGroupByIdAndItsSubtreeKeys) {
    FavoriteGroupsStore store;
    store.setGroups(tree());

    ASSERT_TRUE(store.group(halls));
    EXPECT_EQ(store.group(halls)->name, "Halls");
    EXPECT_FALSE(store.group(missing));

    EXPECT_EQ(store.subtreeIDs(reverbs), QSet<QUuid>({reverbs, plates, halls, smallHalls}));
    EXPECT_EQ(store.keysInSubtree(reverbs), keySet({"r1", "shared", "p1", "h1", "s1"}));
    EXPECT_EQ(store.keysInSubtree(halls), keySet({"h1", "shared", "s1"}));
    EXPECT_EQ(store.keysInSubtree(delays), keySet({"d1"}));
    // An id that names no group has no keys, even when orphans still point at it.
    EXPECT_TRUE(store.keysInSubtree(missing).isEmpty());
}

TEST(FavoriteGroupsStoreTest, PathsAndTheFlattenedTreeRunFromTheTopLevel) {
    FavoriteGroupsStore store;
    store.setGroups(tree());
    EXPECT_EQ(namesOf(store.path(smallHalls)), QStringList({"Reverbs", "Halls", "Small halls"}));
    EXPECT_EQ(namesOf(store.path(orphan)), QStringList{"Orphan"});
    EXPECT_TRUE(store.path(missing).isEmpty());

    QList<FavoriteGroupsStore::FlatEntry> flat;
    store.appendFlattened(std::nullopt, 0, flat);
    QStringList walk;
    for (const auto& [group, depth] : flat)
        walk << QString(depth, u'-') + group.name;
    // The orphan is not reached.
    EXPECT_EQ(walk, QStringList({"Reverbs", "-Plates", "-Halls", "--Small halls", "Delays"}));
}

TEST(FavoriteGroupsStoreTest, ALoopOfParentsInStoredDataEndsTheWalk) {
    FavoriteGroupsStore store;
    store.setGroups({
        {.id = reverbs, .name = "A", .parentID = plates, .keys = {"a"}},
        {.id = plates, .name = "B", .parentID = reverbs, .keys = {"b"}},
    });
    EXPECT_EQ(store.subtreeIDs(reverbs), QSet<QUuid>({reverbs, plates}));
    EXPECT_EQ(store.keysInSubtree(plates), keySet({"a", "b"}));
    EXPECT_EQ(namesOf(store.path(reverbs)), QStringList({"B", "A"}));
}

TEST(FavoriteGroupsStoreTest, TheFlattenedTreeSkipsAGroupMetAgain) {
    // Two stored groups share one id; the second is a child of a child of the first.
    FavoriteGroupsStore store;
    store.setGroups({
        {.id = reverbs, .name = "A"},
        {.id = plates, .name = "B", .parentID = reverbs},
        {.id = reverbs, .name = "A again", .parentID = plates},
    });
    QList<FavoriteGroupsStore::FlatEntry> flat;
    store.appendFlattened(std::nullopt, 0, flat);
    ASSERT_EQ(flat.size(), 2);
    EXPECT_EQ(flat[1].first.name, "B");
}

TEST(FavoriteGroupsStoreTest, AssigningNotifiesOnlyAChange) {
    FavoriteGroupsStore store;
    int notifications = 0;
    QObject::connect(&store, &FavoriteGroupsStore::groupsChanged, [&] { ++notifications; });
    store.setGroups(tree());
    store.setGroups(tree());
    EXPECT_EQ(notifications, 1);
    QList<FavoriteGroup> reordered = tree();
    reordered[1].customOrder = QStringList{"p1"};
    store.setGroups(reordered);
    EXPECT_EQ(notifications, 2);
}

} // namespace
