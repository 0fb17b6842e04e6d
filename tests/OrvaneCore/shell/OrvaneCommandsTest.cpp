/*
 * Checks the application, file and help menus built by OrvaneCommands: titles, shortcuts, grouping
 * and the effect of triggering a row. The fixture replaces the shared paths, bundle and system
 * information for the length of a test, then builds the commands on a harness with a queue the
 * test drives by hand. Guides that are opened are collected in a list. The journal export writes a
 * real file, but into a temporary folder and only once the queue runs.
 */
#include "OrvaneCore/shell/OrvaneCommands.h"
#include "platform/AppPaths.h"
#include "platform/MainBundle.h"
#include "platform/fakes/FakeSystemInfo.h"
#include "tests/support/core/InsertionCenterHarness.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane;
using platform::MenuItem;

namespace {

// Writes a row as its title, a space and its shortcuts joined by commas. A row without shortcuts
// therefore ends in a space, as in "À propos de LogicOrvane ", and the expected texts below
// include it.
QStringList describe(const QList<MenuItem>& items) {
    QStringList lines;
    for (const MenuItem& item : items)
        lines.append(item.kind == MenuItem::Kind::separator ? "---" : item.title + " " + item.shortcuts.join(","));
    return lines;
}

TEST(OrvaneCommands, AboutAndHelpFollowTheElisionOfDe) {
    struct Case {
        QString app, about, help;
    };
    // "de" becomes "d'" before a vowel, in both titles: "LogicOrvane" keeps "de", "AbletonOrvane"
    // and "Orvane" do not.
    for (const Case& c : {Case{"LogicOrvane", "À propos de LogicOrvane", "Aide de LogicOrvane"},
                          Case{"AbletonOrvane", "À propos d'AbletonOrvane", "Aide d'AbletonOrvane"},
                          Case{"Orvane", "À propos d'Orvane", "Aide d'Orvane"}}) {
        EXPECT_EQ(OrvaneCommands::aboutTitle(c.app), c.about);
        EXPECT_EQ(OrvaneCommands::helpTitle(c.app), c.help);
    }
}

// Declaration order matters. Each scope follows the object it installs, so it is undone before
// that object is destroyed, and commands comes last because it uses the harness and fills guides.
class OrvaneCommandsTest : public ::testing::Test {
protected:
    orvane::testing::InsertionCenterHarness h;
    QTemporaryDir dir;
    // The desktop lies inside the temporary folder, which is deleted with the fixture, so an
    // export does not reach the user's real desktop.
    platform::AppPaths paths{dir.filePath("support"), dir.filePath("Desktop"), "/", dir.path()};
    platform::SharedInstance<platform::AppPaths>::Scope pathsScope{paths};
    platform::MainBundle bundle;
    platform::SharedInstance<platform::MainBundle>::Scope bundleScope{bundle};
    platform::FakeSystemInfo system;
    platform::SharedInstance<platform::SystemInfo>::Scope systemScope{system};
    QList<HelpDocument> guides;
    OrvaneCommands commands{h.center, h.queue, [this](HelpDocument guide) { guides.append(guide); }};
};

TEST_F(OrvaneCommandsTest, TheMenusHoldTheirItemsInOrderWithTheirShortcuts) {
    int about = 0, quit = 0;
    // The callbacks count their calls, which shows that each row runs its own one and runs it
    // once.
    const QList<MenuItem> app = commands.applicationMenu([&] { ++about; }, [&] { ++quit; });
    EXPECT_EQ(describe(app), (QStringList{"À propos de LogicOrvane ", "---", "Quitter LogicOrvane Ctrl+Q"}));
    app[0].action();
    app[2].action();
    EXPECT_EQ(about, 1);
    EXPECT_EQ(quit, 1);
    // An edition's own commands form a group of their own after About.
    const QList<MenuItem> edition =
        commands.applicationMenu([] {}, [] {}, {MenuItem::toggle("Toujours créer", false, [] {})});
    // Extra commands get a separator of their own; without them, as above, a single separator
    // stands between About and Quit.
    EXPECT_EQ(describe(edition),
              (QStringList{"À propos de LogicOrvane ", "---", "Toujours créer ", "---", "Quitter LogicOrvane Ctrl+Q"}));

    int searches = 0;
    const QList<MenuItem> file = OrvaneCommands::fileMenu([&] { ++searches; });
    EXPECT_EQ(describe(file), (QStringList{"Recherche rapide Ctrl+K"}));
    file[0].action();
    EXPECT_EQ(searches, 1);

    const QList<MenuItem> help = commands.helpMenu();
    EXPECT_EQ(describe(help),
              (QStringList{"Aide de LogicOrvane Ctrl+?,F1", "Guide d'installation ", "---", "Exporter le journal… "}));
    help[0].action();
    help[1].action();
    EXPECT_EQ(guides, (QList<HelpDocument>{HelpDocument::userGuide, HelpDocument::installGuide}));
}

TEST_F(OrvaneCommandsTest, AnEmptyJournalStillExportsAfterTheCommandReturns) {
    // The path is only a name until now; the folder has to exist for the export and for the
    // listing below.
    ASSERT_TRUE(QDir().mkpath(paths.desktop));
    commands.helpMenu()[3].action();
    // Triggering the row only schedules the export. No file may exist before the queue gets its
    // turn.
    EXPECT_TRUE(QDir(paths.desktop).entryList(QDir::Files).isEmpty());

    // Drives the queue until a file shows up; if none does, the test stops here instead of reading
    // a missing entry.
    ASSERT_TRUE(h.queue.runUntil([&] { return !QDir(paths.desktop).entryList(QDir::Files).isEmpty(); }));
    const QStringList files = QDir(paths.desktop).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith("LogicOrvane-journal-")) << files[0].toStdString();
    QFile file(QDir(paths.desktop).filePath(files[0]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // With nothing recorded, the export still writes a file, with a placeholder line instead of
    // entries.
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains("(journal vide)"));
}

} // namespace
