/*
 * Builds the program's windows, menus and About panel on in-memory services and follows them from
 * opening to deletion. The coordinator starts a scan that returns three fixed plugins, the library
 * takes the result, and the scenes create each window through a registry keyed by id. The tests
 * drive the queue and the deferred deletions by hand, so each check comes at a known moment. The
 * cards read shared instances, which the fixture replaces for its own lifetime.
 */
#include "OrvaneCore/shell/ui/OrvaneScenes.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/cards/ui/PluginCardGrid.h"
#include "OrvaneCore/cards/ui/SidebarView.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/shell/AppCoordinator.h"
#include "OrvaneCore/shell/ui/AboutPanel.h"
#include "OrvaneCore/shell/ui/LibraryEmptyStateView.h"
#include "OrvaneCore/shell/ui/LibraryScreen.h"
#include "OrvaneCore/shell/ui/WindowShots.h"
#include "platform/MainBundle.h"
#include "platform/SharedInstance.h"
#include "platform/Worker.h"
#include "platform/fakes/FakeDistributedNotifications.h"
#include "tests/OrvaneCore/shell/ui/LibraryWindowServices.h"
#include "tests/support/core/FakeDAWDriver.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvane;

namespace {

// The same text serves as id and key, as in "au:FabFilter:Pro-Q 3", so plugins of the same name
// from two makers stay apart.
AudioPlugin au(const QString& name, const QString& maker) {
    const QString key = "au:" + maker + ":" + name;
    return AudioPlugin{.id = key, .name = name, .manufacturer = maker, .keyOverride = key};
}

class OrvaneScenesTest : public ::testing::Test, protected orvane::testing::LibraryWindowServices {
protected:
    // The library comes first, then the coordinator that points to it, then the scenes that refer
    // to the coordinator. The scan function is replaced so that the result does not depend on the
    // plugins installed on the machine.
    OrvaneScenesTest() {
        auto with = LibraryServices::collaborators();
        with.scanAudioUnits = [] {
            return std::vector<AudioPlugin>{au("Pro-Q 3", "FabFilter"), au("Saturn 2", "FabFilter"),
                                            au("Valhalla Room", "Valhalla DSP")};
        };
        library = std::make_unique<PluginLibrary>(with);
        coordinator = std::make_unique<AppCoordinator>(AppCoordinator::Collaborators{.library = library.get(),
                                                                                     .permission = &permission,
                                                                                     .captureActivity = &activity,
                                                                                     .bundleIdentifier = "",
                                                                                     .processIdentifier = 1});
        scenes = std::make_unique<OrvaneScenes>(
            *coordinator, journal, [this] { ++quits; }, windowCollaborators());
    }
    // The windows go first, while the library, the coordinator and the stores they use are still
    // there. Waiting for the workers then keeps a background task from touching members that are
    // about to be destroyed.
    ~OrvaneScenesTest() override {
        scenes.reset();
        platform::Worker::waitForAll();
    }
    // The scan ends through the queue, so the library has its plugins only once the queue has run.
    // A failed ASSERT here leaves this helper alone, and the calling test goes on.
    void finishScan() {
        coordinator->start();
        ASSERT_TRUE(queue.runUntil([&] { return !library->isScanning(); }));
    }
    // Closing only schedules the deletion; delivering it here means the pointer is dead on return.
    static void closeAndDelete(QWidget* window) {
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QTemporaryDir dir;
    Orvane::ConfigurationScope configuration{"AbletonOrvane", std::make_shared<orvane::testing::FakeDAWDriver>()};
    // The cards read the shared stores; the start already makes the shared picture store.
    platform::SharedInstance<FavoritesStore>::Scope favoritesScope{favorites};
    platform::SharedInstance<FavoriteGroupsStore>::Scope groupsScope{groups};
    platform::SharedInstance<PluginVariantStore>::Scope variantsScope{variants};
    platform::SharedInstance<PluginFormatPreference>::Scope formatsScope{formats};
    platform::MainBundle bundle;
    // Hides the member of the same name in the services: windowCollaborators still hands out the
    // services' own, while this one is what the shared instance gives.
    VisualCaptureService capture{
        {.defaults = &storeDefaults, .journal = &journal, .activity = &activity, .bundle = &bundle, .paths = &paths}};
    platform::SharedInstance<VisualCaptureService>::Scope captureScope{capture};
    std::unique_ptr<PluginLibrary> library;
    std::unique_ptr<AppCoordinator> coordinator;
    std::unique_ptr<OrvaneScenes> scenes;
    int quits = 0;
};

TEST_F(OrvaneScenesTest, FourSingleWindowsWithTheirTitlesAndSizes) {
    struct Case {
        QString id, title;
        QSize size;
    };
    const QList<Case> cases = {{"library", "Bibliothèque de plugins", {1100, 720}},
                               {"hidden-items", "Éléments masqués", {520, 480}},
                               {"uad-authorizations", "Plugins UAD autorisés", {720, 680}},
                               {"log", "Journal d'insertion", {720, 420}}};
    WindowRegistry& windows = scenes->windows();
    // Ties the list of cases to the registry, so a window added without its title and size here
    // makes the test fail.
    ASSERT_EQ(windows.ids().size(), cases.size());
    for (const Case& c : cases) {
        QWidget* window = windows.open(c.id);
        ASSERT_NE(window, nullptr) << c.id.toStdString();
        EXPECT_EQ(window->windowTitle(), c.title);
        EXPECT_EQ(window->size(), c.size);
        EXPECT_TRUE(window->isVisible());
        // Opening again raises the same window.
        EXPECT_EQ(windows.open(c.id), window);
        closeAndDelete(window);
        // Once deleted, a window must leave the registry; otherwise the next open would return a
        // dangling pointer.
        EXPECT_EQ(windows.window(c.id), nullptr);
    }
    EXPECT_FALSE(WindowRegistry::hasVisibleWindows());
    EXPECT_EQ(windows.open("nothing"), nullptr);
}

// The hidden items and the journal open at their size on the library window, not in the
// screen's corner under it (the test screen is too small to put them beside it).
TEST_F(OrvaneScenesTest, SecondaryWindowsOpenOnTheLibraryWindow) {
    QWidget* library = scenes->windows().open("library");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QString id : {"hidden-items", "log"}) {
        QWidget* window = scenes->windows().open(id);
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(window->size(), scenes->windows().scene(id)->defaultSize);
        EXPECT_TRUE(screen.contains(window->frameGeometry()));
        // The corner is where a window with no chosen position could end up, and it would still
        // pass the check of lying on the screen.
        EXPECT_NE(window->pos(), screen.topLeft());
        EXPECT_TRUE(library->frameGeometry().contains(window->frameGeometry().center()));
        closeAndDelete(window);
    }
}

TEST_F(OrvaneScenesTest, AClosedWindowStartsAfreshAndTheCoordinatorOpensTheLibraryThroughTheRegistry) {
    // QPointer turns null by itself when the window is destroyed, which is what proves that
    // closing deletes it.
    QPointer<QWidget> first = scenes->windows().open("log");
    journal.log(LogLevel::info, "ligne un");
    closeAndDelete(first);
    EXPECT_TRUE(first.isNull());

    // The coordinator is given no window: it has to reach the registry for the library to be found
    // there under its id.
    coordinator->showLibrary();
    QWidget* library = scenes->windows().window("library");
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(library->isVisible());
    EXPECT_TRUE(WindowRegistry::hasVisibleWindows());
    closeAndDelete(library);
    EXPECT_FALSE(WindowRegistry::hasVisibleWindows());
}

TEST_F(OrvaneScenesTest, TheLibraryShowsTheScanThenTheFamiliesUnderTheMenusOfTheEdition) {
    auto* window = qobject_cast<QMainWindow*>(scenes->windows().open("library"));
    ASSERT_NE(window, nullptr);
    auto* view = window->findChild<LibraryScreen*>();
    ASSERT_NE(view, nullptr);
    // The window is opened before the coordinator starts, so this is the message shown while no
    // scan has finished yet.
    EXPECT_EQ(view->scanMessage(), "Analyse des plugins…");

    finishScan();
    // Brings the view up to date at once instead of waiting for its own update to come round.
    view->refresh();
    EXPECT_EQ(view->scanMessage(), "");
    ASSERT_EQ(view->grid().families().rowCount(), 3);
    EXPECT_EQ(view->grid().card(0)->model().title, "Pro-Q 3");
    EXPECT_EQ(view->grid().card(0)->model().manufacturer, "FabFilter");

    QStringList menus;
    for (QAction* menu : window->menuBar()->actions())
        menus.append(menu->text());
    EXPECT_EQ(menus, (QStringList{"AbletonOrvane", "Fichier", "Aide"}));
    QStringList help;
    for (QAction* item : window->menuBar()->actions()[2]->menu()->actions())
        help.append(item->isSeparator() ? "---" : item->text());
    EXPECT_EQ(help, (QStringList{"Aide d'AbletonOrvane", "Guide d'installation", "---", "Exporter le journal…"}));
    // Quit is the last entry of the first menu. Triggering it must run the callback given to the
    // scenes, which only counts, so the test process goes on.
    QAction* quit = window->menuBar()->actions()[0]->menu()->actions().last();
    EXPECT_EQ(quit->text(), "Quitter AbletonOrvane");
    quit->trigger();
    EXPECT_EQ(quits, 1);

    // A library that is empty after its scan says so.
    library->setScannedPlugins({});
    view->refresh();
    // The cast gives both sides the same pointer type, as EXPECT_EQ prints and compares them.
    EXPECT_EQ(view->currentPage(), static_cast<QWidget*>(&view->emptyState()));
    EXPECT_EQ(view->emptyState().description(), "Aucun Audio Unit trouvé dans les dossiers Components.");
}

TEST_F(OrvaneScenesTest, TheEditionsOwnCommandsFollowAboutInTheApplicationMenuAsTheyAreNow) {
    bool on = false;
    // The scenes receive a function, not a list, so the toggle's state is read anew each time the
    // items are asked for.
    scenes->setEditionCommands([&] {
        return QList<orvane::platform::MenuItem>{
            orvane::platform::MenuItem::toggle("Toujours créer", on, [&] { on = !on; })};
    });
    auto* window = qobject_cast<QMainWindow*>(scenes->windows().open("library"));
    ASSERT_NE(window, nullptr);
    QMenu* application = window->menuBar()->actions()[0]->menu();
    const auto items = [&] {
        // The menu is never popped up, so the signal that makes it renew its entries is sent by
        // hand. Entries read before this call should not be kept, as the menu may have replaced
        // them.
        emit application->aboutToShow();
        QStringList titles;
        for (QAction* item : application->actions())
            titles.append(item->isSeparator() ? "---" : item->text() + (item->isChecked() ? " ✓" : ""));
        return titles;
    };
    EXPECT_EQ(items(),
              (QStringList{"À propos d'AbletonOrvane", "---", "Toujours créer", "---", "Quitter AbletonOrvane"}));
    // Index 2 is the edition's command, after About and a separator.
    application->actions()[2]->trigger();
    EXPECT_TRUE(on);
    EXPECT_EQ(items()[2], "Toujours créer ✓");
}

// Ctrl+K opens the quick search from anywhere in the library window, the search field included,
// which would otherwise take it as "delete to the end of the line".
TEST_F(OrvaneScenesTest, QuickSearchIsAFileCommandOnCtrlK) {
    int searches = 0;
    ContentViewWindow::Collaborators with = windowCollaborators();
    with.content.showQuickSearch = [&] { ++searches; };
    // Destroys the first scenes before the second are built. Assigning alone would construct the
    // new ones while the old still existed, both on the same coordinator.
    scenes.reset();
    scenes = std::make_unique<OrvaneScenes>(
        *coordinator, journal, [] {}, with);
    auto* window = qobject_cast<ContentViewWindow*>(scenes->windows().open("library"));
    ASSERT_NE(window, nullptr);
    // Shortcuts are matched only in the active window, so the keys wait until it is.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    QMenu* file = window->menuBar()->actions()[1]->menu();
    ASSERT_EQ(file->actions().size(), 1);
    EXPECT_EQ(file->title(), "Fichier");
    EXPECT_EQ(file->actions()[0]->text(), "Recherche rapide");
    EXPECT_EQ(file->actions()[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));

    QLineEdit& field = window->searchField();
    field.setFocus();
    QTest::keyClicks(&field, "pro");
    // At the start of the text, deleting to the end of the line would empty the field, so "pro"
    // surviving proves the shortcut won. With the cursor at the end nothing would be lost either
    // way.
    field.setCursorPosition(0);
    QTest::keyClick(&field, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(field.text(), "pro");
    // The second press comes with the focus outside the search field, to show that the command
    // belongs to the window.
    window->sidebar().setFocus();
    QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(searches, 2);
}

TEST_F(OrvaneScenesTest, OneAboutPanelWithTheVersionAndBuild) {
    // The build is optional and appears in brackets; without a version the line is empty even if a
    // build is given.
    EXPECT_EQ(AboutPanel::versionLine("1.0.0", "42"), "Version 1.0.0 (42)");
    EXPECT_EQ(AboutPanel::versionLine("1.0.0", ""), "Version 1.0.0");
    EXPECT_EQ(AboutPanel::versionLine("", "42"), "");

    scenes->showAboutPanel();
    AboutPanel* panel = scenes->aboutPanel();
    ASSERT_NE(panel, nullptr);
    // A second request must bring back the same panel, not stack another on it.
    scenes->showAboutPanel();
    EXPECT_EQ(scenes->aboutPanel(), panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->windowTitle(), "AbletonOrvane");
    auto* credits = panel->findChild<QLabel*>("credits");
    ASSERT_NE(credits, nullptr);
    // The alignment also holds vertical flags, so only the horizontal bit is compared.
    EXPECT_EQ(credits->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_LT(credits->font().pointSizeF(), panel->font().pointSizeF());
}

// Every window's picture; with ORVANE_SHOTS_DIR set they are kept there to be looked at.
TEST_F(OrvaneScenesTest, EveryWindowAndAboutHaveAPicture) {
    finishScan();
    journal.log(LogLevel::success, "« Pro-Q 3 » inséré.");
    const QString kept = qEnvironmentVariable("ORVANE_SHOTS_DIR");
    // Without the variable the pictures go to the fixture's temporary folder and disappear with
    // it.
    const QString folder = kept.isEmpty() ? dir.filePath("shots") : kept;
    const QStringList files = WindowShots::write(*scenes, folder);
    // Four windows and the About panel make five.
    ASSERT_EQ(files.size(), 5);
    const QImage library(files[0]);
    // On a high-density screen the image has more pixels than the window has points: 2200 by 1440
    // at a ratio of 2 still gives 1100 by 720.
    EXPECT_EQ(library.size() / library.devicePixelRatio(), QSize(1100, 720));
    // The dark palette is the programs' own; here the picture is at least not empty.
    EXPECT_FALSE(QImage(files[4]).isNull());
}

} // namespace
