/*
 * Fills a real QMenu from a made-up menu bar state and saves its picture, as a check by eye of the
 * layout and the French labels.
 */
#include "OrvaneCore/shell/MenuBarContent.h"
#include "platform/ui/MenuAdapter.h"

#include <QMenu>
#include <gtest/gtest.h>

using namespace orvane;

namespace {

// With ORVANE_SHOTS_DIR set, the menu of a Live-like edition, a capture running, is kept there.
TEST(MenuBarMenuShotTest, KeepsAPictureOfTheMenu) {
    // The test is skipped rather than passed when there is nowhere to keep the picture, since it
    // checks nothing else.
    const QString shots = qEnvironmentVariable("ORVANE_SHOTS_DIR");
    if (shots.isEmpty())
        GTEST_SKIP();
    const MenuBarContent::State state{
        .hotKeyAvailable = false,
        .secondaryHotKey = true,
        .hasPluginSource = true,
        .sourceFormats = {PluginFormat::vst3, PluginFormat::vst2},
        .refreshTitle = "Relire les plugins de Live",
        .shortName = "Live",
        .diagnosticMenuTitle = "Exporter le diagnostic de Live…",
        .captureRunning = true,
        .captureProgress = "3 / 12",
        .mergeTitle = "Fusionner les images partagées…",
        .pluginCount = 1280,
        .numpadItems = {platform::MenuItem::toggle("Ctrl + pavé numérique (0–9) depuis n'importe où", true, {})},
        .appName = "AbletonOrvane"};
    QMenu menu;
    // The empty second argument leaves the items without actions, as the menu is drawn and never
    // used.
    platform::MenuAdapter::fill(menu, MenuBarContent::items(state, {}));
    menu.adjustSize();
    menu.show();
    // The folder has to exist already: saving does not create it, and the test then fails.
    EXPECT_TRUE(menu.grab().save(shots + "/menu-bar-extra.png"));
}

} // namespace
