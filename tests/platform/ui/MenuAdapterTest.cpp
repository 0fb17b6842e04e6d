/*
 * Checks how menu item descriptions become Qt actions, once for a direct fill and once for a menu
 * that rebuilds itself on opening. The resulting menus are turned into lines of text for
 * comparison, and actions are triggered to prove that the callbacks are connected. State lives in
 * local variables that the callbacks capture by reference.
 */
#include "platform/ui/MenuAdapter.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <gtest/gtest.h>

using namespace orvane::platform;

namespace {

// Writes one line per action: "---" or "## title" for separators, then " >" for a submenu, "[x]"
// or "[ ]" for a checkable action and "(off)" for a disabled one, in that order.
QStringList describe(const QMenu& menu) {
    QStringList lines;
    for (QAction* action : menu.actions()) {
        QString line =
            action->isSeparator() ? (action->text().isEmpty() ? "---" : "## " + action->text()) : action->text();
        if (action->menu())
            line += " >";
        if (action->isCheckable())
            line += action->isChecked() ? " [x]" : " [ ]";
        if (!action->isEnabled())
            line += " (off)";
        lines.append(line);
    }
    return lines;
}

TEST(MenuAdapter, EveryKindOfItemBecomesItsAction) {
    int pressed = 0;
    QString picked;
    MenuItem quit = MenuItem::button("Quitter", [&] { ++pressed; }, {"Ctrl+Q", "F1"});
    quit.help = "Ferme tout";
    MenuItem off = MenuItem::button("Indisponible", [] {});
    off.enabled = false;
    MenuItem onOption = MenuItem::button("Roue", [&] { picked = "wheel"; });
    onOption.checked = true;
    // A section is laid flat into the menu as a titled separator followed by its items, so these
    // six items give eight actions, with the picker at index 6 and the submenu at 7.
    const QList<MenuItem> items = {
        quit,
        MenuItem::toggle("Raccourci secondaire", true, [] {}),
        MenuItem::separator(),
        MenuItem::section("Réglages", {off, MenuItem::text("⚠︎ ⌥ Espace est déjà utilisé")}),
        MenuItem::picker("⌥ Espace ouvre", {MenuItem::button("Recherche", [&] { picked = "quick"; }), onOption}),
        MenuItem::submenu("Plus", {MenuItem::button("Journal", [] {})}),
    };

    QMenu menu;
    MenuAdapter::fill(menu, items);
    EXPECT_EQ(describe(menu),
              (QStringList{"Quitter", "Raccourci secondaire [x]", "---", "## Réglages", "Indisponible (off)",
                           "⚠︎ ⌥ Espace est déjà utilisé (off)", "⌥ Espace ouvre >", "Plus >"}));

    QAction* first = menu.actions().first();
    EXPECT_EQ(first->shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl+Q"), QKeySequence("F1")}));
    EXPECT_EQ(first->toolTip(), "Ferme tout");
    first->trigger();
    EXPECT_EQ(pressed, 1);

    QMenu* picker = menu.actions()[6]->menu();
    // A picker makes all its options checkable, even the one whose checked state was never set.
    EXPECT_EQ(describe(*picker), (QStringList{"Recherche [ ]", "Roue [x]"}));
    ASSERT_NE(picker->actions()[0]->actionGroup(), nullptr);
    EXPECT_TRUE(picker->actions()[0]->actionGroup()->isExclusive());
    // Choosing an option runs that option's own callback.
    picker->actions()[0]->trigger();
    EXPECT_EQ(picked, "quick");
    EXPECT_EQ(describe(*menu.actions()[7]->menu()), QStringList{"Journal"});
}

TEST(MenuAdapter, AnAttachedMenuIsRebuiltEachTimeItOpens) {
    bool on = false;
    QMenu menu;
    // The builder reads the flag each time it runs, so a rebuild shows the current value.
    MenuAdapter::attach(menu, [&] {
        return QList<MenuItem>{MenuItem::toggle("Option", on, [&] { on = !on; }),
                               MenuItem::submenu("Sous-menu", {MenuItem::text(on ? "oui" : "non")})};
    });
    // The menu is already filled on attachment, before it has ever opened.
    EXPECT_EQ(describe(menu), (QStringList{"Option [ ]", "Sous-menu >"}));

    // The click flips the flag; the signal, emitted by hand, stands for the next opening and
    // triggers the rebuild.
    menu.actions().first()->trigger();
    emit menu.aboutToShow();
    EXPECT_EQ(describe(menu), (QStringList{"Option [x]", "Sous-menu >"}));
    EXPECT_EQ(describe(*menu.actions()[1]->menu()), QStringList{"oui (off)"});

    // The submenus of earlier builds go away.
    for (int i = 0; i < 5; ++i)
        emit menu.aboutToShow();
    // Replaced submenus are deleted later, so their deletion is delivered here before counting.
    // Only the submenu of the latest build may remain a child of the menu.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly).size(), 1);
}

} // namespace
