// The plug-in search in slot menus: its menu operations and searches against menus built here, the
// capture's strip guard, and the search in the French slot menus of the simulated Logic in process,
// on a virtual clock.

#include "LogicOrvane/capture/LogicCaptureGuard.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/MenuItems.h"
#include "platform/ax/Application.h"
#include "platform/ax/Node.h"
#include "platform/fakes/FakeComponentRegistry.h"
#include "tests/LogicOrvane/driver/LazyLogicDriver.h"
#include "tests/LogicOrvane/driver/LogicDriverFixture.h"
#include "tests/LogicOrvane/driver/LogicOpenMenu.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace orvane;
using namespace orvane::logic;
using namespace std::chrono_literals;
using orvane::logic::testing::LogicDriverFixture;
using orvane::platform::ax::Application;
using orvane::platform::ax::Node;
using orvane::platform::ax::Value;
using Language = orvane::sim::logic::LogicTexts::Language;
using NodePtr = std::shared_ptr<Node>;

namespace {

using M = orvane::logic::testing::MenuTree;

// Runs the search for a plug-in's menu item on two kinds of menus and compares the item found and
// the journal that tells how it was reached. The first fixture adds complete trees to a scripted
// application; expected items are looked up in the same tree by their titles. The second one
// derives from it, starts the simulated Logic and opens real slot menus whose submenus have to be
// pressed, so there items are named by handle. Journal, test track and dump marker are shared with
// the driver through the fixture, so tests clear or reset them between searches.
const std::vector<M> stereoVariants = {{"Mono"}, {"Stéréo"}};

// Trees are built from nodes while the driver answers in AXNode; wrapping gives both sides of a
// comparison the same type.
AXNode ax(const NodePtr& node) {
    return AXNode(node->element());
}

// The item at `path` of titles below `menu`.
AXNode itemAt(const AXNode& menu, const QStringList& path) {
    // Goes down one menu per title. The path needs at least one title, as the last item found is
    // dereferenced at the end.
    AXNode current = menu;
    std::optional<AXNode> item;
    for (const QString& title : path) {
        // Without this, a title missing at this level would pass for found, with the item of the
        // level above.
        item.reset();
        for (const AXNode& candidate : menuItems(current)) {
            // There is no early exit, so of several items with the same title in one menu the last
            // is taken.
            if (candidate.title() == title)
                item = candidate;
        }
        EXPECT_TRUE(item) << title.toStdString();
        // The expectation above records the failure without leaving the function, so a valid node
        // is returned in place of an item.
        if (!item)
            return menu;
        // An item without a submenu leaves the current menu as it is, which is what the last title
        // of a path to a plain item needs.
        if (const auto submenu = menuChild(*item))
            current = *submenu;
    }
    return *item;
}

// A request for one of Logic's own plug-ins, unless the manufacturer is given. Without a category
// the search has to find its way from the root of the menu; the capture flag is what allows the
// legacy menu to be dumped.
InsertionRequest request(const QString& name, std::optional<QString> category = std::nullopt, bool capture = false,
                         const QString& manufacturer = QStringLiteral("Logic Pro")) {
    InsertionRequest made(name, manufacturer, PluginType::effect, QStringLiteral("logic-") + name);
    made.isNative = true;
    made.nativeCategory = std::move(category);
    made.isCapture = capture;
    return made;
}

class LogicMenuSearchTest : public ::testing::Test, protected LogicDriverFixture {
protected:
    // The language is set before a test first asks for the driver.
    void SetUp() override { prefer("fr"); }

    // May be called several times in a test: the application is made and registered once, and
    // later trees are added beside the earlier ones, whose items stay valid for comparison.
    AXNode scriptedMenu(const std::vector<M>& items) {
        if (!scripted) {
            scripted = Application::make(pid, clock);
            accessibility.addApplication(scripted);
        }
        return ax(orvane::logic::testing::addMenuTree(scripted->root(), items));
    }

    CaptureTestTrack testTrack;
    LegacyMenuDumpOnce legacyDump;
    // Built on the two members above, which must therefore come first. Tests act on those directly
    // and the driver sees the change through the guard.
    LogicCaptureGuard guard{testTrack, legacyDump};
    QStringList journal;
    std::shared_ptr<Application> scripted;

    // The services come from a function rather than as values, so they are taken from the fixture
    // when it is called. The driver is declared last because it uses the journal and the guard: it
    // is then destroyed before them.
    orvane::logic::testing::LazyLogicDriver driver{pid, journal, [this] {
                                                       return LogicServices{defaults,
                                                                            queue,
                                                                            clock,
                                                                            workspace,
                                                                            paths,
                                                                            prompter,
                                                                            platform::InputSynth::shared(),
                                                                            OncePerProcess::shared(),
                                                                            &guard};
                                                   }};
};

// A French slot menu: categories, a grouping submenu, a root instrument with variants, a folder,
// two legacy submenus and the Audio Units.
const std::vector<M> frenchMenu = {
    {"Aucun module"},
    {"Égaliseur",
     {{"Channel EQ", stereoVariants},
      {"Linear Phase EQ", stereoVariants},
      {"Collection d'égaliseurs vintage", {{"Vintage Console EQ", stereoVariants}, {"Vintage Tube EQ"}}}}},
    {"Réverbération", {{"ChromaVerb", stereoVariants}}},
    {"ES P (Polyphonic Synth)", stereoVariants},
    {"Instrument externe", stereoVariants},
    {"Studio", {{"Studio Piano"}, {"Studio Bass"}}},
    {"Anciens modules", {{"Dynamique", {{"Silver Compressor", stereoVariants}}}}},
    {"Legacy", {{"Old Thing"}}},
    {"Audio Units", {{"Acme", {{"Acme Verb", stereoVariants}}}}},
};

// Categories are asked for in English and found under French titles, « EQ » leading to « Égaliseur
// ». The journal tells which step succeeded: « Silver Compressor » has no « Dynamique » at the
// root, so the exact pass fails, the approximate pass is announced, and the walk of the legacy
// submenu finds it.
TEST_F(LogicMenuSearchTest, FindsLogicsOwnPluginsInTheirPlacesAndSaysWhere) {
    const struct {
        const char* plugin;
        std::optional<QString> category;
        QStringList found;
        QStringList journal;
    } cases[] = {
        {"Channel EQ", "EQ", {"Égaliseur", "Channel EQ"}, {"info: Chemin natif : Égaliseur › Channel EQ"}},
        {"Vintage Tube EQ",
         "EQ",
         {"Égaliseur", "Collection d'égaliseurs vintage", "Vintage Tube EQ"},
         {"info: Chemin natif : Égaliseur › Collection d'égaliseurs vintage › Vintage Tube EQ"}},
        // A root item whose submenu holds only channel variants is a plug-in.
        {"ES P",
         std::nullopt,
         {"ES P (Polyphonic Synth)"},
         {"info: Alias recherchés : ES P · ES P (Polyphonic Synth)",
          "info: Chemin natif : ES P (Polyphonic Synth) (racine du menu)"}},
        // Logic translates External Instrument.
        {"External Instrument",
         std::nullopt,
         {"Instrument externe"},
         {"info: Alias recherchés : External Instrument · Instrument externe · Externes Instrument · Instrumento "
          "externo · Strumento esterno",
          "info: Chemin natif : Instrument externe (racine du menu)"}},
        // A root folder that matches by prefix is not; its submenu is searched one level down.
        {"Studio Piano", std::nullopt, {"Studio", "Studio Piano"}, {"info: Chemin natif : Studio › Studio Piano"}},
        // Not one of the 14 categories: searched without a category.
        {"ChromaVerb", "Reverbs", {"Réverbération", "ChromaVerb"}, {"info: Chemin natif : Réverbération › ChromaVerb"}},
        {"Silver Compressor",
         "Dynamics",
         {"Anciens modules", "Dynamique", "Silver Compressor"},
         {"info: Pas de correspondance exacte pour « Silver Compressor » : recherche approchée…",
          "info: Trouvé en parcourant tout le sous-menu « Anciens modules » : Anciens modules › Dynamique › Silver "
          "Compressor"}},
    };
    // One tree serves all the cases: a search leaves nothing behind in it that the next one would
    // depend on.
    const AXNode menu = scriptedMenu(frenchMenu);
    for (const auto& c : cases) {
        journal.clear();
        // The root titles are left empty here, since they only serve the error raised when nothing
        // is found.
        const AXNode item = driver().menuSearch().findNativePluginItem(menu, request(c.plugin, c.category), {});
        EXPECT_EQ(item, itemAt(menu, c.found)) << c.plugin;
        EXPECT_EQ(journal, c.journal) << c.plugin;
    }
}

// The journal follows the order of the fallbacks: approximate pass, category, legacy submenu,
// whole menu, then the error. « Anciens modules » counts 2 items, « Dynamique » and « Silver
// Compressor », because the variants below the latter are not walked.
TEST_F(LogicMenuSearchTest, APluginAbsentEverywhereFailsAfterSayingWhereItWasLookedFor) {
    const AXNode menu = scriptedMenu(frenchMenu);
    const QStringList rootTitles{"Aucun module", "Égaliseur"};
    try {
        driver().menuSearch().findNativePluginItem(menu, request("Match EQ", "EQ"), rootTitles);
        // Reached only if the search returns; without it, a wrong match would pass unnoticed.
        ADD_FAILURE() << "found";
    } catch (const InsertionError& error) {
        // The error names category and plug-in as requested, in English, and carries the root
        // titles exactly as the caller gave them.
        EXPECT_EQ(error, InsertionError::menuItemNotFound("EQ › Match EQ (plugin natif de Logic)", rootTitles));
    }
    // The legacy walk covers the first legacy submenu only; the whole menu leaves both out, and
    // Logic's own plug-ins' submenus and a plug-in's variants closed.
    EXPECT_EQ(journal,
              QStringList({"info: Pas de correspondance exacte pour « Match EQ » : recherche approchée…",
                           "warning: « Match EQ » absent de « Égaliseur » : Channel EQ, Linear Phase EQ, Collection "
                           "d'égaliseurs vintage",
                           "info: « Match EQ » absent de tout le sous-menu « Anciens modules » (2 éléments parcourus).",
                           "info: « Match EQ » absent de tout le menu (12 éléments parcourus)."}));

    journal.clear();
    // The only root item is a legacy submenu, so its one entry is counted by the legacy walk and
    // the whole menu, which leaves it out, counts 0.
    const AXNode small = scriptedMenu({{"Legacy", {{"Old Thing"}}}});
    EXPECT_THROW(driver().menuSearch().findNativePluginItem(small, request("Phat FX"), {}), InsertionError);
    // The first line is skipped; the point here is the two counts and their singular form, used
    // for 0 as well as for 1.
    EXPECT_EQ(journal.mid(1), QStringList({"info: « Phat FX » absent de tout le sous-menu « Legacy » (1 élément "
                                           "parcouru).",
                                           "info: « Phat FX » absent de tout le menu (0 élément parcouru)."}));
}

// A name that begins another is tried both ways: « Distortion » must not stand in for « Distortion
// II », nor the reverse, whether the request has a category or not. « Modulation » begins «
// Modulation Delay » too, but it is a folder.
TEST_F(LogicMenuSearchTest, APluginLogicDoesNotListIsTakenNeitherForAnotherOfItsOwnNorForAFolder) {
    // Neither Distortion II nor Modulation Delay is listed; Distortion is, in its category, or
    // only in a folder that the whole menu's walk alone reaches.
    const AXNode menu = scriptedMenu({
        {"Distorsion", {{"Clip Distortion", stereoVariants}, {"Distortion", stereoVariants}}},
        {"Dynamique", {{"DeEsser", stereoVariants}}},
        {"Modulation", {{"Chorus", stereoVariants}, {"Flanger", stereoVariants}}},
        {"Vintage B3 Organ", stereoVariants},
    });
    const AXNode onlyTheSecond = scriptedMenu({{"Distorsion", {{"Distortion II", stereoVariants}}}});
    const AXNode deep = scriptedMenu({{"Favoris", {{"Guitare", {{"Distortion", stereoVariants}}}}}});
    const struct {
        const char* plugin;
        std::optional<QString> category;
        // A reference to one of the three menus above, which outlive the table.
        const AXNode& menu;
        QStringList found; // empty: not found
    } cases[] = {
        {"Distortion II", "Distortion", menu, {}},
        {"Distortion II", std::nullopt, deep, {}},
        {"Distortion", "Distortion", onlyTheSecond, {}},
        // The category's folder, which the root search and the whole menu's walk both meet.
        {"Modulation Delay", "Modulation", menu, {}},
        {"Modulation Delay", std::nullopt, menu, {}},
        {"Distortion", "Distortion", menu, {"Distorsion", "Distortion"}},
        {"Distortion", std::nullopt, deep, {"Favoris", "Guitare", "Distortion"}},
        {"Chorus", "Modulation", menu, {"Modulation", "Chorus"}},
        // A title beginning the name still matches when it names none of Logic's plug-ins, or is
        // one of the plug-in's own names.
        {"DeEsser 2", "Dynamics", menu, {"Dynamique", "DeEsser"}},
        {"Vintage B3", std::nullopt, menu, {"Vintage B3 Organ"}},
    };
    for (const auto& c : cases) {
        journal.clear();
        try {
            const AXNode item = driver().menuSearch().findNativePluginItem(c.menu, request(c.plugin, c.category), {});
            // When nothing should be found, the item is compared with the menu itself, which no
            // search result equals, so that returning at all fails the case.
            EXPECT_EQ(item, c.found.isEmpty() ? c.menu : itemAt(c.menu, c.found)) << c.plugin << "\n"
                                                                                  << journal.join("\n").toStdString();
        } catch (const InsertionError& error) {
            // The exception is the right outcome only for a case without a path.
            EXPECT_TRUE(c.found.isEmpty()) << c.plugin << ": " << error.message().toStdString();
            EXPECT_EQ(error.kind(), InsertionError::Case::menuItemNotFound) << c.plugin;
        }
    }
}

// Four searches tell apart the three conditions of a dump: the request is a capture, the legacy
// submenu is reached, and no dump was made since the last reset.
TEST_F(LogicMenuSearchTest, ACaptureDumpsTheLegacyMenuOncePerBatch) {
    const AXNode menu = scriptedMenu(frenchMenu);
    // The 4 elements are the folder, the plug-in and its two variants. The tree is a single
    // journal entry with line breaks, indented by four more spaces per level.
    const QStringList dump = {
        "info: Contenu du sous-menu « Anciens modules » (4 éléments) :",
        "info:     Dynamique\n        Silver Compressor\n            Mono\n            Stéréo",
    };
    driver().menuSearch().findNativePluginItem(menu, request("Silver Compressor", std::nullopt, true), {});
    // The dump comes right after the line announcing the approximate pass, before the result of
    // the walk.
    EXPECT_EQ(journal.mid(1, 2), dump);
    journal.clear();
    driver().menuSearch().findNativePluginItem(menu, request("Silver Compressor", std::nullopt, true), {});
    EXPECT_FALSE(journal.contains(dump.first()));
    legacyDump.reset();
    journal.clear();
    // An ordinary search neither dumps the menu nor uses up the dump: the capture that follows,
    // with no reset in between, still makes it.
    driver().menuSearch().findNativePluginItem(menu, request("Silver Compressor", std::nullopt, false), {});
    EXPECT_FALSE(journal.contains(dump.first()));
    driver().menuSearch().findNativePluginItem(menu, request("Silver Compressor", std::nullopt, true), {});
    EXPECT_TRUE(journal.contains(dump.first()));
}

// A group is a submenu holding plug-ins; one holding only channel formats belongs to a plug-in. «
// Thing » is recognised by its variants alone, as its title says nothing.
TEST_F(LogicMenuSearchTest, CategoryGroupsSkipPluginsAndVariantMenus) {
    const AXNode category = scriptedMenu({
        {"Channel EQ", stereoVariants},
        {"Thing", {{"Mono"}, {"Stéréo"}, {"Surround 5.1"}}},
        {"Vintage EQ Collection", {{"Vintage Console EQ"}, {"Vintage Tube EQ"}}},
    });
    // « Stéréo » exists in two variant menus, so finding nothing proves that neither was entered.
    EXPECT_EQ(driver().menuSearch().searchCategoryGroups(category, {"Stéréo"}, false), std::nullopt);
    const auto found = driver().menuSearch().searchCategoryGroups(category, {"Vintage Tube EQ"}, false);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->first, itemAt(category, {"Vintage EQ Collection", "Vintage Tube EQ"}));
    EXPECT_EQ(found->second, "Vintage EQ Collection");

    // A plug-in item has either no submenu or one made of variants only; a submenu with other
    // titles makes it a group.
    EXPECT_TRUE(driver().menuSearch().isPluginLeafItem(itemAt(category, {"Channel EQ"})));
    EXPECT_FALSE(driver().menuSearch().isPluginLeafItem(itemAt(category, {"Vintage EQ Collection"})));
    EXPECT_TRUE(driver().menuSearch().isPluginLeafItem(itemAt(category, {"Vintage EQ Collection", "Vintage Tube EQ"})));
    // The current menu is always finished.
    EXPECT_EQ(driver().menuSearch().collectMenuItems(category, {"Égaliseur"}, {}, true, 1, 5).size(), 3);
    // « thing » excludes « Thing » whatever the case of its letters, and the item itself is left
    // out along with its submenu. What remains is « Channel EQ », the collection and its two
    // plug-ins, 4 in all.
    const auto walked = driver().menuSearch().collectMenuItems(category, {"Égaliseur"}, {"thing"}, false, 500, 5);
    ASSERT_EQ(walked.size(), 4);
    // Paths begin with the titles passed in by the caller, while depth counts from the menu
    // walked: 0 for its own items, 1 inside the collection.
    EXPECT_EQ(walked[3].path(), QStringList({"Égaliseur", "Vintage EQ Collection", "Vintage Tube EQ"}));
    EXPECT_EQ(walked[3].depth, 1);
}

// The same words in another order are no exact match, so the first pass fails and the second
// accepts them. The journal names both titles, since what is loaded may not be what was asked for.
TEST_F(LogicMenuSearchTest, ApproximateMatchesComeInTheSecondPass) {
    const AXNode menu = scriptedMenu({{"Réverbération", {{"Space Designer (Hall)"}}}});
    const AXNode item = driver().menuSearch().findNativePluginItem(menu, request("Designer Space", "Reverb"), {});
    EXPECT_EQ(item, itemAt(menu, {"Réverbération", "Space Designer (Hall)"}));
    EXPECT_EQ(journal, QStringList({"info: Pas de correspondance exacte pour « Designer Space » : recherche approchée…",
                                    "info: Correspondance approchée : « Space Designer (Hall) » pour « Designer Space "
                                    "».",
                                    "info: Chemin natif : Réverbération › Space Designer (Hall)"}));
}

// The same title stands in three places. « Acme » skips two earlier ones for the path with its own
// folder; « Nobody » is in no path, so the first one under « Audio Units » wins over « Récents ».
TEST_F(LogicMenuSearchTest, TheWholeMenuSearchPrefersTheManufacturersPathThenAnAudioUnitsPath) {
    const AXNode menu = scriptedMenu({
        {"Récents", {{"Acme Verb"}}},
        {"Audio Units", {{"Other Co", {{"Acme Verb"}}}, {"Acme", {{"Acme Verb", stereoVariants}}}}},
    });
    const struct {
        const char* manufacturer;
        QStringList found;
    } cases[] = {
        {"Acme", {"Audio Units", "Acme", "Acme Verb"}},
        {"Nobody", {"Audio Units", "Other Co", "Acme Verb"}},
        {"Récents", {"Récents", "Acme Verb"}},
    };
    for (const auto& c : cases) {
        journal.clear();
        const auto item = driver().menuSearch().searchWholeMenu(menu, request("Acme Verb", {}, false, c.manufacturer));
        EXPECT_EQ(item, itemAt(menu, c.found)) << c.manufacturer;
        EXPECT_EQ(journal, QStringList{"info: Trouvé par recherche : " + c.found.join(" › ")});
    }
    // Finding nothing is an empty result here, whereas the search for Logic's own plug-ins throws.
    EXPECT_EQ(driver().menuSearch().searchWholeMenu(menu, request("Phat FX")), std::nullopt);
    EXPECT_EQ(driver().menuSearch().searchWholeMenu(menu, request("")), std::nullopt);

    // The first title has only « AU » and the second only « MIDI »; the item wanted must have
    // both, so without the third there is no result.
    const AXNode roots = scriptedMenu({{"Instruments AU"}, {"Audio MIDI"}, {"Effets MIDI AU contrôlés"}});
    EXPECT_EQ(driver().menuSearch().auMIDIEffectsItem(menuItems(roots)), itemAt(roots, {"Effets MIDI AU contrôlés"}));
    EXPECT_EQ(driver().menuSearch().auMIDIEffectsItem(menuItems(roots).mid(0, 2)), std::nullopt);
}

// The guard compares the inspector's strip with the test track before a capture inserts anything.
// A refusal is an exception and an error in the journal; acceptance leaves no trace.
TEST_F(LogicMenuSearchTest, TheCaptureGuardRefusesAnyStripButTheTestTrack) {
    // Called for its side effect: it creates the scripted application whose root receives the
    // strips.
    scriptedMenu({});
    const NodePtr root = scripted->root();
    const auto strip = [&](const char* name) {
        const NodePtr node = root->addChild(Node::make("AXLayoutItem"));
        node->set("AXDescription", QString::fromUtf8(name));
        return std::optional<AXNode>(ax(node));
    };
    // Turns the exception into a value, so acceptance and refusal can be compared in the same way.
    const auto refusal = [&](const std::optional<AXNode>& given) -> std::optional<InsertionError> {
        try {
            driver().requireTestTrackStrip(given);
        } catch (const InsertionError& error) {
            return error;
        }
        return std::nullopt;
    };
    // As long as no test track is set, a strip is refused whatever its name, and the error shows «
    // ? » for the track.
    EXPECT_EQ(refusal(strip("Inst 3")), InsertionError::captureTrackNotSelected("?"));
    EXPECT_EQ(journal, QStringList{"error: Capture sans piste de test : insertion refusée."});

    testTrack.setValue(QStringLiteral("Capture 1"));
    testTrack.setValue(QStringLiteral("Inst 3"));
    journal.clear();
    // Logic's short and long forms of a default name are the same track: « Inst 3 » accepts «
    // Instrument 3 ».
    EXPECT_EQ(refusal(strip("Instrument 3")), std::nullopt);
    EXPECT_EQ(refusal(strip("Capture 1")), InsertionError::captureTrackNotSelected("Inst 3"));
    // A strip with the test track's earlier name is refused but not noted as foreign, unlike «
    // Basse » just below.
    EXPECT_EQ(testTrack.foreign(), std::nullopt);
    EXPECT_EQ(refusal(strip("Basse")), InsertionError::captureTrackNotSelected("Inst 3"));
    EXPECT_EQ(testTrack.foreign(), "Basse");
    // A strip that could not be read is refused as well, and the journal calls it « introuvable ».
    EXPECT_EQ(refusal(std::nullopt), InsertionError::captureTrackNotSelected("Inst 3"));
    EXPECT_EQ(journal,
              QStringList({"error: Tranche de l'inspecteur « Capture 1 » au lieu de la piste de test « Inst 3 ».",
                           "error: Tranche de l'inspecteur « Basse » au lieu de la piste de test « Inst 3 ».",
                           "error: Tranche de l'inspecteur « introuvable » au lieu de la piste de test « Inst 3 "
                           "»."}));
}

// The simulated Logic's French slot menus, their submenus filled 300 ms after a press.
class LogicSlotMenuSearchTest : public LogicMenuSearchTest {
protected:
    void SetUp() override {
        LogicMenuSearchTest::SetUp();
        start(Language::fr, "fr");
        platform::FakeComponentRegistry registry;
        // Two effects share the name « Acme Verb » under different makers, so a search by name
        // alone would be ambiguous; the third entry is an instrument.
        registry.add(u"aufx", u"Averb", u"Acme", "Acme: Acme Verb");
        registry.add(u"aufx", u"Odly", u"Acme", "Other Co: Acme Verb");
        registry.add(u"aumu", u"Asyn", u"Acme", "Acme: Acme Synth");
        logic->setAudioUnits(registry.entries);
    }
    AXNode openSlotMenu(const QString& slot) {
        EXPECT_EQ(AXNode(logic->node(slot)->element()).perform("AXPress"), platform::ax::Error::Success);
        // The virtual clock has to pass the filling delay before the open menu is read.
        clock.sleep(300ms);
        const auto menu = driver().openMenu();
        EXPECT_TRUE(menu);
        // If no menu opened, the failure is already recorded and the application's element lets
        // the test go on with a valid node.
        return menu.value_or(AXNode(logic->node("application")->element()));
    }
    std::optional<AXNode> handle(const QString& name) {
        const auto node = logic->node(name);
        return node ? std::optional<AXNode>(AXNode(node->element())) : std::nullopt;
    }
};

TEST_F(LogicSlotMenuSearchTest, FindsLogicsOwnPluginsOpeningTheSubmenusOnTheWay) {
    const AXNode menu = openSlotMenu("inspector/strip/audioFx/1");
    const AXNode channelEQ = driver().menuSearch().findNativePluginItem(menu, request("Channel EQ", "EQ"), {});
    // Handles count items from 0 at each level: this is the first item of the sixth root item, and
    // « 5/3/2 » below is the third item of the fourth one in that same submenu.
    EXPECT_EQ(channelEQ, handle("slotMenu/5/0"));
    const AXNode tubeEQ = driver().menuSearch().findNativePluginItem(menu, request("Vintage Tube EQ", "EQ"), {});
    EXPECT_EQ(tubeEQ, handle("slotMenu/5/3/2"));
    EXPECT_EQ(journal, QStringList({"info: Chemin natif : Égaliseur › Channel EQ",
                                    "info: Chemin natif : Égaliseur › Collection d'égaliseurs vintage › Vintage Tube "
                                    "EQ"}));

    // A capture reaching the legacy menu dumps it, every submenu opened.
    journal.clear();
    // The legacy menu is the sixteenth root item. The dump opens all its submenus first, and the
    // walk must still return the right item afterwards.
    const AXNode goldVerb = driver().menuSearch().findNativePluginItem(menu, request("GoldVerb", "Reverb", true), {});
    EXPECT_EQ(goldVerb, handle("slotMenu/15/2/1"));
    EXPECT_TRUE(journal.contains("info: Contenu du sous-menu « Anciens modules » (33 éléments) :"))
        << journal.join("\n").toStdString();
    EXPECT_EQ(journal.last(), "info: Trouvé en parcourant tout le sous-menu « Anciens modules » : Anciens modules › "
                              "Réverbération › GoldVerb");

    // The window shows the menu and the submenus open down to the one opened last.
    const auto menus = logic->scene().menus;
    // Four menus for one path: the root, « Anciens modules », « Réverbération » and the variants
    // of GoldVerb. Submenus opened for the dump on other branches are closed again.
    ASSERT_EQ(menus.size(), 4);
    EXPECT_EQ(menus[0].items.first().title, "Aucun module");
    EXPECT_TRUE(menus[0].items[15].open);
    EXPECT_EQ(menus[1].items.first().title, "Dynamique");
    EXPECT_EQ(menus[2].items[1].title, "GoldVerb");
    EXPECT_EQ(menus[3].items.first().title, "Mono");
}

TEST_F(LogicSlotMenuSearchTest, TheWholeMenuSearchReadsTheLoadedSubmenusAndTheItemIsPicked) {
    // Submenus are filled from the start, since this search reads them as they are instead of
    // pressing its way down.
    logic->setSlotSubmenus(true, 0ms);
    const AXNode menu = openSlotMenu("inspector/strip/audioFx/1");
    const auto item = driver().menuSearch().searchWholeMenu(menu, request("Acme Verb", {}, false, "Acme"));
    ASSERT_TRUE(item);
    EXPECT_EQ(journal, QStringList{"info: Trouvé par recherche : Audio Units › Acme › Acme Verb"});
    // Pressing the item found shows that it is the live one: Logic records the pick with its slot
    // and full path, then closes the menu.
    EXPECT_EQ(item->perform("AXPress"), platform::ax::Error::Success);
    EXPECT_EQ(logic->slotMenuPicks(), QStringList{"inspector/strip/audioFx/1 Audio Units › Acme › Acme Verb"});
    EXPECT_EQ(driver().openMenu(), std::nullopt);

    const AXNode instruments = openSlotMenu("inspector/strip/instrument/list");
    QStringList titles;
    for (const AXNode& root : menuItems(instruments))
        titles << root.title().value_or("");
    EXPECT_EQ(titles.first(), "Aucun module");
    EXPECT_TRUE(titles.contains("ES P (Polyphonic Synth)"));
    // The Audio Units folder has another title in an instrument slot than the « Audio Units » of
    // an effect slot.
    EXPECT_EQ(titles.last(), "Instruments AU");
}

} // namespace
