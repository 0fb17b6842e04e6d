/*
 * Checks which items the wheel model puts in its slots and how paging, sources, hover, saved
 * settings and activation behave. Plugins and chains come in pages of eight, the number pad as one
 * page of ten slots. Stores and settings are filled first, and prepare() or rebuild() then takes
 * their content into the model. The fixture counts dismissals and lists inserted keys, which shows
 * whether activating a slot had an effect.
 */
#include "OrvaneCore/quick/FavoritesWheelModel.h"
#include "OrvaneCore/quick/WheelSettings.h"
#include "tests/OrvaneCore/quick/WheelFixture.h"

using namespace orvane;
using namespace orvane::testing;

namespace {

using F = PluginFormat;

class FavoritesWheelModelTest : public WheelFixture {};

TEST_F(FavoritesWheelModelTest, FavouritesFillPagesOfEight) {
    model.prepare();
    EXPECT_EQ(model.pageCount(), 1);
    EXPECT_EQ(pageTitles(), QStringList(8, QString()));

    // 17 favourites make pages of 8 + 8 + 1; the three plugins that are not favourites stay out of
    // the families.
    addPlugins(20, 17);
    model.prepare();
    ASSERT_EQ(model.families().size(), 17);
    EXPECT_EQ(model.pageCount(), 3);
    model.turnPage(1);
    EXPECT_EQ(pageTitles(), (QStringList{"P09", "P10", "P11", "P12", "P13", "P14", "P15", "P16"}));
    model.turnPage(1);
    EXPECT_EQ(pageTitles(), (QStringList{"P17", "", "", "", "", "", "", ""}));
    // Slots run from 0 to 7, so 8 and -1 are outside and must give no item.
    EXPECT_FALSE(model.item(8));
    EXPECT_FALSE(model.item(-1));
    EXPECT_EQ(model.keyLabel(0), "1");
    // One source: the ends wrap.
    model.turnPage(1);
    EXPECT_EQ(model.page(), 0);
    model.turnPage(-1);
    EXPECT_EQ(model.page(), 2);
    model.turnPage(0);
    EXPECT_EQ(model.page(), 2);
}

TEST_F(FavoritesWheelModelTest, FamiliesOfSeveralVariantsShowTheirBaseName) {
    library.setScannedPlugins(
        {plug("Comp (m)", F::au, "cm"), plug("Comp (s)", F::au, "cs"), plug("Solo", F::au, "solo")});
    // Only "cs" of the Comp family is marked, yet the slot drops the "(s)" from its title.
    stores.favorites.setFavorite(true, "cs");
    stores.favorites.setFavorite(true, "solo");
    model.prepare();
    EXPECT_EQ(pageTitles().mid(0, 3), (QStringList{"Comp", "Solo", ""}));
    // The whole family, though only one member is a favourite.
    EXPECT_EQ(model.item(0)->family.variants.size(), 2);
}

TEST_F(FavoritesWheelModelTest, PageTurnsCrossSourcesAtEitherEnd) {
    // Ten favourites fill two pages (8 + 2), A fills one and B, with nine plugins, two; the turns
    // below rely on these counts.
    addPlugins(12, 10);
    const QUuid a = group("A", {"P01", "P02"});
    const QUuid holder = group("Holder", {});
    const QUuid b = group("B", QStringList{"P01", "P02", "P03", "P04", "P05", "P06", "P07", "P08", "P09"}, holder);
    // Holder has no plugins of its own, so it is no source, but its name still leads B's title.
    EXPECT_EQ(model.availableSources(),
              (QList<WheelSource>{WheelSource::favorites(), WheelSource::group(a), WheelSource::group(b)}));
    EXPECT_EQ(model.sourcePosition(), std::pair(1, 3));

    model.prepare();
    model.turnPage(1); // favourites page 1
    // A step past the favourites' last page enters the next source at its first page instead of
    // wrapping to page 0.
    model.turnPage(1);
    EXPECT_EQ(model.source(), WheelSource::group(a));
    EXPECT_EQ(model.page(), 0);
    model.turnPage(1);
    EXPECT_EQ(model.source(), WheelSource::group(b));
    EXPECT_EQ(model.sourceTitle(), "Holder › B");
    model.turnPage(1);
    EXPECT_EQ(model.page(), 1);
    model.turnPage(1);
    EXPECT_EQ(model.source(), WheelSource::favorites());
    EXPECT_EQ(model.page(), 0);
    EXPECT_EQ(settings.string(WheelSettings::lastSourceKey), "favorites");
    // Back from the favourites' first page: the last group's last page.
    model.turnPage(-1);
    EXPECT_EQ(model.source(), WheelSource::group(b));
    EXPECT_EQ(model.page(), 1);
    EXPECT_EQ(model.sourcePosition(), std::pair(3, 3));
    // A group is saved as its id in upper case without braces; QUuid writes lower case, hence
    // toUpper().
    EXPECT_EQ(settings.string(WheelSettings::lastSourceKey), b.toString(QUuid::WithoutBraces).toUpper());
}

TEST_F(FavoritesWheelModelTest, AHoverLeftOnNothingByAPageTurnIsCleared) {
    // Nine favourites leave one item on the second page: slot 3 is empty there and loses the
    // hover, while slot 0 is filled on both pages and keeps it.
    addPlugins(9, 9);
    model.prepare();
    model.setHoveredSlot(3);
    model.turnPage(1);
    EXPECT_EQ(model.hoveredSlot(), std::nullopt);
    model.setHoveredSlot(0);
    model.turnPage(1);
    EXPECT_EQ(model.hoveredSlot(), 0);
}

TEST_F(FavoritesWheelModelTest, ChainsWrapOnlyOverSeveralPages) {
    settings.set(WheelSettings::wheelContentKey, QString("chains"));
    addChains(8);
    model.prepare();
    model.turnPage(1);
    EXPECT_EQ(model.page(), 0);
    EXPECT_EQ(model.pageCount(), 1);

    addChains(1);
    model.prepare();
    EXPECT_EQ(model.pageCount(), 2);
    model.turnPage(5);
    EXPECT_EQ(model.page(), 1);
    EXPECT_EQ(pageTitles().first(), "Chaîne 9");
    // A chain fills the slot without being a plugin item; chains are read through chainItem().
    EXPECT_FALSE(model.item(0));
    model.turnPage(1);
    EXPECT_EQ(model.page(), 0);
    model.turnPage(-1);
    EXPECT_EQ(model.page(), 1);
}

TEST_F(FavoritesWheelModelTest, PreparingReadsTheSettingAndDropsADeletedGroup) {
    addPlugins(3, 3);
    const QUuid a = group("A", {"P01"});
    settings.set(WheelSettings::lastSourceKey, a.toString(QUuid::WithoutBraces));
    // The fixture's model existed before the source was saved. This one reads it on construction,
    // as the check ahead of prepare() shows.
    FavoritesWheelModel fresh(library, {.defaults = &settings,
                                        .favorites = &stores.favorites,
                                        .groups = &stores.groups,
                                        .chains = &chains,
                                        .numpad = &numpad,
                                        .thumbnails = &thumbnails,
                                        .insertions = &h.center});
    EXPECT_EQ(fresh.source(), WheelSource::group(a));
    fresh.prepare();
    EXPECT_EQ(fresh.source(), WheelSource::group(a));
    EXPECT_EQ(fresh.families().size(), 1);

    stores.groups.deleteGroup(a);
    fresh.setHoveredSlot(1);
    fresh.setAppeared(true);
    settings.set(WheelSettings::wheelContentKey, QString("numpad"));
    // One call has to replace the deleted group and save that, take up the new content setting,
    // and clear both the hover and the appeared state.
    fresh.prepare();
    EXPECT_EQ(fresh.source(), WheelSource::favorites());
    EXPECT_EQ(settings.string(WheelSettings::lastSourceKey), "favorites");
    EXPECT_EQ(fresh.content(), WheelContent::numpad);
    EXPECT_EQ(fresh.hoveredSlot(), std::nullopt);
    EXPECT_FALSE(fresh.appeared());
}

TEST_F(FavoritesWheelModelTest, SignalsOnRealChangesAndSavesTheSourceAlways) {
    int source = 0, hover = 0, items = 0;
    QObject::connect(&model, &FavoritesWheelModel::sourceChanged, [&] { ++source; });
    QObject::connect(&model, &FavoritesWheelModel::hoveredSlotChanged, [&] { ++hover; });
    QObject::connect(&model, &FavoritesWheelModel::numpadItemsChanged, [&] { ++items; });
    // With the key gone, the check below proves that setSource() writes it even when the source
    // stays the same and no signal is sent.
    settings.remove(WheelSettings::lastSourceKey);
    model.setSource(WheelSource::favorites());
    EXPECT_EQ(source, 0);
    EXPECT_EQ(settings.string(WheelSettings::lastSourceKey), "favorites");
    model.setHoveredSlot(2);
    model.setHoveredSlot(2);
    EXPECT_EQ(hover, 1);
    model.setContent(WheelContent::numpad);
    model.rebuild();
    model.rebuild();
    // The count covers setContent() and both rebuilds and must be 2, so the three calls do not
    // send one signal each.
    EXPECT_EQ(items, 2);
}

TEST_F(FavoritesWheelModelTest, NumberPadShowsAssignedDigitsEvenHiddenAndNamesTheMissing) {
    addPlugins(2);
    stores.hidden.setPlugin(true, library.plugin("P01").value());
    // Digit 1 sits in slot 0 and digit 0 in slot 9, the last of the ten, so P01 comes first and
    // Ghost last.
    numpad.assign("P01", "P01", 1);
    numpad.assign("gone", "Ghost", 0);
    numpad.assign("P02", "P02", 42); // outside the pad
    settings.set(WheelSettings::wheelContentKey, QString("numpad"));
    model.prepare();

    EXPECT_EQ(model.slotCount(), 10);
    EXPECT_EQ(model.numpadItems().size(), 10);
    EXPECT_EQ(model.item(0)->title, "P01");
    EXPECT_EQ(model.keyLabel(9), "0");
    EXPECT_EQ(model.placeholder(9), (WheelPlaceholder{"Ghost", QString("Introuvable")}));
    EXPECT_EQ(model.placeholder(1), (WheelPlaceholder{"Vide", std::nullopt}));
    EXPECT_EQ(model.placeholder(0), std::nullopt);
    EXPECT_EQ(model.assignedSlotCount(), 2);
    EXPECT_EQ(model.pageCount(), 1);

    // Slot 9 names a plugin that cannot be found, so it neither dismisses nor inserts; the one
    // dismissal comes from slot 0.
    model.activate(9);
    model.activate(0);
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(insertedKeys(), QStringList{"P01"});
}

TEST_F(FavoritesWheelModelTest, ANumberPadItemPrefersItsOwnVariant) {
    library.setScannedPlugins({plug("Comp (m)", F::au, "cm"), plug("Comp (s)", F::au, "cs")});
    // The default is "cm" so that the assigned "cs" can be told from it; the assignment has to win
    // for the item and for the family's representative.
    h.variants.setDefaultVariant(library.plugin("cm").value());
    numpad.assign("cs", "Comp (s)", 3);
    settings.set(WheelSettings::wheelContentKey, QString("numpad"));
    model.prepare();
    const WheelItem item = model.item(2).value();
    EXPECT_EQ(item.plugin.componentKey(), "cs");
    EXPECT_EQ(item.family.representative().componentKey(), "cs");
    EXPECT_EQ(item.family.variants.size(), 2);
}

TEST_F(FavoritesWheelModelTest, ActivatingDismissesThenInserts) {
    addPlugins(2, 2);
    model.prepare();
    model.activate(5);
    EXPECT_EQ(dismissals, 0);
    model.activate(1);
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(insertedKeys(), QStringList{"P02"});

    model.cycleContent();
    EXPECT_EQ(model.content(), WheelContent::chains);
    // Cycling does not write the setting. The chain below is therefore brought in with rebuild(),
    // since prepare() reads the content from that setting.
    EXPECT_EQ(settings.contains(WheelSettings::wheelContentKey), false);
    chains.create("Voix", {library.plugin("P01").value()});
    model.rebuild();
    EXPECT_EQ(model.chainItem(0)->chain.name, "Voix");
    EXPECT_TRUE(model.isOccupied(0));
    model.activate(0);
    EXPECT_EQ(dismissals, 2);
    EXPECT_EQ(insertedKeys(), (QStringList{"P02", "P01"}));
}

} // namespace
