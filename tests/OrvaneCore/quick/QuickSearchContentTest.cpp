/*
 * Checks the texts and small display structures that the quick search derives from its model: pill
 * rows, variant chips, chain details, hints and cleanup buttons. The functions are static and
 * return values, so each check sets a scope or passes arguments and compares the result. Pills
 * depend on the model's current scope and have to be fetched again after each setScope().
 */
#include "OrvaneCore/quick/QuickSearchContent.h"
#include "OrvaneCore/favorites/FavoriteGroupsStore.h"
#include "tests/OrvaneCore/quick/QuickSearchFixture.h"

using namespace orvane;
using namespace orvane::testing;
using Scope = QuickSearchModel::Scope;
using Content = QuickSearchContent;

namespace {

class QuickSearchContentTest : public QuickSearchFixture {
protected:
    // Builds Guitares › Amplis › Lampes beside a plain Voix, which gives groups with and without
    // sub-groups at different depths. Parents come first because a child needs their id.
    QuickSearchContentTest() {
        library.setScannedPlugins(
            {plug("Compressor X (m)", "cxm"), plug("Compressor X (s)", "cxs"), plug("Drive", "drive")});
        g = stores.groups.createGroup("Guitares", std::nullopt)->id;
        g1 = stores.groups.createGroup("Amplis", g)->id;
        g1a = stores.groups.createGroup("Lampes", g1)->id;
        h = stores.groups.createGroup("Voix", std::nullopt)->id;
        makeModel();
    }
    // Writes a pill as its title, with "▾" added when it shows a chevron; lit keeps only the
    // selected pills.
    QStringList titles(const QList<Content::Pill>& pills, bool lit = false) const {
        QStringList made;
        for (const Content::Pill& pill : pills)
            if (!lit || pill.isSelected)
                made << pill.title + (pill.showsChevron ? "▾" : "");
        return made;
    }

    QUuid g, g1, g1a, h;
};

TEST_F(QuickSearchContentTest, PillRowsFollowTheSelectedGroupAndItsSubGroups) {
    // Only top-level groups appear here, and the chevron marks those with sub-groups. The chains
    // pill is absent until a chain exists.
    EXPECT_EQ(titles(Content::firstRow(*model)), QStringList({"Tous", "Favoris", "Guitares▾", "Voix"}));
    EXPECT_FALSE(Content::secondRow(*model));
    chains.create("Chaîne", {plug("Drive", "drive")});
    EXPECT_EQ(titles(Content::firstRow(*model)), QStringList({"Tous", "Favoris", "Chaînes", "Guitares▾", "Voix"}));

    // A top-level group with sub-groups: its own row, "Tout" lit, no way up.
    model->setScope(Scope::group(g));
    std::optional<Content::SecondRow> row = Content::secondRow(*model);
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->up);
    EXPECT_EQ(titles(row->pills), QStringList({"Tout « Guitares »", "Amplis▾"}));
    EXPECT_EQ(titles(row->pills, true), QStringList({"Tout « Guitares »"}));

    // A sub-group with sub-groups: its own row with the way up; the parent's pill stays lit.
    model->setScope(Scope::group(g1));
    row = Content::secondRow(*model);
    ASSERT_TRUE(row && row->up);
    EXPECT_EQ(row->up->title, "‹");
    EXPECT_EQ(row->up->scope, Scope::group(g));
    EXPECT_EQ(row->up->help, "Remonter à « Guitares »");
    EXPECT_EQ(titles(row->pills), QStringList({"Tout « Amplis »", "Lampes"}));
    // The first row lights the top-level group above the scope, even though the scope itself is
    // Amplis.
    EXPECT_EQ(titles(Content::firstRow(*model), true), QStringList({"Guitares▾"}));

    // Without sub-groups: its parent's row, itself lit; a top-level one has none.
    model->setScope(Scope::group(g1a));
    // Lampes has no sub-groups, so the row is still that of Amplis. The way up therefore leads to
    // Guitares, the parent of the row's group, and not to Amplis.
    row = Content::secondRow(*model);
    ASSERT_TRUE(row);
    EXPECT_EQ(titles(row->pills, true), QStringList({"Lampes"}));
    EXPECT_EQ(row->up->help, "Remonter à « Guitares »");
    model->setScope(Scope::group(h));
    EXPECT_FALSE(Content::secondRow(*model));
}

TEST(QuickSearchTextsTest, EmptyStateCountPermissionAndHints) {
    const QUuid gone = QUuid::createUuid();
    // A typed query decides the text before the scope does; the scope matters only when the query
    // is empty.
    EXPECT_EQ(Content::emptyText("dly", Scope::chains()), "Aucun résultat pour « dly »");
    EXPECT_EQ(Content::emptyText("", Scope::group(gone)),
              "Groupe vide : clic droit sur un plugin › « Ajouter au groupe… »");
    EXPECT_EQ(Content::emptyText("", Scope::favorites()), "Aucun favori. Ajoutez-en avec l'étoile ★");
    EXPECT_EQ(Content::emptyText("", Scope::all()), "Aucun plugin.");
    // French uses the singular for 0 as well as for 1.
    EXPECT_EQ(Content::countText(0), "0 résultat");
    EXPECT_EQ(Content::countText(1), "1 résultat");
    EXPECT_EQ(Content::countText(2), "2 résultats");
    // The button appears only for true followed by false; the other two combinations tested here
    // give none.
    EXPECT_EQ(Content::permissionButton(true, false, "Accessibilité"), "Autoriser dans « Accessibilité »");
    EXPECT_FALSE(Content::permissionButton(true, true, "Accessibilité"));
    EXPECT_FALSE(Content::permissionButton(false, false, "Accessibilité"));
    EXPECT_EQ(Content::keyHints("Logic").at(4), (Content::KeyHint{"↩", "insérer dans Logic"}));
}

TEST_F(QuickSearchContentTest, RowsNameTheirVariantsAndChains) {
    const QList<QuickItem> items = model->items();
    const PluginFamily& several = *items.at(0).family();
    const PluginFamily& one = *items.at(1).family();
    EXPECT_EQ(Content::rowName(several), "Compressor X");
    EXPECT_EQ(Content::rowName(one), "Drive");
    EXPECT_TRUE(Content::chips(one, one.variants.first(), "drive").isEmpty());

    // The row stands on "cxs" while the default is "cxm", which keeps the two marks apart: the
    // first chip's help names the default, the second chip is the row's variant.
    const QList<Content::VariantChip> chips = Content::chips(several, several.variants.at(1), "cxm");
    ASSERT_EQ(chips.size(), 2);
    EXPECT_FALSE(chips[0].isRowVariant);
    EXPECT_TRUE(chips[1].isRowVariant);
    EXPECT_EQ(chips[0].help, "Insérer « Compressor X (m) » — variante par défaut");
    EXPECT_EQ(chips[1].help, "Insérer « Compressor X (s) »");
    EXPECT_EQ(chips[1].capsule().foreground, QColor(Qt::black));

    PluginChain chain{.name = "Vide"};
    EXPECT_EQ(Content::chainDetail(chain), "Chaîne vide");
    EXPECT_EQ(Content::chainTag(chain).text, "Chaîne · 0");
    chain.items = {{.name = "Drive"}, {.name = "Reverb"}};
    EXPECT_EQ(Content::chainDetail(chain), "Drive › Reverb");
}

TEST(QuickSearchCleanupTest, ButtonsComeInTheBarsOrderOnceEach) {
    using C = StripCleanup;
    EXPECT_EQ(Content::cleanupButtons({C::all}), QList<C>({C::all}));
    // The input order does not count: audioFX comes before all although it was passed second, and
    // the repeated all is dropped.
    EXPECT_EQ(Content::cleanupButtons({C::all, C::audioFX, C::all}), QList<C>({C::audioFX, C::all}));
    EXPECT_EQ(Content::cleanupHelp(C::audioFX, "Logic Pro"),
              "Vider tous les effets audio sur la piste sélectionnée de Logic Pro");
    // Before a name that starts with a vowel, "de" becomes "d'", so the application's name cannot
    // simply be appended to a fixed text.
    EXPECT_EQ(Content::cleanupHelp(C::instrument, "Ableton Live"),
              "Retirer l'instrument sur la piste sélectionnée d'Ableton Live");
}

} // namespace
