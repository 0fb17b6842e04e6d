/*
 * Compares the French texts, menu entries and launch decisions of the Hub with expected values,
 * without opening a window. A test arranges bundles, running apps or login item state through the
 * fixture, has the model refresh, then builds a TileContent or a list of MenuItem. Menu entries
 * are exercised by calling their action and looking at what changed. The content is built again
 * after a change, since titles and check marks are values set when it was made.
 */
#include "tests/OrvaneHub/HubFixture.h"

#include "OrvaneHub/HubAppDelegate.h"
#include "OrvaneHub/MenuBarContent.h"
#include "OrvaneHub/TileContent.h"
#include "OrvaneHub/TilesWindowTexts.h"
#include "family/CaptureActivity.h"
#include "family/OrvaneFamily.h"

using namespace orvane;
using namespace orvane::hub;
using namespace orvane::hub::testing;
using platform::MenuItem;

namespace {

// Starts from one Logic Pro 11.2 and its edition, both in the applications() folder. Their paths
// are kept so that a test can delete a bundle, run it or expect it in a menu.
class HubViewsTest : public HubFixture {
protected:
    void SetUp() override {
        logicPro = install(applications(), "Logic Pro", "com.apple.logic10", "11.2");
        edition = install(applications(), "LogicOrvane", "org.orvane.LogicOrvane");
    }
    // Refreshes first, so changes a test has just made on disk are in the result. Logic Pro must
    // still be installed, as front() is undefined on an empty list; the menu bar test calls
    // refresh() itself after deleting it.
    family::MemberStatus logic() {
        model().refresh();
        return model().installedStatuses().front();
    }
    // Looks at one level only; the children of a section or submenu need a call of their own.
    QStringList titles(const QList<MenuItem>& items) {
        QStringList result;
        for (const MenuItem& item : items)
            result.append(item.kind == MenuItem::Kind::separator ? QStringLiteral("—") : item.title);
        return result;
    }

    QString logicPro;
    QString edition;
};

TEST_F(HubViewsTest, ATileSaysWhatAClickOpensAndWhyTheEditionCannotStart) {
    install(paths.home + "/Applications", "Logic Pro", "com.apple.logic10", "10.8");
    TileContent tile = TileContent::make(logic(), model());
    EXPECT_EQ(tile.subtitle, "Logic Pro 11.2 · 2 copies");
    EXPECT_EQ(tile.dawLine, "Logic Pro fermé");
    EXPECT_EQ(tile.appLine, "LogicOrvane 1.0 · fermée");
    EXPECT_EQ(tile.help, "Ouvre Logic Pro, puis LogicOrvane.");
    model().setOpenDAWOnClick(false);
    EXPECT_EQ(TileContent::make(logic(), model()).help, "Ouvre LogicOrvane.");

    // With the edition gone from Applications, the Desktop copy is known through the workspace's
    // registrations, so the tile reports it as found elsewhere instead of absent.
    QDir(edition).removeRecursively();
    workspace.registered["org.orvane.LogicOrvane"] = {
        install(paths.home + "/Desktop", "LogicOrvane", "org.orvane.LogicOrvane")};
    tile = TileContent::make(logic(), model());
    EXPECT_EQ(tile.appBlock, TileContent::AppBlock::elsewhere);
    EXPECT_EQ(tile.warningTitle, "Installez LogicOrvane dans Applications");
    EXPECT_EQ(tile.warningDetail, "copie trouvée : Bureau");
    EXPECT_TRUE(tile.help.startsWith("LogicOrvane n'est pas dans le dossier Applications"));
    EXPECT_FALSE(tile.readyAppCopy);
}

TEST_F(HubViewsTest, ACaptureShowsOnTheTileOfAReadyEdition) {
    run(31, "org.orvane.LogicOrvane", edition, false);
    family::CaptureActivity(notifications, clock, paths)
        .write(true, QString("4 plugins"), "org.orvane.LogicOrvane", 31);
    const TileContent tile = TileContent::make(logic(), model());
    EXPECT_EQ(tile.captureLabel, "Capture en cours (4 plugins)");
    EXPECT_EQ(tile.captureHelp, "Le Hub ne fermera pas LogicOrvane pendant la capture.");
    EXPECT_EQ(tile.appLine, "LogicOrvane 1.0 · ouverte");
}

TEST_F(HubViewsTest, TheTileMenuChoosesTheDAWCopy) {
    const QString second = install(paths.home + "/Applications", "Logic Pro", "com.apple.logic10", "10.8");
    const family::MemberStatus status = logic();
    QStringList revealed;
    // The callback holds revealed by reference, so that list must outlive the menus built with it.
    QList<MenuItem> items = TileContent::menu(status, model(), [&](const QString& path) { revealed.append(path); });
    ASSERT_EQ(items.front().kind, MenuItem::Kind::section);
    EXPECT_EQ(items.front().title, "Copie de Logic Pro à utiliser");
    const QList<MenuItem> copies = items.front().children;
    EXPECT_EQ(titles(copies),
              (QStringList{"Automatique (Logic Pro 11.2)", "Logic Pro 11.2 — com.apple.logic10 — " + logicPro,
                           "Logic Pro 10.8 — com.apple.logic10 — " + second}));
    EXPECT_TRUE(copies[0].checked);
    // Entry 0 is the automatic choice, so index 2 is the 10.8 copy in the home folder. Its path
    // becomes the preference, although the automatic entry would take 11.2.
    copies[2].action();
    EXPECT_EQ(model().preferredDAWCopyPath(status.member), second);
    // The status from before the choice is reused: the moved check mark comes from the model's
    // preference.
    items = TileContent::menu(status, model(), [&](const QString& path) { revealed.append(path); });
    EXPECT_FALSE(items.front().children[0].checked);
    EXPECT_TRUE(items.front().children[2].checked);
    EXPECT_EQ(titles(items.mid(1)),
              (QStringList{"—", "Ouvrir Logic Pro et LogicOrvane", "Ouvrir seulement Logic Pro",
                           "Ouvrir seulement LogicOrvane", "—", "Afficher Logic Pro dans le Finder",
                           "Afficher LogicOrvane dans le Finder"}));
    items.last().action();
    EXPECT_EQ(revealed, QStringList{edition});
}

TEST_F(HubViewsTest, TheMenuBarMenuFollowsTheModel) {
    const MenuBarContent::Actions actions{[] {}, [] {}, [] {}};
    EXPECT_EQ(
        titles(MenuBarContent::items(model(), actions)),
        (QStringList{"Ouvrir la fenêtre des DAW", "—", "Ouvrir Logic Pro et LogicOrvane", "—", "Mode automatique",
                     "Ouvrir aussi le DAW au clic", "Quand un DAW se ferme", "Ouvrir avec le Mac", "—", "Actualiser",
                     "Exporter le diagnostic sur le Bureau", "—", "À propos de OrvaneHub", "Quitter OrvaneHub"}));
    run(5, "com.apple.logic10", logicPro, false);
    model().refresh();
    // Positions count separators, as in the full list above: 2 opens the edition, 4 is the
    // automatic mode, 6 the submenu for a closing DAW, 7 the login item. Adding an entry shifts
    // them. As Logic Pro now runs, entry 2 no longer offers to open it.
    QList<MenuItem> items = MenuBarContent::items(model(), actions);
    EXPECT_EQ(items[2].title, "Ouvrir LogicOrvane");
    items[4].action();
    EXPECT_TRUE(model().autoMode());
    items = MenuBarContent::items(model(), actions);
    EXPECT_TRUE(items[4].checked);
    const QList<MenuItem> options = items[6].children;
    EXPECT_EQ(titles(options), (QStringList{"Demander", "Quitter l'app Orvane", "Laisser l'app ouverte"}));
    EXPECT_TRUE(options[0].checked);
    options[2].action();
    EXPECT_EQ(model().dawQuitAction(), DAWQuitAction::keep);
    // Awaiting approval counts as switched on: the entry is checked, and its action unregisters
    // instead of registering again.
    loginItems.currentStatus = platform::LoginItemStatus::requiresApproval;
    model().refresh();
    items = MenuBarContent::items(model(), actions);
    EXPECT_TRUE(items[7].checked);
    items[7].action();
    EXPECT_EQ(loginItems.unregistrations, 1);

    QDir(logicPro).removeRecursively();
    model().refresh();
    EXPECT_EQ(titles(MenuBarContent::items(model(), actions)).mid(0, 4),
              (QStringList{"Ouvrir la fenêtre des DAW", "—", "Aucun DAW de la famille installé", "—"}));
}

TEST_F(HubViewsTest, AnEntryWhoseEditionIsAbsentSaysSo) {
    QDir(edition).removeRecursively();
    EXPECT_EQ(MenuBarContent::itemTitle(logic(), true), "Ouvrir Logic Pro et LogicOrvane (app absente)");
    EXPECT_EQ(MenuBarContent::itemTitle(logic(), false), "Ouvrir LogicOrvane (app absente)");
}

TEST_F(HubViewsTest, TheWindowTextsNameTheFamily) {
    EXPECT_EQ(TilesWindowTexts::emptyDescription(),
              "DAW cherchés : Logic Pro, Ableton Live. Installez-en un, puis cliquez sur « Actualiser ».");
    // The list of missing members depends on a scan, unlike emptyDescription(), which takes no
    // model and names the whole family.
    model().refresh();
    EXPECT_EQ(TilesWindowTexts::notInstalled(model()), "Non installé : Ableton Live");
    EXPECT_EQ(TilesWindowTexts::modeLabel(true), "Mode automatique");
    EXPECT_EQ(TilesWindowTexts::modeHelp(false), "Les apps Orvane se lancent par un clic sur une tuile.");
}

// applicationWillFinishLaunching must come first: it gets the arguments that decide what
// applicationDidFinishLaunching returns. Without the flag that is true; with --login-item it is
// false.
TEST_F(HubViewsTest, ALaunchAtLoginKeepsTheWindowClosed) {
    HubAppDelegate ordinary(model());
    ordinary.applicationWillFinishLaunching({"OrvaneHub"});
    EXPECT_TRUE(ordinary.applicationDidFinishLaunching());
    HubAppDelegate atLogin(model());
    atLogin.applicationWillFinishLaunching({"OrvaneHub", "--login-item"});
    EXPECT_TRUE(atLogin.launchedAsLoginItem());
    EXPECT_FALSE(atLogin.applicationDidFinishLaunching());
}

} // namespace
