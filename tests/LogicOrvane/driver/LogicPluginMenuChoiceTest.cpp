// The choice of another maker's plug-in in an open slot menu, against menus built here: the
// effects-menu check, the category and manufacturer walk with its notes and one-time listings,
// and the failures, each closing the menu with Escape.

#include "LogicOrvane/capture/LogicCaptureGuard.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/MenuItems.h"
#include "platform/InputSynth.h"
#include "platform/ax/Application.h"
#include "platform/ax/Node.h"
#include "tests/LogicOrvane/driver/LazyLogicDriver.h"
#include "tests/LogicOrvane/driver/LogicDriverFixture.h"
#include "tests/LogicOrvane/driver/LogicOpenMenu.h"
#include "tests/sim/RuntimeFolder.h"

#include <gtest/gtest.h>

#include <memory>

using namespace orvane;
using namespace orvane::logic;
using orvane::logic::testing::LogicDriverFixture;
using orvane::platform::ax::Application;
using orvane::platform::ax::Error;
using orvane::platform::ax::Node;
using NodePtr = std::shared_ptr<Node>;

namespace {

using M = orvane::logic::testing::MenuTree;

// Below the two Audio Units categories come the makers, then their plug-ins. Pro-Q 3 goes one
// level deeper, to its channel variants, so it is a submenu and not the item to press in the end.
const std::vector<M> menuTree = {
    {"Aucun module"},
    {"Réverbération", {{"ChromaVerb"}}},
    {"Audio Units",
     {{"FabFilter", {{"Pro-Q 3", {{"Mono"}, {"Stéréo"}}}}},
      {"Soundtoys Inc.", {{"EchoBoy"}}},
      {"Valhalla DSP", {{"ValhallaRoom"}, {"Supermassive"}}}}},
    {"AU Instruments", {{"Arturia", {{"Pigments"}}}}},
};

// Menus hang from the root of a bare application, with no simulated Logic behind it. The driver is
// handed the menu to work on, so a test can build several in turn.
class LogicPluginMenuChoiceTest : public ::testing::Test, protected LogicDriverFixture {
protected:
    void SetUp() override {
        prefer("fr");
        app = Application::make(pid, clock);
        accessibility.addApplication(app);
    }
    AXNode menu(const std::vector<M>& items) { return AXNode(addMenu(app->root(), items)->element()); }
    // Each press recorded; the menu stays open.
    NodePtr addMenu(const NodePtr& parent, const std::vector<M>& items) {
        return orvane::logic::testing::addMenuTree(parent, items,
                                                   [this](const NodePtr& node, const M& item, const QString&) {
                                                       node->addAction("AXPress", [this, title = item.title](Node&) {
                                                           pressed << title;
                                                           return Error::Success;
                                                       });
                                                   });
    }
    // The last argument is made from the name, so "EchoBoy" gives "aufx:EchoBoy", whatever the
    // type.
    static InsertionRequest request(const QString& name, const QString& maker, PluginType type = PluginType::effect) {
        return InsertionRequest(name, maker, type, "aufx:" + name);
    }
    // Returns the insertion error the work throws, or nothing if it finishes. An exception of
    // another type is not caught and fails the test.
    template <typename Work> std::optional<InsertionError> failure(Work&& work) {
        try {
            work();
        } catch (const InsertionError& error) {
            return error;
        }
        return std::nullopt;
    }

    sim::RuntimeFolder runtime;
    platform::InputSynth synth{clock};
    CaptureTestTrack testTrack;
    LegacyMenuDumpOnce legacyDump;
    // GoogleTest builds a new fixture for each test, so what the driver does once per process
    // starts afresh in each of them and the tests do not depend on their order.
    OncePerProcess once;
    // Built from the two members above, which therefore have to be declared before it.
    LogicCaptureGuard guard{testTrack, legacyDump};
    std::shared_ptr<Application> app;
    QStringList pressed;
    QStringList journal;

    orvane::logic::testing::LazyLogicDriver driver{
        pid, journal,
        [this] { return LogicServices{defaults, queue, clock, workspace, paths, prompter, synth, once, &guard}; }};
};

// The top level of menuTree as the driver logs it. The two must be changed together.
const QString rootLine = QString::fromUtf8("info: Menu : Aucun module · Réverbération · Audio Units · AU Instruments");

TEST_F(LogicPluginMenuChoiceTest, AnEffectsMenuIsRefusedOnlyFromTheInstrumentSlot) {
    // An effect category such as "Reverb" gets the menu refused, even in English under a French
    // preference. An instrument title beside it, "Sampler" or "Synthétiseur", clears the menu, and
    // "Reverb Pack" is not taken for the category.
    const struct {
        std::vector<M> items;
        bool refused;
    } cases[] = {
        {{{"Réverbération"}, {"Delay"}, {"Sampler"}}, false},
        {{{"Reverb"}, {"Audio Units"}}, true},
        {{{"Réverbération"}, {"Synthétiseur"}}, false},
        {{{"Audio Units"}, {"Reverb Pack"}}, false},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that a refusal is compared with exactly one line.
        journal.clear();
        const auto error = failure([&] { driver().checkNotEffectsMenu(menu(c.items)); });
        EXPECT_EQ(error.has_value(), c.refused) << c.items.front().title.toStdString();
        if (c.refused) {
            EXPECT_EQ(*error, InsertionError::slotsNotFound(InsertionSlot::instrument));
            EXPECT_EQ(journal, QStringList{QString::fromUtf8(
                                   "error: Le menu ouvert ressemble à un menu d'effets : le slot repéré n'est pas "
                                   "l'Instrument.")});
        }
    }

    // The same menu is used for both slots: the instrument slot refuses it, the audio effect slot
    // accepts it.
    const AXNode effects = menu(menuTree);
    const auto refused = failure(
        [&] { driver().chooseInOpenMenu(effects, InsertionSlot::instrument, request("Pro-Q 3", "FabFilter")); });
    EXPECT_EQ(refused, InsertionError::slotsNotFound(InsertionSlot::instrument));
    EXPECT_EQ(synth.log().size(), 4); // Escape, sent again since the menu built here stays open
    // The refusal comes before anything in the menu is pressed.
    EXPECT_TRUE(pressed.isEmpty());

    journal.clear();
    // The hyphen in "Fab-Filter" still leads to the "FabFilter" submenu, without the
    // approximate-match warning seen in the next test. The logged path shows the title as the menu
    // has it.
    driver().chooseInOpenMenu(effects, InsertionSlot::audioFX, request("Pro-Q 3", "Fab-Filter"));
    // Only the final variant is pressed, not the submenus that lead to it. Of Mono and Stéréo, the
    // stereo one is taken by default.
    EXPECT_EQ(pressed, QStringList{QString::fromUtf8("Stéréo")});
    EXPECT_EQ(journal, (QStringList{rootLine, QString::fromUtf8("info: Chemin : Audio Units › FabFilter › Pro-Q 3"),
                                    QString::fromUtf8("info: Variantes proposées : Mono, Stéréo"),
                                    QString::fromUtf8("info: Variante choisie : « Stéréo » (Stéréo par défaut)."),
                                    QString::fromUtf8("info: Élément cliqué : « Pro-Q 3 › Stéréo »")}));
}

TEST_F(LogicPluginMenuChoiceTest, AManufacturerFoundApproximatelyIsNotedAndTheMakersListedOncePerProcess) {
    const AXNode tree = menu(menuTree);
    // "Soundtoys" has no submenu of its own, so the search goes on in "Soundtoys Inc.". The item
    // is only returned here, not pressed.
    EXPECT_EQ(driver().findPluginItem(tree, request("EchoBoy", "Soundtoys")).title(), "EchoBoy");
    EXPECT_EQ(
        journal,
        (QStringList{rootLine,
                     QString::fromUtf8("warning: Sous-menu « Soundtoys » absent d'Audio Units : recherche dans le "
                                       "sous-menu voisin « Soundtoys Inc. » (correspondance approchée)."),
                     QString::fromUtf8("info: Fabricants d'Audio Units (relevé unique pour cette session) : "
                                       "FabFilter, Soundtoys Inc., Valhalla DSP"),
                     QString::fromUtf8("info: Chemin : Audio Units › Soundtoys Inc. › EchoBoy")}));

    // Emptied so that the checks below see only what the second search logs.
    journal.clear();
    const auto error = failure([&] { driver().findPluginItem(tree, request("Decapitator", "Soundtoys")); });
    // The path in the error keeps the maker as requested, and the note says which neighbouring
    // submenu was searched in its place.
    EXPECT_EQ(error, InsertionError::auPluginNotInMenu(
                         "Decapitator", QString::fromUtf8("Audio Units › Soundtoys"),
                         QString::fromUtf8("sous-menu « Soundtoys » absent, recherche faite dans le sous-menu voisin "
                                           "« Soundtoys Inc. »")));
    // The makers were listed by the first search and are not listed again. The content of the
    // maker's submenu has its own one-time listing, which appears only now that a plug-in is
    // missing from it.
    EXPECT_FALSE(journal.join("\n").contains("Fabricants")) << journal.join("\n").toStdString();
    EXPECT_TRUE(journal.contains(QString::fromUtf8(
        "info: Contenu d'Audio Units › Soundtoys Inc. (relevé unique pour cette session, 1 élément) : EchoBoy")))
        << journal.join("\n").toStdString();
    EXPECT_TRUE(pressed.isEmpty()); // populated submenus are never pressed
}

TEST_F(LogicPluginMenuChoiceTest, CategoriesByTypeThenTheWholeMenuThenTheFailures) {
    const AXNode tree = menu(menuTree);
    // A generator its maker files under AU Instruments.
    EXPECT_EQ(driver().findPluginItem(tree, request("Pigments", "Arturia", PluginType::generator)).title(), "Pigments");
    // The path shows that a generator is also looked for outside Audio Units, under AU
    // Instruments.
    EXPECT_EQ(journal.last(), QString::fromUtf8("info: Chemin : AU Instruments › Arturia › Pigments"));

    // Filed under another maker: found by the whole-menu search.
    journal.clear();
    // The FabFilter submenu exists but lacks this plug-in, which sits under Valhalla DSP. The
    // search warns, widens to the whole menu and still succeeds.
    EXPECT_EQ(driver().findPluginItem(tree, request("Supermassive", "FabFilter")).title(), "Supermassive");
    EXPECT_TRUE(
        journal.contains(QString::fromUtf8("warning: « Supermassive » absent du sous-menu Audio Units › FabFilter.")))
        << journal.join("\n").toStdString();

    // No Audio Units at the top.
    journal.clear();
    const AXNode bare = menu({{"Aucun module"}, {"Réverbération", {{"ChromaVerb"}}}});
    const auto error = failure([&] { driver().findPluginItem(bare, request("Pro-Q 3", "FabFilter")); });
    // With no Audio Units submenu and no match elsewhere, the error carries the path that was
    // wanted and the titles at the top of the menu. ChromaVerb, one level down, is not among them.
    EXPECT_EQ(error, InsertionError::menuItemNotFound(QString::fromUtf8("Audio Units › FabFilter › Pro-Q 3"),
                                                      {"Aucun module", QString::fromUtf8("Réverbération")}));
    // The wider search is announced by a warning, even though it finds nothing in the end.
    EXPECT_TRUE(journal.contains(
        QString::fromUtf8("warning: Sous-menu « Audio Units » introuvable, recherche dans tout le menu…")))
        << journal.join("\n").toStdString();
}

TEST(LogicPluginNames, ANameMatchesWhenTheLooseComparisonAcceptsOneOfTheNames) {
    // The match is the second name in the list, and its "(Stereo)" suffix does not prevent it.
    EXPECT_TRUE(matchesAnyName("ChromaVerb", {"Space Designer", "ChromaVerb (Stereo)"}));
    EXPECT_FALSE(matchesAnyName("ChromaVerb", {"Space Designer"}));
    // An empty list of names matches nothing.
    EXPECT_FALSE(matchesAnyName("ChromaVerb", {}));
}

} // namespace
