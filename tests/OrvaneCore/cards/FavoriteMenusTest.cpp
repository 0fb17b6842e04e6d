/*
 * Drives the favourite menus and stars through their descriptions: a test builds menu items or a
 * star from the stores, checks texts and marks, runs an action and reads the stores again. Items
 * and stars are snapshots, so their displayed state stays as built until they are requested anew,
 * while their actions work on the current stores. Actions that need a name finish only after the
 * prompt has been answered and the queue has run. The plug-in "hall" is the common subject of the
 * menu tests.
 */
#include "OrvaneCore/cards/AddToChainMenu.h"
#include "OrvaneCore/cards/AddToGroupMenu.h"
#include "OrvaneCore/cards/FamilyFavoriteButton.h"
#include "OrvaneCore/cards/FavoriteButton.h"
#include "tests/OrvaneCore/cards/CardStoresFixture.h"
#include "tests/OrvaneCore/cards/MenuLines.h"

using namespace orvane;
using namespace orvane::testing;
using orvane::platform::AlertResponse;

namespace {

using F = PluginFormat;

class FavoriteMenusTest : public CardStoresFixture {
protected:
    // Answers the next name prompt with `name` and lets it run.
    void answerPrompt(const QString& name) {
        // Call this after the menu action: the answer has to be waiting before the queue runs,
        // because the prompt picks it up there.
        stores.prompter.alertAnswers.push_back(AlertResponse{0, false, name});
        stores.queue.runPending();
    }

    const AudioPlugin reverb = plug("Hall", F::au, "hall");
};

TEST_F(FavoriteMenusTest, WithoutGroupsOnlyANewGroupIsOfferedAndItFilesThePlugin) {
    const QList<platform::MenuItem> items = AddToGroupMenu::items(reverb, stores.groups);
    EXPECT_EQ(menuText(items), "Nouveau groupe…");
    // Choosing the item is only the first half; the group exists once the prompt is answered, and
    // it then already contains the plug-in.
    items[0].action();
    answerPrompt("Salles");
    ASSERT_EQ(stores.groups.groups().size(), 1);
    EXPECT_EQ(stores.groups.groups()[0].name, "Salles");
    EXPECT_EQ(stores.groups.groups()[0].keys, QStringList({"hall"}));
    EXPECT_TRUE(stores.favorites.keys().contains("hall"));
}

TEST_F(FavoriteMenusTest, ASubmenuIsMarkedForItsSubtreeWhileItsOwnToggleFollowsItsOwnKeys) {
    // These are copies taken at creation. Later changes to keys do not show in them, so the checks
    // look the group up again by its id.
    const FavoriteGroup effets = *stores.groups.createGroup("Effets", std::nullopt);
    const FavoriteGroup hall = *stores.groups.createGroup("Reverb", effets.id);
    const FavoriteGroup voix = *stores.groups.createGroup("Voix", std::nullopt);
    // Filing only in the nested group separates the two marks: "Effets" gets its tick from the
    // child, while its own toggle stays off because its own keys are empty.
    stores.groups.setMembership(true, reverb, hall.id);

    QList<platform::MenuItem> items = AddToGroupMenu::items(reverb, stores.groups);
    EXPECT_EQ(menuText(items), joinedLines({
                                   "Effets  ✓ >",
                                   "  Dans « Effets » directement [ ]",
                                   "  ---",
                                   "  Reverb [x]",
                                   "  ---",
                                   "  Nouveau sous-groupe…",
                                   "Voix [ ]",
                                   "---",
                                   "Nouveau groupe…",
                               }));

    // Filing makes a favourite; taking out of a group keeps it.
    stores.favorites.setFavorite(false, "hall");
    // The favourite was just removed, so finding "hall" among the favourites again shows that
    // filing it put it there.
    menuItem(items, {"Voix"})->action();
    EXPECT_EQ(stores.groups.group(voix.id)->keys, QStringList({"hall"}));
    EXPECT_TRUE(stores.favorites.keys().contains("hall"));
    // The tick is part of the submenu's title, so the path must spell it as it was when these
    // items were built.
    menuItem(items, {"Effets  ✓", "Reverb"})->action();
    EXPECT_TRUE(stores.groups.group(hall.id)->keys.isEmpty());
    EXPECT_TRUE(stores.favorites.keys().contains("hall"));

    // With "Reverb" emptied, nothing below "Effets" holds the plug-in, so a fresh menu has the
    // title without the tick.
    items = AddToGroupMenu::items(reverb, stores.groups);
    EXPECT_EQ(menuItem(items, {"Effets"})->kind, platform::MenuItem::Kind::submenu);
    menuItem(items, {"Effets", "Dans « Effets » directement"})->action();
    EXPECT_EQ(stores.groups.group(effets.id)->keys, QStringList({"hall"}));
    menuItem(items, {"Effets", "Nouveau sous-groupe…"})->action();
    answerPrompt("Plaques");
    // Children come in creation order here, with "Reverb" first and the new "Plaques" at index 1.
    const QList<FavoriteGroup> children = stores.groups.children(effets.id);
    ASSERT_EQ(children.size(), 2);
    EXPECT_EQ(children[1].name, "Plaques");
    EXPECT_EQ(children[1].keys, QStringList({"hall"}));
}

TEST_F(FavoriteMenusTest, ChainsShowTheirSymbolAMarkWhenTheyHoldThePluginAndAddItAgain) {
    EXPECT_EQ(menuText(AddToChainMenu::items(reverb, chains)), "Nouvelle chaîne…");

    const PluginChain voice = *chains.create("Voix", {reverb});
    const PluginChain bus = *chains.create("Bus", {});
    chains.setSymbol(QString("mic"), bus.id);
    const QList<platform::MenuItem> items = AddToChainMenu::items(reverb, chains);
    EXPECT_EQ(menuText(items), joinedLines({"Voix  ✓ {link}", "Bus {mic}", "---", "Nouvelle chaîne…"}));

    // Chains are plain buttons rather than toggles: choosing one that already holds the plug-in
    // adds a second entry, so "Voix" goes from one item to two.
    items[0].action();
    EXPECT_EQ(chains.chain(voice.id)->items.size(), 2);
    // An instrument is left out without a word.
    AddToChainMenu::items(plug("Piano", F::au, "piano", PluginType::instrument), chains)[1].action();
    EXPECT_TRUE(chains.chain(bus.id)->items.isEmpty());

    items.last().action();
    answerPrompt("Plate");
    ASSERT_EQ(chains.chains().size(), 3);
    // value(0) yields a default item for an empty chain, so a missing plug-in fails the comparison
    // instead of indexing out of range.
    EXPECT_EQ(chains.chains()[2].items.value(0).componentKey, "hall");
}

TEST_F(FavoriteMenusTest, APluginsStarTogglesItsOwnKey) {
    FavoriteStar star = FavoriteButton::star(reverb, 15, false, stores.favorites);
    EXPECT_FALSE(star.isFavorite);
    EXPECT_EQ(star.help, "Ajouter aux favoris");
    EXPECT_EQ(star.label().symbol, "star");
    EXPECT_EQ(star.label().foreground, QColor::fromRgbF(1, 1, 1, 0.55f));
    star.action();
    EXPECT_TRUE(stores.favorites.keys().contains("hall"));

    star = FavoriteButton::star(reverb, 15, true, stores.favorites);
    EXPECT_EQ(star.help, "Retirer des favoris");
    EXPECT_EQ(star.label().symbol, "star.fill");
    EXPECT_EQ(star.label().foreground, QColor(Qt::yellow));
    // Touch mode enlarges the star by 1.35: 15 × 1.35 = 20.25.
    EXPECT_DOUBLE_EQ(star.pointSize(), 20.25);
    // The star in hand still shows "favourite" while the store no longer agrees. Its action must
    // add the key, not remove it on the strength of the old state.
    stores.favorites.setFavorite(false, "hall");
    star.action(); // reads the favourites again
    EXPECT_TRUE(stores.favorites.keys().contains("hall"));
}

TEST_F(FavoriteMenusTest, AFamilysStarRemovesTheWholeFamilyButAddsOnlyThePreferredVariant) {
    const PluginFamily family = only({plug("Delay (m)", F::au, "m"), plug("Delay (s)", F::au, "s")});
    stores.favorites.setFavorite(true, "m");
    FavoriteStar star = FamilyFavoriteButton::star(family, 15, false, stores.favorites, h.variants);
    // One favourite member is enough to fill the family's star, and the size stays at 15 without
    // touch mode.
    EXPECT_TRUE(star.isFavorite);
    EXPECT_EQ(star.help, "Retirer la famille des favoris");
    EXPECT_DOUBLE_EQ(star.pointSize(), 15);
    // Added after the star was built, so an action working from a remembered list would leave "s"
    // behind.
    stores.favorites.setFavorite(true, "s");
    star.action();
    EXPECT_TRUE(stores.favorites.keys().isEmpty());

    star = FamilyFavoriteButton::star(family, 15, false, stores.favorites, h.variants);
    EXPECT_FALSE(star.isFavorite);
    // No default variant has been chosen yet, and the stereo one is the variant offered.
    EXPECT_EQ(star.help, "Ajouter « Delay (s) » aux favoris");
    h.variants.setDefaultVariant(family.variants[0]); // looked up again at the click
    star.action();
    EXPECT_EQ(stores.favorites.orderedKeys(), QStringList({"m"}));

    // A family of one gets the plain wording, without the variant's name.
    const PluginFamily single = only({plug("Solo", F::au, "solo")});
    EXPECT_EQ(FamilyFavoriteButton::star(single, 15, false, stores.favorites, h.variants).help, "Ajouter aux favoris");
}

} // namespace
