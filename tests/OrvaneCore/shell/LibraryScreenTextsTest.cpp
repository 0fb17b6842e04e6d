/*
 * Checks the texts around the plug-in library: header title and filter chips, empty-state message
 * and actions, layout setting and reorder context, and the insertion status bar. The fixture
 * builds one library with three plug-ins and a group nested in another. Tests change filters or
 * stores on it, then ask static functions that compute their answer from the state they are given.
 * Filters stay set until a test resets them, so the order of the steps inside a test matters.
 */
#include "OrvaneCore/insertion/ChainProgress.h"
#include "OrvaneCore/shell/InsertionStatusBarContent.h"
#include "OrvaneCore/shell/LibraryEmptyState.h"
#include "OrvaneCore/shell/LibraryHeader.h"
#include "OrvaneCore/shell/LibraryLayout.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "tests/support/core/LibraryStores.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::testing;

namespace {

// The key depends on maker and name alone, for example "au:Arturia:Keys", so two calls with the
// same arguments describe the same plug-in. The hiding tests rely on this: they build "Keys" again
// instead of keeping the scanned object.
AudioPlugin au(const QString& name, const QString& maker, PluginType type = PluginType::effect) {
    const QString key = "au:" + maker + ":" + name;
    return AudioPlugin{.id = key, .name = name, .manufacturer = maker, .detectedType = type, .keyOverride = key};
}

// The stores come from the LibraryStores base, which is constructed before the members below, so
// their initialisers can already use groups and collaborators().
class LibraryScreenTextsTest : public ::testing::Test, protected LibraryStores {
protected:
    LibraryScreenTextsTest() {
        library.setScannedPlugins({au("Pro-Q 3", "FabFilter"), au("Keys", "Arturia", PluginType::instrument),
                                   au("Arp", "Arturia", PluginType::midiProcessor)});
        // Created in the constructor body because it needs the id of synths, its parent. The
        // nesting is what gives the path "Synthés › Pads" in the title and chip.
        pads = *groups.createGroup("Pads", synths.id);
    }

    // Reduces the chips to their texts in display order, so one comparison covers their number,
    // order and wording.
    QStringList chipTexts() {
        QStringList texts;
        for (const LibraryHeader::Chip& chip : LibraryHeader::chips(library, groups))
            texts << chip.text;
        return texts;
    }
    // Recomputed from the library at each call, so it reflects the state a case has just set up.
    QStringList actionTitles() {
        QStringList titles;
        for (const LibraryEmptyState::Action& action : LibraryEmptyState::actions(library))
            titles << action.title;
        return titles;
    }

    PluginLibrary library{collaborators()};
    // No parent, so this is a top-level group. It must stay declared before any use of its id;
    // pads gets its real value in the constructor body.
    FavoriteGroup synths = *groups.createGroup("Synthés", std::nullopt);
    FavoriteGroup pads;
};

TEST_F(LibraryScreenTextsTest, TitleAndChipsFollowTheFilters) {
    EXPECT_EQ(LibraryHeader::title(library, groups), "Tous les plugins");
    EXPECT_TRUE(chipTexts().isEmpty());

    library.setSelectedType(PluginType::midiProcessor);
    // With a type as the only filter, the title is the type's label with an "s" added.
    EXPECT_EQ(LibraryHeader::title(library, groups), PluginType(PluginType::midiProcessor).label() + "s");
    library.setSelectedManufacturer("Arturia");
    // The maker takes the title over from the type that is still selected. Both filters keep their
    // chips, the type first.
    EXPECT_EQ(LibraryHeader::title(library, groups), "Arturia");
    EXPECT_EQ(chipTexts(), QStringList({PluginType(PluginType::midiProcessor).label(), "Arturia"}));
    // Removing a chip clears its filter only.
    LibraryHeader::chips(library, groups).first().remove();
    EXPECT_EQ(library.selectedType(), std::nullopt);
    EXPECT_EQ(library.selectedManufacturer(), "Arturia");
    library.resetFilters();

    library.setSelectedGroupID(pads.id);
    // For a nested group the title gives the whole path from the parent down, and the chip puts a
    // star before the same path.
    EXPECT_EQ(LibraryHeader::title(library, groups), "Synthés › Pads");
    EXPECT_EQ(chipTexts(), QStringList({"★ Synthés › Pads"}));
    EXPECT_TRUE(LibraryHeader::showsSortPicker(library));
    // A group that is gone counts as none.
    library.setSelectedGroupID(QUuid::createUuid());
    // A random id matches no group, so title and chips read as if nothing were selected, although
    // the library still holds that id.
    EXPECT_EQ(LibraryHeader::title(library, groups), "Tous les plugins");
    EXPECT_TRUE(chipTexts().isEmpty());

    library.setFavoritesOnly(true);
    EXPECT_EQ(LibraryHeader::title(library, groups), "Favoris");
    EXPECT_EQ(chipTexts(), QStringList({"★ Favoris"}));
    library.resetFilters();

    // Shown hidden plug-ins get a chip only when there are some.
    library.setShowHidden(true);
    // The switch alone adds nothing while no plug-in is hidden. Hiding one then gives the chip its
    // count, here 1.
    EXPECT_TRUE(chipTexts().isEmpty());
    hidden.setPlugin(true, au("Keys", "Arturia", PluginType::instrument));
    EXPECT_EQ(chipTexts(), QStringList({"Masqués affichés (1)"}));
    // Showing hidden plug-ins does not bring up the sort picker, unlike the selected group above.
    EXPECT_FALSE(LibraryHeader::showsSortPicker(library));
}

TEST_F(LibraryScreenTextsTest, TheTypeTitleTakesAnSOnTheWholeLabel) {
    library.setSelectedType(PluginType::musicEffect);
    EXPECT_EQ(LibraryHeader::title(library, groups), PluginType(PluginType::musicEffect).label() + "s");
    // Pins the literal ending as well, since the comparison above would follow any change of the
    // label itself.
    EXPECT_TRUE(LibraryHeader::title(library, groups).endsWith("contrôlés"));
}

TEST_F(LibraryScreenTextsTest, TheEmptyStateSaysWhyAndOffersTheWaysOut) {
    // One situation with its expected texts. The set function changes the fixture's stores through
    // references, so it must run while the test body is still active.
    struct Case {
        const char* what;
        std::function<void()> set;
        QString description;
        QStringList actions;
    };
    const QList<Case> cases{
        {"one hidden family",
         [&] {
             // Hidden plug-ins that are not shown are counted in the message and add a second way
             // out. The search "zzz" matches nothing, which is what empties the list.
             hidden.setPlugin(true, au("Keys", "Arturia", PluginType::instrument));
             library.setSearchText("zzz");
         },
         "Aucun résultat pour ces filtres. 1 plugin masqué.",
         {"Réinitialiser les filtres", "Afficher les masqués"}},
        {"hidden ones shown",
         [&] {
             hidden.setPlugin(true, au("Keys", "Arturia", PluginType::instrument));
             // Once hidden plug-ins are shown, neither their count nor the action to show them has
             // a place in the empty state.
             library.setShowHidden(true);
             library.setSearchText("zzz");
         },
         "Aucun résultat pour ces filtres.",
         {"Réinitialiser les filtres"}},
        {"an empty group",
         [&] { library.setSelectedGroupID(pads.id); },
         "Ce groupe est vide : glissez-y des plugins, ou clic droit › « Ajouter au groupe… ».",
         {"Réinitialiser les filtres"}},
        {"an empty group with a search",
         [&] {
             library.setSelectedGroupID(pads.id);
             // A search on top of the empty group replaces the drag-and-drop hint with the general
             // message about filters.
             library.setSearchText("q");
         },
         "Aucun résultat pour ces filtres.",
         {"Réinitialiser les filtres"}},
        {"an empty library, filters or not",
         [&] {
             // With no plug-in at all, the message about the Components folders wins over the
             // active favourites filter, yet resetting the filters is still offered.
             library.setScannedPlugins({});
             library.setFavoritesOnly(true);
         },
         "Aucun Audio Unit trouvé dans les dossiers Components.",
         {"Réinitialiser les filtres"}},
    };
    for (const Case& c : cases) {
        // The cases share the fixture's stores, so hidden items, filters and scan results are all
        // put back first. Without the new scan, a case placed after the empty library would
        // inherit it.
        hidden.removeAll();
        library.setShowHidden(false);
        library.resetFilters();
        library.setScannedPlugins({au("Pro-Q 3", "FabFilter"), au("Keys", "Arturia", PluginType::instrument)});
        c.set();
        EXPECT_EQ(LibraryEmptyState::description(library), c.description) << c.what;
        EXPECT_EQ(actionTitles(), c.actions) << c.what;
    }
    // Runs on the state left by the last case, where the favourites filter is still on, so the
    // reset has something to clear.
    LibraryEmptyState::actions(library).first().run();
    EXPECT_FALSE(library.hasAnyActiveFilter());
}

TEST_F(LibraryScreenTextsTest, HiddenItemsHelpCountsTheFamilies) {
    EXPECT_EQ(LibraryHeader::hiddenItemsHelp(1),
              "Cliquer pour afficher le plugin masqué · flèche : gérer les éléments masqués");
    // From several plug-ins on, the count is written into the sentence; for one it is left out.
    EXPECT_EQ(LibraryHeader::hiddenItemsHelp(3),
              "Cliquer pour afficher les 3 plugins masqués · flèche : gérer les éléments masqués");
}

TEST_F(LibraryScreenTextsTest, TheLayoutAndTheReorderContextComeFromTheSettings) {
    platform::FakeUserDefaults defaults;
    EXPECT_EQ(LibraryLayout::stored(defaults), LibraryLayout::grid);
    defaults.set("layoutMode", "rack");
    EXPECT_EQ(LibraryLayout::stored(defaults), LibraryLayout::rack);
    // An unknown stored name falls back to the grid, just as a missing one does above.
    defaults.set("layoutMode", "mosaic");
    EXPECT_EQ(LibraryLayout::stored(defaults), LibraryLayout::grid);

    // Taken before any filter is set and passed unchanged to the three calls, so that only the
    // filter and the sort mode vary between them.
    const QList<PluginFamily> listed = library.displayedFamilies();
    library.setFavoritesOnly(true);
    // Reordering needs both the favourites filter and the custom sort. Here the sort mode is still
    // the default one, so there is no context.
    EXPECT_EQ(LibraryLayout::reorderContext(library, favorites, listed), std::nullopt);
    favorites.setSortMode(FavoriteSortMode::custom);
    const auto context = LibraryLayout::reorderContext(library, favorites, listed);
    ASSERT_TRUE(context);
    EXPECT_EQ(context->scope(), FavoriteOrderScope::favorites());
    // The custom sort stays on; leaving the favourites is enough to lose the context.
    library.setFavoritesOnly(false);
    EXPECT_EQ(LibraryLayout::reorderContext(library, favorites, listed), std::nullopt);
}

TEST_F(LibraryScreenTextsTest, TheStatusBarShowsTheChainFirstThenTheStatus) {
    using Kind = InsertionStatusBarContent::Kind;
    // The index counts from 1 while progress counts finished plug-ins: for the first of three, the
    // bar expects 0 out of 3.
    const ChainProgress first{.chainName = "Voix", .index = 1, .total = 3, .pluginName = "EQ"};
    InsertionStatusBarContent content =
        InsertionStatusBarContent::make(InsertionStatus::running("Insertion de EQ…"), first, "Logic Pro");
    EXPECT_EQ(content.kind, Kind::chain);
    // The chain's text is shown although a running status was passed as well.
    EXPECT_EQ(content.text, "Chaîne « Voix » — " + first.text());
    EXPECT_EQ((std::pair{content.progress, content.progressTotal}), (std::pair{0.0, 3.0}));

    content = InsertionStatusBarContent::make(InsertionStatus::failure("Échec."), std::nullopt, "Logic Pro");
    EXPECT_EQ(content.symbol, "xmark.octagon.fill");
    EXPECT_EQ(content.textColor, QColor(Qt::red));
    content = InsertionStatusBarContent::make(InsertionStatus::success("Inséré."), std::nullopt, "Logic Pro");
    EXPECT_EQ((std::pair{content.symbol, content.text}),
              (std::pair{QString("checkmark.circle.fill"), QString("Inséré.")}));
    // Without a chain the total is 0, so there is no progress to draw.
    EXPECT_EQ(content.progressTotal, 0);

    struct Idle {
        QString daw;
        QString ending;
    };
    // The name's first letter decides between "de" and "d'": "Ableton Live" is elided, "Logic Pro"
    // and "DAW" are not.
    for (const Idle& idle :
         {Idle{"Logic Pro", "de Logic Pro."}, Idle{"Ableton Live", "d'Ableton Live."}, Idle{"DAW", "de DAW."}}) {
        content = InsertionStatusBarContent::make(InsertionStatus::idle(), std::nullopt, idle.daw);
        EXPECT_EQ(content.text, "Cliquez sur un plugin pour l'insérer sur la tranche sélectionnée " + idle.ending);
        EXPECT_EQ(content.symbol, "hand.tap");
    }
}

} // namespace
