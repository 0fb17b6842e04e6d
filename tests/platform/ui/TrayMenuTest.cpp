/*
 * Checks that a TrayMenu shows what its builder function returns at the moment the menu opens, and
 * where that menu goes when there is no tray. The fixture's build() reads its fields on each call,
 * so a test changes a field, emits aboutToShow as an opening menu would, and looks at the actions
 * again.
 */
#include "platform/ui/TrayMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenuBar>
#include <gtest/gtest.h>

using namespace orvane::platform;

namespace {

// Separators become a dash, so that their places are compared as well.
QStringList titles(const QMenu& menu) {
    QStringList made;
    for (const QAction* action : menu.actions())
        made << (action->isSeparator() ? QString("—") : action->text());
    return made;
}

class TrayMenuTest : public ::testing::Test {
protected:
    QList<MenuItem> build() {
        ++builds;
        MenuItem disabled = MenuItem::button("Analyse en cours…", {});
        disabled.enabled = false;
        MenuItem near = MenuItem::button("Près du curseur", {});
        // The check mark follows `position` at build time, so exactly one choice is checked for
        // "cursor" or "center".
        near.checked = position == "cursor";
        MenuItem centre = MenuItem::button("Centre de l'écran", {});
        centre.checked = position == "center";
        return {MenuItem::button("Recherche rapide", [this] { ++opened; }), MenuItem::separator(), disabled,
                MenuItem::picker("Position du panneau", {near, centre}), MenuItem::button("Quitter", {}, {"Ctrl+Q"})};
    }

    int builds = 0;
    int opened = 0;
    QString position = "center";
};

TEST_F(TrayMenuTest, TheMenuIsBuiltAgainEachTimeItOpens) {
    TrayMenu tray(
        "puzzlepiece.extension.fill", "LogicOrvane", [this] { return build(); }, [] { return true; });
    EXPECT_EQ(titles(tray.menu()),
              QStringList({"Recherche rapide", "—", "Analyse en cours…", "Position du panneau", "Quitter"}));
    EXPECT_FALSE(tray.menu().actions()[2]->isEnabled());
    EXPECT_EQ(tray.menu().actions()[4]->shortcut(), QKeySequence("Ctrl+Q"));
    QMenu* picker = tray.menu().actions()[3]->menu();
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->actions()[1]->isChecked());
    ASSERT_TRUE(picker->actions()[0]->actionGroup());
    EXPECT_TRUE(picker->actions()[0]->actionGroup()->isExclusive());

    // A change made while the menu was closed shows when it opens next.
    position = "cursor";
    emit tray.menu().aboutToShow();
    // Fetched again, because the rebuild may have replaced the submenu and the old pointer must
    // not be used.
    picker = tray.menu().actions()[3]->menu();
    EXPECT_TRUE(picker->actions()[0]->isChecked());
    tray.menu().actions()[0]->trigger();
    EXPECT_EQ(opened, 1);
}

TEST_F(TrayMenuTest, WithoutATrayTheSameMenuEndsTheWindowsMenuBar) {
    bool available = false;
    // `available` is captured by reference, so the change further down is seen by the same
    // TrayMenu.
    TrayMenu tray(
        "puzzlepiece.extension.fill", "LogicOrvane", [this] { return build(); }, [&available] { return available; });
    EXPECT_FALSE(tray.show());
    QMenuBar bar;
    bar.addMenu("Aide");
    QMenu* fallback = tray.attachFallback(bar);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(bar.actions().last()->menu(), fallback);
    EXPECT_FALSE(bar.actions().last()->icon().isNull());
    // Opening the fallback must fill it with the same entries as the tray's own menu.
    emit fallback->aboutToShow();
    EXPECT_EQ(titles(*fallback), titles(tray.menu()));

    available = true;
    QMenuBar other;
    // With a tray present there is no fallback: the result is null and the bar stays untouched.
    EXPECT_FALSE(tray.attachFallback(other));
    EXPECT_TRUE(other.actions().isEmpty());
}

} // namespace
