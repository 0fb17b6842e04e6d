/*
 * Checks the plain value types behind the plugin rack: the brushed texture's lines, the row's
 * responsive measurements, the text and badges of a module, and the keyboard selection with its
 * scrolling. Texture, layout and selection are tested on values alone, while module content needs
 * a fixture because it is computed from the hidden-plugin and favorite-group stores. Those tests
 * first change the stores, then build a fresh content from a family and read its results. Most
 * expectations are exact numbers or French strings, so a changed constant or wording shows up
 * here.
 */
#include "OrvaneCore/layouts/BrushedTexture.h"
#include "OrvaneCore/layouts/RackModuleContent.h"
#include "OrvaneCore/layouts/RackModuleLayout.h"
#include "OrvaneCore/layouts/RackSelection.h"

#include "OrvaneCore/favorites/FavoriteGroupsStore.h"
#include "tests/support/core/LibraryStores.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::testing;

namespace {

using A = RackModuleLayout::Arrangement;

// The result depends on the height alone. A height of 5 has room for lines at 0, 2 and 4, and a
// zero or negative height gives an empty list rather than an error.
TEST(BrushedTextureTest, OneLineEveryTwoPointsInTheRepeatingOpacities) {
    using L = BrushedTexture::Line;
    EXPECT_EQ(BrushedTexture::lines(5), QList<L>({{0, 0.035}, {2, 0}, {4, 0.02}}));
    EXPECT_TRUE(BrushedTexture::lines(0).isEmpty());
    EXPECT_TRUE(BrushedTexture::lines(-3).isEmpty());
    // Thirty points give 30 / 2 = 15 lines, at 0 to 28. Index 6 is back at the opacity of index 0,
    // but index 9 has 0.05, so the pattern cannot repeat every three lines. The size is asserted
    // first because the indexing below depends on it.
    const QList<L> tall = BrushedTexture::lines(30);
    ASSERT_EQ(tall.size(), 15);
    EXPECT_EQ(tall[6], (L{12, 0.035}));
    EXPECT_EQ(tall[9], (L{18, 0.05}));
}

TEST(RackModuleLayoutTest, ThumbnailAndActionLimitFollowTheWidth) {
    struct Case {
        qreal width;
        bool touch;
        qreal thumbnail, thumbnailHeight, limit;
    };
    // Every expected limit is the width, raised to 600 if smaller, minus the thumbnail and 294 for
    // the rest of the row: 707 - 128 - 294 = 285. At 708 the thumbnail grows, so the limit drops
    // to 708 - 160 - 294 = 254, or to 222 with the touch thumbnail of 192. Below 708 touch makes
    // no difference. The thumbnails keep a ratio of 8 to 5.
    for (const Case& c : {Case{600, false, 128, 80, 178},
                          {707, false, 128, 80, 285},
                          {708, false, 160, 100, 254},
                          {600, true, 128, 80, 178},
                          {707, true, 128, 80, 285},
                          {708, true, 192, 120, 222},
                          {1200, true, 192, 120, 714},
                          {300, false, 128, 80, 178}}) { // never narrower than 600
        const RackModuleLayout layout = RackModuleLayout::of(c.width, c.touch);
        EXPECT_EQ(layout.thumbnailWidth, c.thumbnail) << c.width;
        EXPECT_EQ(layout.thumbnailHeight, c.thumbnailHeight) << c.width;
        EXPECT_EQ(layout.actionLimit, c.limit) << c.width;
    }
    EXPECT_EQ(RackModuleLayout::height(false), 124);
    EXPECT_EQ(RackModuleLayout::height(true), 150);
}

TEST(RackModuleLayoutTest, AsTheRowNarrowsInsertLosesItsLabelFirstAndTheGroupMenuGoesLast) {
    // Round, distinct widths make each sum recognisable: replacing the labelled insert by the
    // symbol saves 56, combining the pickers saves 40, and dropping the group menu saves 30 plus
    // one gap.
    const RackModuleLayout::Controls controls{.favorite = 30,
                                              .groupMenu = 30,
                                              .labelledInsert = 90,
                                              .symbolInsert = 34,
                                              .separatePickers = 120,
                                              .combinedPicker = 80};
    const RackModuleLayout wide = RackModuleLayout::of(1000, false);
    // The last term is the spacing, 10 between neighbours: four controls have three gaps, so the
    // total is 300. Without the group menu three controls have two gaps, and the total is 164.
    EXPECT_EQ(wide.naturalWidth(A::labelledInsert, controls), 30 + 30 + 90 + 120 + 30);
    EXPECT_EQ(wide.naturalWidth(A::withoutGroupMenu, controls), 30 + 34 + 80 + 20);
    struct Case {
        qreal limit;
        A arrangement;
    };
    // Each arrangement holds down to exactly its natural width, so the limits come in pairs around
    // 300, 244 (30 + 30 + 34 + 120 + 30) and 204 (30 + 30 + 34 + 80 + 30). The last arrangement is
    // also the fallback: it is returned at 0 although it needs 164.
    for (const Case& c : {Case{400, A::labelledInsert},
                          {300, A::labelledInsert},
                          {299, A::symbolInsert},
                          {244, A::symbolInsert},
                          {243, A::combinedPicker},
                          {204, A::combinedPicker},
                          {203, A::withoutGroupMenu},
                          {0, A::withoutGroupMenu}}) {
        RackModuleLayout layout = wide;
        layout.actionLimit = c.limit;
        EXPECT_EQ(layout.arrangement(controls), c.arrangement) << c.limit;
    }
    // Without a combined picker, the last two arrangements keep the separate pickers.
    RackModuleLayout::Controls single = controls;
    // A width of 0 means there is no combined picker, not a picker that takes no room: the
    // separate 120 is counted instead, so both sums are 244.
    single.combinedPicker = 0;
    EXPECT_EQ(wide.naturalWidth(A::combinedPicker, single), wide.naturalWidth(A::symbolInsert, single));
}

// Each test gets a new fixture, so the groups and hidden plugins start empty and nothing leaks
// from one test to the next.
class RackModuleContentTest : public ::testing::Test {
protected:
    // The key serves as both the id and the key override, so two separately built values with the
    // same key count as the same plugin in the stores. The bundle path is derived from the name,
    // which is what the tooltip test relies on for its last line.
    static AudioPlugin plug(const QString& name, const QString& key, QStringList tags = {}) {
        return AudioPlugin{.id = key,
                           .name = name,
                           .manufacturer = "Acme",
                           .detectedType = PluginType::effect,
                           .bundleURL =
                               QUrl::fromLocalFile("/Library/Audio/Plug-Ins/Components/" + name + ".component"),
                           .tags = tags,
                           .keyOverride = key};
    }
    // Wraps the variants in a family whose base name is "Comp" and rebuilds the group index on
    // every call. A content therefore reflects the groups as they stand when it is made, so change
    // the stores before calling this.
    RackModuleContent content(const QList<AudioPlugin>& variants) {
        PluginFamily family{.id = "f", .baseName = "Comp", .variants = variants};
        return RackModuleContent::make(family, stores.hidden, stores.groups,
                                       RackModuleContent::groupIndex(stores.groups));
    }
    LibraryStores stores;
};

TEST_F(RackModuleContentTest, GroupBadgesArePathsInFinderOrder) {
    // "Bus" is nested in "Mix" so that its badge has to show the whole path. "Autre" holds only a
    // key outside the family and must not appear.
    const FavoriteGroup mix = *stores.groups.createGroup("Mix", std::nullopt);
    const FavoriteGroup bus = *stores.groups.createGroup("Bus", mix.id);
    const FavoriteGroup other = *stores.groups.createGroup("Autre", std::nullopt);
    stores.groups.add({"k2"}, bus.id);
    stores.groups.add({"k1"}, mix.id);
    stores.groups.add({"zzz"}, other.id);
    // The two variants contribute one group each, and the parent's path comes before its child's.
    // A plugin in no group gives an empty list.
    EXPECT_EQ(content({plug("Comp Mono", "k1"), plug("Comp Stereo", "k2")}).groupPaths,
              QStringList({"Mix", "Mix › Bus"}));
    EXPECT_TRUE(content({plug("Solo", "k9")}).groupPaths.isEmpty());
}

// One key in several groups, and both variants of a family in one group, give each group once.
TEST_F(RackModuleContentTest, AGroupHoldingSeveralKeysOrAKeyInSeveralGroupsShowsOnce) {
    const FavoriteGroup mix = *stores.groups.createGroup("Mix", std::nullopt);
    const FavoriteGroup master = *stores.groups.createGroup("Master", std::nullopt);
    const FavoriteGroup other = *stores.groups.createGroup("Autre", std::nullopt);
    // "Mix" is reached through both k1 and k2, so simple collection would list it twice. The
    // groups are created as Mix, Master, Autre, while the badges come out alphabetically, which
    // shows that creation order is not used.
    stores.groups.add({"k1", "k2"}, mix.id);
    stores.groups.add({"k1"}, master.id);
    stores.groups.add({"k1"}, other.id);
    stores.groups.add({"x"}, other.id);
    EXPECT_EQ(content({plug("Comp Mono", "k1"), plug("Comp Stereo", "k2")}).groupPaths,
              QStringList({"Autre", "Master", "Mix"}));
    // The same stores give a different answer for each family: k2 alone is only in "Mix", and k3
    // is in no group.
    EXPECT_EQ(content({plug("Comp Stereo", "k2")}).groupPaths, QStringList({"Mix"}));
    EXPECT_EQ(content({plug("Comp Solo", "k3")}).groupPaths, QStringList());
}

TEST_F(RackModuleContentTest, FourTagsThenAnOverflowListingThemAll) {
    // Five tags are one more than the badges can show: the overflow counts only the remainder,
    // "+1", while its help lists all five, including the four already visible.
    const RackModuleContent five = content({plug("A", "a", {"t1", "t2", "t3", "t4", "t5"})});
    EXPECT_EQ(five.tagBadges(), QStringList({"t1", "t2", "t3", "t4"}));
    EXPECT_EQ(five.overflowText(), "+1");
    EXPECT_EQ(five.overflowHelp(), "t1, t2, t3, t4, t5");
    // Exactly four tags is the boundary: all fit, and the overflow text is absent rather than
    // "+0".
    const RackModuleContent four = content({plug("A", "a", {"t1", "t2", "t3", "t4"})});
    EXPECT_EQ(four.tagBadges().size(), 4);
    EXPECT_EQ(four.overflowText(), std::nullopt);
    EXPECT_TRUE(content({plug("A", "a")}).tagBadges().isEmpty());
}

TEST_F(RackModuleContentTest, TitlesTooltipsHiddenStateAndRing) {
    // A family with one variant is titled by that variant's own name, not by the base name "Comp";
    // with two variants the base name takes over.
    const RackModuleContent single = content({plug("Comp Solo", "k1")});
    EXPECT_EQ(single.title(), "Comp Solo");
    EXPECT_EQ(single.tooltip("Logic Pro"), "Comp Solo — Acme\nDouble-clic ou Entrée pour insérer dans Logic Pro\n"
                                           "/Library/Audio/Plug-Ins/Components/Comp Solo.component");
    // The French preposition is elided before a vowel, giving "d'Ableton Live", so the host name
    // cannot simply be appended to a fixed "de".
    EXPECT_EQ(single.insertHelp("Ableton Live"), "Insérer « Comp Solo » sur la tranche sélectionnée d'Ableton Live");
    EXPECT_EQ(content({plug("Comp Mono", "k1"), plug("Comp Stereo", "k2")}).title(), "Comp");

    EXPECT_EQ(single.opacity(false), 1.0);
    // Hiding one of two variants leaves the module at full opacity. Only when both are hidden does
    // the family count as hidden and dim to 0.5, or to 0.8 when the argument is true.
    stores.hidden.setPlugin(true, plug("Comp Mono", "k1"));
    EXPECT_EQ(content({plug("Comp Mono", "k1"), plug("Comp Stereo", "k2")}).opacity(false), 1.0);
    stores.hidden.setPlugin(true, plug("Comp Stereo", "k2"));
    const RackModuleContent hidden = content({plug("Comp Mono", "k1"), plug("Comp Stereo", "k2")});
    EXPECT_TRUE(hidden.hidden);
    EXPECT_EQ(hidden.opacity(false), 0.5);
    EXPECT_EQ(hidden.opacity(true), 0.8);

    using R = RackModuleContent::Ring;
    // The two flags select different rings: the first gives the wider, stronger one, 2 at 0.85,
    // and the second 1 at 0.4. With neither flag an opacity of 0 makes the ring invisible, so its
    // width is left unchecked.
    EXPECT_EQ(RackModuleContent::ring(true, false), (R{2, 0.85}));
    EXPECT_EQ(RackModuleContent::ring(false, true), (R{1, 0.4}));
    EXPECT_EQ(RackModuleContent::ring(false, false).opacity, 0);
}

// Uses each id for the family, its name and its single variant, so the selection tests can tell
// families apart by one letter.
QList<PluginFamily> families(const QStringList& ids) {
    QList<PluginFamily> list;
    for (const QString& id : ids)
        list << PluginFamily{.id = id, .baseName = id, .variants = {AudioPlugin{.id = id, .name = id}}};
    return list;
}

TEST(RackSelectionTest, ArrowsWalkWithinTheListAndStartAtTheFirst) {
    RackSelection selection;
    // With no families there is nothing to select, so a move reports no index instead of 0.
    EXPECT_EQ(selection.moveSelection(1), std::nullopt);
    selection.setFamilies(families({"a", "b", "c"}));
    EXPECT_EQ(selection.moveSelection(-1), 0); // nothing selected: the first
    // Moves stop at the ends and do not wrap: going up from 0 stays at 0, and going down from 2
    // stays at 2.
    EXPECT_EQ(selection.moveSelection(-1), 0);
    EXPECT_EQ(selection.moveSelection(1), 1);
    EXPECT_EQ(selection.moveSelection(1), 2);
    EXPECT_EQ(selection.moveSelection(1), 2);
    EXPECT_EQ(selection.selectedFamily()->id, "c");
}

TEST(RackSelectionTest, ASelectionLeavesWithItsFamilyAndSurvivesReordering) {
    RackSelection selection;
    selection.setFamilies(families({"a", "b", "c"}));
    EXPECT_FALSE(selection.selectedFamily());
    selection.select("b");
    // The selection is held by family id, so a new order keeps "b" selected and its index is
    // looked up in the new list.
    selection.setFamilies(families({"c", "b", "a"}));
    EXPECT_EQ(selection.selectedIndex(), 1);
    // Removing the selected family clears the selection for good: when "b" returns it is not
    // selected again, and the next move starts from the first row.
    selection.setFamilies(families({"a", "c"}));
    EXPECT_EQ(selection.selectedID(), std::nullopt);
    selection.setFamilies(families({"a", "b", "c"}));
    EXPECT_EQ(selection.selectedID(), std::nullopt);
    EXPECT_EQ(selection.moveSelection(1), 0);
}

TEST(RackSelectionTest, ScrollingShowsAModuleByTheLeastAmount) {
    struct Case {
        qreal offset, top, height, expected;
    };
    // The viewport is 500 high. At offset 100 it shows 100 to 600, so a module at 150 to 200 needs
    // no scrolling. One at 40 is brought to the top edge, and one ending at 610 needs 610 - 500 =
    // 110. A module of 700 cannot fit, so its top wins, giving 90.
    for (const Case& c : {Case{100, 150, 50, 100}, {100, 40, 50, 40}, {100, 560, 50, 110}, {100, 90, 700, 90}})
        EXPECT_EQ(RackSelection::scrollToShow(c.offset, 500, c.top, c.height), c.expected) << c.top;
}

} // namespace
