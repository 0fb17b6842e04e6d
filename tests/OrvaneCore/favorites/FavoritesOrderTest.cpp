#include "OrvaneCore/favorites/FavoritesOrder.h"
#include "tests/support/core/LibraryStores.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

AudioPlugin member(const QString& name, const QString& key) {
    return AudioPlugin{.id = key, .name = name, .manufacturer = "Acme", .keyOverride = key};
}

// One family per name list; members of a list share the first one's family.
PluginFamily family(const QString& shownName, const QStringList& keys) {
    PluginFamily made{.id = shownName, .baseName = shownName};
    for (const QString& key : keys)
        made.variants << member(keys.size() == 1 ? shownName : shownName + " " + key, key);
    return made;
}

QStringList idsOf(const QList<PluginFamily>& families) {
    QStringList ids;
    for (const PluginFamily& f : families)
        ids << f.id;
    return ids;
}

const QUuid top = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-0000000000b1}"));
const QUuid child = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-0000000000b2}"));
const QUuid grandchild = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-0000000000b3}"));
const QUuid other = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-0000000000b4}"));

class FavoritesOrderTest : public ::testing::Test, protected orvane::testing::LibraryStores {
protected:
    void favour(const QStringList& keys) {
        for (const QString& key : keys)
            favorites.setFavorite(true, key);
    }
};

TEST_F(FavoritesOrderTest, AlphabeticalSortsByShownNameAndKeepsEqualNamesInOrder) {
    PluginFamily firstEQ = family("EQ 9", {"a"});
    PluginFamily secondEQ = family("EQ 9", {"b"});
    firstEQ.id = "first";
    secondEQ.id = "second";
    const QList<PluginFamily> sorted =
        FavoritesOrder::sorted({family("EQ 10", {"c"}), firstEQ, family("comp", {"d"}), secondEQ},
                               FavoriteOrderScope::favorites(), favorites, groups);
    EXPECT_EQ(idsOf(sorted), QStringList({"comp", "first", "second", "EQ 10"}));
}

TEST_F(FavoritesOrderTest, CustomRanksAFamilyByItsEarliestMemberAndPutsUnlistedOnesLastByName) {
    favour({"k0", "k1", "b2", "k3", "a4", "k5", "k6", "b7"});
    favorites.setSortMode(FavoriteSortMode::custom);
    const QList<PluginFamily> sorted =
        FavoritesOrder::sorted({family("Zeta", {"z"}), family("Three", {"x", "a4", "y"}), family("Five", {"k5"}),
                                family("Alpha", {"q"}), family("Two", {"b7", "b2"}), family("Third", {"k3"})},
                               FavoriteOrderScope::favorites(), favorites, groups);
    EXPECT_EQ(idsOf(sorted), QStringList({"Two", "Third", "Three", "Five", "Alpha", "Zeta"}));
}

TEST_F(FavoritesOrderTest, AGroupOrdersItsCustomOrderThenItsOwnKeysThenItsSubGroupsDepthFirst) {
    groups.setGroups({
        {.id = top, .name = "Top", .keys = {"a", "b"}, .customOrder = QStringList{"x", "a", "g"}},
        {.id = other, .name = "Other", .keys = {"o"}},
        {.id = grandchild, .name = "Grandchild", .parentID = child, .keys = {"g", "h"}},
        {.id = child, .name = "Child", .parentID = top, .keys = {"c", "a"}},
    });
    // x left the group since its order was written; o lies outside the subtree.
    EXPECT_EQ(FavoritesOrder::keys(FavoriteOrderScope::group(top), favorites, groups),
              QStringList({"a", "g", "b", "c", "h"}));
    EXPECT_EQ(FavoritesOrder::keys(FavoriteOrderScope::group(child), favorites, groups),
              QStringList({"c", "a", "g", "h"}));
    EXPECT_TRUE(FavoritesOrder::keys(FavoriteOrderScope::group(QUuid::createUuid()), favorites, groups).isEmpty());

    favour({"c", "b"});
    EXPECT_EQ(FavoritesOrder::keys(FavoriteOrderScope::favorites(), favorites, groups), QStringList({"c", "b"}));
}

TEST_F(FavoritesOrderTest, AMissingGroupRanksEveryFamilyAsUnlisted) {
    favour({"b", "a"});
    favorites.setSortMode(FavoriteSortMode::custom);
    const QList<PluginFamily> given = {family("Beta", {"b"}), family("Alpha", {"a"})};
    EXPECT_EQ(idsOf(FavoritesOrder::sorted(given, FavoriteOrderScope::group(other), favorites, groups)),
              QStringList({"Alpha", "Beta"}));
    EXPECT_EQ(idsOf(FavoritesOrder::sorted(given, FavoriteOrderScope::favorites(), favorites, groups)),
              QStringList({"Beta", "Alpha"}));
}

} // namespace
