/*
 * Checks how a partly filled set of context-menu actions is completed: an action left unset gets a
 * default that works on the stores passed in, and one already given is kept. The tests run the
 * returned functions directly instead of opening a menu. The default merge action opens a
 * top-level panel, which the fixture finds among the application's windows and deletes at the end.
 */
#include "OrvaneCore/layouts/ui/PluginMenuActions.h"

#include "OrvaneCore/favorites/HotKeyManager.h"
#include "OrvaneCore/favorites/NumpadSlotsStore.h"
#include "OrvaneCore/layouts/FormatMergeContent.h"
#include "OrvaneCore/layouts/ui/FormatMergeView.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/matching/FormatLinkStore.h"
#include "platform/fakes/FakeHotKeys.h"
#include "tests/OrvaneCore/cards/CardStoresFixture.h"
#include "tests/OrvaneCore/cards/MenuLines.h"

#include <QApplication>

using namespace orvane;
using namespace orvane::testing;

namespace {

using F = PluginFormat;

class PluginMenuActionsTest : public CardStoresFixture {
protected:
    PluginMenuActionsTest() { library.setScannedPlugins({saturn, plug("Tape", F::vst3, "tape")}); }
    // No test owns the panels it opens, so they are deleted here. The body runs before the members
    // are destroyed, so a panel goes before the library it lists. topLevelWidgets() returns a
    // copy, which the deletions do not disturb.
    ~PluginMenuActionsTest() override {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<FormatMergeView*>(window))
                delete window;
        }
    }

    // Gives null when no merge panel is visible; a hidden one does not count.
    static FormatMergeView* mergePanel() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* panel = qobject_cast<FormatMergeView*>(window); panel && panel->isVisible())
                return panel;
        }
        return nullptr;
    }

    const AudioPlugin saturn = plug("Saturn", F::au, "sat");
    platform::FakeHotKeys backend;
    HotKeyManager hotKeys{backend};
    NumpadSlotsStore numpad{stores.storeDefaults, hotKeys, stores.journal};
    FormatLinkStore links{stores.storeDefaults};
    PluginLibrary library{stores.collaborators()};
};

TEST_F(PluginMenuActionsTest, UnsetActionsOpenTheMergePanelAndTheNumberPadOnTheGivenStores) {
    const PluginContextMenu::Collaborators menu =
        PluginMenuActions::completed({.insertion = &h.center, .formatLinks = &links}, &numpad, &library);
    EXPECT_EQ(menu.library, &library);

    ASSERT_TRUE(menu.numpadMenu);
    const platform::MenuItem empty = menu.numpadMenu(saturn);
    ASSERT_TRUE(menuItem(empty.children, {"4   —   Vide"}));
    menuItem(empty.children, {"4   —   Vide"})->action();
    EXPECT_EQ(numpad.digit(saturn), 4);
    // The item is built anew at each call, so the title now carries the digit just assigned.
    EXPECT_EQ(menu.numpadMenu(saturn).title, "Assigner au pavé numérique… (4)");

    // The panel lists the other cards of the library it was given.
    ASSERT_TRUE(menu.openMergePanel);
    const PluginFamily card = only({library.plugins()[0]});
    menu.openMergePanel(card);
    FormatMergeView* panel = mergePanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->windowTitle(), FormatMergeContent::title(card));
    // The library holds two plug-ins and the card is one of them, which leaves one to offer.
    ASSERT_EQ(panel->content().shown.size(), 1);
    EXPECT_EQ(panel->content().shown[0].displayName(), "Tape");
}

TEST_F(PluginMenuActionsTest, GivenActionsStayAndNoMergeWithoutALibrary) {
    QStringList calls;
    const PluginContextMenu::Collaborators menu =
        PluginMenuActions::completed({.openMergePanel = [&calls](const PluginFamily&) { calls << "merge"; },
                                      .numpadMenu =
                                          [&calls](const AudioPlugin&) {
                                              calls << "numpad";
                                              return platform::MenuItem::separator();
                                          }},
                                     &numpad, &library);
    menu.openMergePanel(only({saturn}));
    menu.numpadMenu(saturn);
    EXPECT_EQ(calls, QStringList({"merge", "numpad"}));
    EXPECT_EQ(mergePanel(), nullptr);

    // Without a library the action stays empty, so a caller has to test it before calling.
    EXPECT_FALSE(PluginMenuActions::completed({}, &numpad).openMergePanel);
}

} // namespace
