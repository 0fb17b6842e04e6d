/*
 * Checks how stored keys become a display order of plugin families: sorting families, listing a
 * scope's keys, moving one family and switching the sort mode. The fixture supplies a favourites
 * store and a groups store; tests fill them, call FavoritesOrder and compare family ids or key
 * lists. The scope argument decides whose order is read or written, either the favourites list or
 * one group together with its sub-groups. Custom ranking is reached only after the mode in the
 * favourites store is switched, so the tests of it do that first, while keys() and move() are
 * called here without it.
 */
#include "OrvaneCore/favorites/FavoritesOrder.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/model/Orvane.h"
#include "platform/text/LocalizedCollator.h"
#include "tests/support/core/FakeDAWDriver.h"
#include "tests/support/core/LibraryStores.h"

#include <QRandomGenerator>
#include <algorithm>
#include <limits>

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// One short key serves as both id and override, so expected lists can name a plugin by that key
// alone.
AudioPlugin member(const QString& name, const QString& key) {
    return AudioPlugin{.id = key, .name = name, .manufacturer = "Acme", .keyOverride = key};
}

// One family per name list; members of a list share the first one's family.
PluginFamily family(const QString& shownName, const QStringList& keys) {
    PluginFamily made{.id = shownName, .baseName = shownName};
    // A lone variant carries the bare family name; with several, each name gets its key appended,
    // so family("A", {"a1", "a2"}) holds "A a1" and "A a2".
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

// Fixed ids keep failures reproducible. The last one stands for an unrelated group in some tests
// and, where no groups are set, for a group that does not exist.
const QUuid top = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-0000000000b1}"));
const QUuid child = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-0000000000b2}"));
const QUuid grandchild = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-0000000000b3}"));
const QUuid other = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-0000000000b4}"));

class FavoritesOrderTest : public ::testing::Test, protected orvane::testing::LibraryStores {
protected:
    // Marks in list order. A new favourite goes to the end of the stored order and a repeated key
    // changes nothing, so the list given here is the custom order, less its repeats.
    void favour(const QStringList& keys) {
        for (const QString& key : keys)
            favorites.setFavorite(true, key);
    }
};

// No mode is set, so this relies on alphabetical being the default. The expected order shows that
// case is ignored ("comp" before "EQ") and that digits compare as numbers (9 before 10).
TEST_F(FavoritesOrderTest, AlphabeticalSortsByShownNameAndKeepsEqualNamesInOrder) {
    PluginFamily firstEQ = family("EQ 9", {"a"});
    PluginFamily secondEQ = family("EQ 9", {"b"});
    // The helper uses the name as id, so the two equal names need distinct ids for the test to see
    // whether their input order survived.
    firstEQ.id = "first";
    secondEQ.id = "second";
    const QList<PluginFamily> sorted =
        FavoritesOrder::sorted({family("EQ 10", {"c"}), firstEQ, family("comp", {"d"}), secondEQ},
                               FavoriteOrderScope::favorites(), favorites, groups);
    EXPECT_EQ(idsOf(sorted), QStringList({"comp", "first", "second", "EQ 10"}));
}

TEST_F(FavoritesOrderTest, CustomRanksAFamilyByItsEarliestMemberAndPutsUnlistedOnesLastByName) {
    // The filler keys k0 to k6 belong to no family, except k3 and k5, and only space out the
    // ranks. Two holds b7 and b2 at positions 7 and 2 and ranks 2; Third ranks 3; Three ranks 4
    // through a4, its unlisted x and y being ignored; Five ranks 5.
    favour({"k0", "k1", "b2", "k3", "a4", "k5", "k6", "b7"});
    favorites.setSortMode(FavoriteSortMode::custom);
    const QList<PluginFamily> sorted =
        FavoritesOrder::sorted({family("Zeta", {"z"}), family("Three", {"x", "a4", "y"}), family("Five", {"k5"}),
                                family("Alpha", {"q"}), family("Two", {"b7", "b2"}), family("Third", {"k3"})},
                               FavoriteOrderScope::favorites(), favorites, groups);
    EXPECT_EQ(idsOf(sorted), QStringList({"Two", "Third", "Three", "Five", "Alpha", "Zeta"}));
}

TEST_F(FavoritesOrderTest, AGroupOrdersItsCustomOrderThenItsOwnKeysThenItsSubGroupsDepthFirst) {
    // The grandchild is stored ahead of its parent, so a walk that trusted the list order instead
    // of parentID would give a different result. For the top group, x is dropped, a and g come
    // from the custom order, b from its own keys, then c and h from below; the repeated a and g
    // are not listed again.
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
    // An id that matches no group gives an empty list rather than an error.
    EXPECT_TRUE(FavoritesOrder::keys(FavoriteOrderScope::group(QUuid::createUuid()), favorites, groups).isEmpty());

    favour({"c", "b"});
    EXPECT_EQ(FavoritesOrder::keys(FavoriteOrderScope::favorites(), favorites, groups), QStringList({"c", "b"}));
}

TEST_F(FavoritesOrderTest, AMissingGroupRanksEveryFamilyAsUnlisted) {
    favour({"b", "a"});
    favorites.setSortMode(FavoriteSortMode::custom);
    const QList<PluginFamily> given = {family("Beta", {"b"}), family("Alpha", {"a"})};
    // No groups were set, so this scope has no keys and both families tie as unlisted, which
    // leaves the name to decide. The same input ranked by the favourites gives b before a, proving
    // that custom mode was in effect.
    EXPECT_EQ(idsOf(FavoritesOrder::sorted(given, FavoriteOrderScope::group(other), favorites, groups)),
              QStringList({"Alpha", "Beta"}));
    EXPECT_EQ(idsOf(FavoritesOrder::sorted(given, FavoriteOrderScope::favorites(), favorites, groups)),
              QStringList({"Beta", "Alpha"}));
}

// Compares the sort with a slow reference that works out both ranks again at each comparison. The
// fixed seed makes a failure repeatable.
TEST_F(FavoritesOrderTest, CustomSortingEqualsTheRuleAppliedAtEachComparison) {
    // Many equal names and keys shared between families, so that ties and stability matter.
    QRandomGenerator random(7);
    const QStringList names = {"Eq", "eq", "Comp", "Verb 2", "Verb 10", "Éq"};
    QList<PluginFamily> given;
    for (int i = 0; i < 120; ++i) {
        QStringList keys;
        for (int k = 0, count = 1 + random.bounded(3); k < count; ++k)
            keys << QString::number(random.bounded(150));
        PluginFamily made = family(names[random.bounded(names.size())], keys);
        // Names repeat among the 120 families, so the index replaces the id; otherwise two swapped
        // families of equal name would look the same in the comparison.
        made.id = QString::number(i);
        given << made;
    }
    // Draws can repeat, so the stored order may hold fewer than 100 keys, and part of the 150
    // possible keys stays unlisted.
    QStringList order;
    for (int i = 0; i < 100; ++i)
        order << QString::number(random.bounded(150));
    favour(order);
    favorites.setSortMode(FavoriteSortMode::custom);

    const QStringList ordered = favorites.orderedKeys();
    const auto rank = [&](const PluginFamily& f) {
        // The largest value stands for "no listed key", which puts such a family after the ranked
        // ones without a special case in the comparison.
        qint64 best = std::numeric_limits<qint64>::max();
        for (const AudioPlugin& member : f.variants) {
            const qsizetype at = ordered.indexOf(member.componentKey());
            if (at >= 0)
                best = std::min<qint64>(best, at);
        }
        return best;
    };
    QList<PluginFamily> expected = given;
    // Stability is part of the rule: families with equal rank and equal name must keep their input
    // order.
    std::stable_sort(expected.begin(), expected.end(), [&](const PluginFamily& a, const PluginFamily& b) {
        if (rank(a) != rank(b))
            return rank(a) < rank(b);
        return platform::LocalizedCollator::current().lessThan(a.displayName(), b.displayName());
    });
    EXPECT_EQ(idsOf(FavoritesOrder::sorted(given, FavoriteOrderScope::favorites(), favorites, groups)),
              idsOf(expected));
}

// Moving

TEST_F(FavoritesOrderTest, MovingPutsTheFamilysKeysAsOneBlockBesideTheNextFamily) {
    const PluginFamily a = family("A", {"a1", "a2"});
    const PluginFamily b = family("B", {"b1", "b2"});
    const PluginFamily c = family("C", {"c1"});
    const QList<PluginFamily> shown = {a, b, c};
    // The families' keys are interleaved on purpose, with first positions A 0, B 1 and C 3. Moving
    // up puts the block before the target's earliest key: C up one leaves a1, b1, a2, b2 and
    // inserts c1 before b1. Moving down puts it after the target's last key: A down one leaves b1,
    // c1, b2 and appends a1, a2 after b2. The moved keys thereby become adjacent, while other
    // families' keys keep their relative order.
    const QStringList start = {"a1", "b1", "a2", "c1", "b2"};
    const struct {
        const char* what;
        PluginFamily moved;
        int offset;
        QStringList order;
    } cases[] = {
        {"the first up", a, -1, start},
        {"the last down", c, +1, start},
        {"by nothing", b, 0, start},
        {"two places past the end", b, +2, start},
        {"a down", a, +1, {"b1", "c1", "b2", "a1", "a2"}},
        {"b down", b, +1, {"a1", "a2", "c1", "b1", "b2"}},
        {"c up", c, -1, {"a1", "c1", "b1", "a2", "b2"}},
        {"c up two", c, -2, {"c1", "a1", "b1", "a2", "b2"}},
        {"a family not shown", family("D", {"a1"}), -1, start},
    };
    // setOrder only rearranges keys that are already favourites, so they must be marked before the
    // loop can reset the order for each case.
    favour(start);
    // Within the loop, c is the case and hides family C above. The family D case shares key a1
    // with A but is absent from the shown list, so a common key is not enough to move anything.
    for (const auto& c : cases) {
        favorites.setOrder(start);
        FavoritesOrder::move(c.moved, c.offset, shown, FavoriteOrderScope::favorites(), favorites, groups);
        EXPECT_EQ(favorites.orderedKeys(), c.order) << c.what;
    }
}

TEST_F(FavoritesOrderTest, MovingInAGroupWritesAnOrderThatHoldsItsSubGroupsKeys) {
    groups.setGroups({{.id = top, .name = "Top", .keys = {"a", "b"}},
                      {.id = child, .name = "Child", .parentID = top, .keys = {"c"}}});
    // The top group's keys start as a, b, c, the last coming from the child. Moving C up one gives
    // a, c, b, written to the group in scope only; the child's order stays unset and the
    // favourites stay empty.
    FavoritesOrder::move(family("C", {"c"}), -1, {family("A", {"a"}), family("B", {"b"}), family("C", {"c"})},
                         FavoriteOrderScope::group(top), favorites, groups);
    EXPECT_EQ(groups.group(top)->customOrder, QStringList({"a", "c", "b"}));
    EXPECT_EQ(groups.group(child)->customOrder, std::nullopt);
    EXPECT_TRUE(favorites.orderedKeys().isEmpty());
}

// Switching the mode

class FavoritesOrderModeTest : public FavoritesOrderTest {
protected:
    // Members are built in this order and destroyed in reverse, so the driver and configuration
    // exist before the library and outlive it.
    std::shared_ptr<orvane::testing::FakeDAWDriver> driver = std::make_shared<orvane::testing::FakeDAWDriver>();
    Orvane::ConfigurationScope configuration{"LogicOrvane", driver};
    PluginLibrary library{collaborators()};
};

TEST_F(FavoritesOrderModeTest, TheFirstSwitchToCustomSeedsEveryOrderAlphabeticallyOnce) {
    library.setScannedPlugins({member("Zeta", "z"), member("Alpha", "a"), member("Mid", "m")});
    favour({"gone", "z", "a", "lost"});
    groups.setGroups({{.id = top, .name = "Top", .keys = {"z", "a"}},
                      {.id = child, .name = "Child", .parentID = top, .keys = {"m"}},
                      {.id = other, .name = "Other", .keys = {"z", "a"}, .customOrder = QStringList{"z"}}});

    // Seeding sorts known plugins by name (Alpha, Mid, Zeta) and appends keys without a plugin in
    // their previous order, hence a, z, gone, lost. The top group's seed includes m from its
    // child, and the group that already has a custom order keeps it.
    FavoritesOrder::setSortMode(FavoriteSortMode::custom, library.plugins(), favorites, groups);
    EXPECT_EQ(favorites.sortMode(), FavoriteSortMode::custom);
    EXPECT_EQ(favorites.orderedKeys(), QStringList({"a", "z", "gone", "lost"}));
    EXPECT_EQ(groups.group(top)->customOrder, QStringList({"a", "m", "z"}));
    EXPECT_EQ(groups.group(child)->customOrder, QStringList({"m"}));
    EXPECT_EQ(groups.group(other)->customOrder, QStringList{"z"});
    EXPECT_TRUE(storeDefaults.boolValue(FavoritesStore::customOrderInitializedDefaultsKey));

    // With the seeded flag set, going to alphabetical and back must not overwrite an order the
    // user has arranged since.
    favorites.setOrder({"z", "a"});
    FavoritesOrder::setSortMode(FavoriteSortMode::alphabetical, library.plugins(), favorites, groups);
    FavoritesOrder::setSortMode(FavoriteSortMode::custom, library.plugins(), favorites, groups);
    EXPECT_EQ(favorites.orderedKeys(), QStringList({"z", "a", "gone", "lost"}));
}

TEST_F(FavoritesOrderModeTest, SwitchingToCustomWhileCustomStillSeedsWhenNotYetSeeded) {
    library.setScannedPlugins({member("Zeta", "z"), member("Alpha", "a")});
    favour({"z", "a"});
    // Setting the mode on the store directly does not seed; seeding belongs to
    // FavoritesOrder::setSortMode and depends on the flag, not on the mode having changed.
    favorites.setSortMode(FavoriteSortMode::custom);
    FavoritesOrder::setSortMode(FavoriteSortMode::custom, library.plugins(), favorites, groups);
    EXPECT_EQ(favorites.orderedKeys(), QStringList({"a", "z"}));

    // Alphabetical never seeds.
    storeDefaults.remove(FavoritesStore::customOrderInitializedDefaultsKey);
    favorites.setOrder({"z"});
    FavoritesOrder::setSortMode(FavoriteSortMode::alphabetical, library.plugins(), favorites, groups);
    EXPECT_EQ(favorites.orderedKeys(), QStringList({"z", "a"}));
}

// Families go by name and so do variants inside one, so v1, "Verb (m)", precedes v2, "Verb (s)",
// despite the input order. Only the given keys come back: amp is left out here, and v1 in the
// second call.
TEST(FavoritesOrderSeedTest, TheSeededOrderWalksEachFamilysVariantsThenTheUnlistedKeys) {
    const QList<AudioPlugin> plugins = {member("Verb (s)", "v2"), member("Echo", "e"), member("Verb (m)", "v1"),
                                        member("Amp", "amp")};
    EXPECT_EQ(FavoritesOrder::seededOrder({"x", "v2", "e", "v1", "y"}, plugins),
              QStringList({"e", "v1", "v2", "x", "y"}));
    EXPECT_EQ(FavoritesOrder::seededOrder({"v2", "x"}, plugins), QStringList({"v2", "x"}));
}

} // namespace
