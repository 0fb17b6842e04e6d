/*
 * Right-clicks one plug-in family in each view and checks that the menu read from its grid card
 * comes back line for line in the table, the cover flow, the rack and the quick panel. The fixture
 * builds the library screen and the quick panel over the same library and stores, so a difference
 * between two menus comes from the view and not from its data. A test narrows the screen to one
 * family with show(), right-clicks, and gets the popup as text from openMenuLines(), which also
 * closes it before the next click.
 */
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/cards/ui/PluginCardGrid.h"
#include "OrvaneCore/layouts/ui/CoverFlowView.h"
#include "OrvaneCore/layouts/ui/RackModuleView.h"
#include "OrvaneCore/layouts/ui/RackStudioView.h"
#include "OrvaneCore/quick/QuickSearchModel.h"
#include "OrvaneCore/quick/ui/QuickResultListModel.h"
#include "OrvaneCore/quick/ui/QuickSearchView.h"
#include "OrvaneCore/shell/LibraryLayout.h"
#include "OrvaneCore/shell/ui/FamilyTableView.h"
#include "OrvaneCore/shell/ui/LibraryScreen.h"
#include "platform/AppPaths.h"
#include "platform/MainBundle.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "tests/OrvaneCore/cards/CardStoresFixture.h"
#include "tests/support/core/FakeDAWPluginSource.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>

using namespace orvane;
using namespace orvane::testing;

namespace {

using F = PluginFormat;

// The open popup menu as lines, submenus indented; the menu is closed.
QStringList openMenuLines() {
    QStringList lines;
    // An empty result means that no popup was open. The test asserts that its first menu is not
    // empty, since two views that both failed to open one would compare equal.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return lines;
    // A std::function and not auto, because the lambda calls itself for a submenu. Each level adds
    // two spaces, so a disabled entry one level down reads as "  Name (off)".
    const std::function<void(QMenu&, const QString&)> read = [&](QMenu& from, const QString& indent) {
        for (QAction* action : from.actions()) {
            lines << indent + (action->isSeparator() ? QStringLiteral("---") : action->text()) +
                         (action->isEnabled() ? "" : " (off)");
            if (action->menu())
                read(*action->menu(), indent + "  ");
        }
    };
    read(*menu, QString());
    menu->close();
    // A menu that deletes itself with deleteLater() would otherwise outlive this call; delivering
    // the deferred deletions here removes it before the next right click.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return lines;
}

// `at` is in the target's own coordinates. sendEvent() delivers the event before it returns, so
// the popup has to be open by then; a menu run with a blocking exec() would never reach
// openMenuLines().
QStringList rightClick(QWidget& target, QPoint at) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target.mapToGlobal(at));
    QApplication::sendEvent(&target, &event);
    return openMenuLines();
}

// Every view of a family offers the card's own menu: the table rows, the cover flow, the rack
// and the quick panel, for a native device, an Audio Unit, a VST3 and a hidden plug-in.
class RowMenusTest : public CardStoresFixture {
protected:
    RowMenusTest() {
        h.driver->answers.pluginSource = std::make_shared<FakeDAWPluginSource>();
        AudioPlugin native = plug("Channel EQ", F::au, "native");
        native.isNativeDAWPlugin = true;
        library.setScannedPlugins({native, plug("Saturn", F::au, "saturn"), plug("Pad Synth", F::vst3, "pad"),
                                   plug("Old Delay", F::au, "old")});
        // Index 3 is Old Delay as long as the library keeps the order of the scan above. It is
        // hidden and then shown again through setShowHidden(), because the test expects a grid row
        // for it too.
        stores.hidden.setPlugin(true, library.plugins()[3]);
        library.setShowHidden(true);
        screen = std::make_unique<LibraryScreen>(
            library, h.center,
            LibraryScreen::Collaborators{
                .favorites = &stores.favorites, .groups = &stores.groups, .capture = &capture, .defaults = &layout});
        screen->resize(1000, 700);
        screen->show();
        quick = std::make_unique<QuickSearchView>(
            quickModel, QuickSearchView::Collaborators{.permission = &h.permission,
                                                       .insertions = &h.center,
                                                       .contextMenu = {.insertion = &h.center,
                                                                       .favorites = &stores.favorites,
                                                                       .groups = &stores.groups,
                                                                       .hidden = &library.hiddenItems(),
                                                                       .library = &library}});
        quick->resize(640, 556);
        quick->show();
        // quickMenu() looks through the rows without searching or refreshing, so the panel needs
        // its content beforehand.
        quick->refreshNow();
    }

    // Lists only `name`'s family, in `mode`.
    void show(const QString& name, LibraryLayout mode) {
        // The screen was given `layout` as its defaults, so writing the mode there is how the view
        // is switched. Mode and search text are both set before the refresh that follows.
        layout.set(LibraryLayout::defaultsKey, mode.rawValue());
        library.setSearchText(name);
        screen->refresh();
        // An event handled in one round can post another, such as a relayout after a resize;
        // several rounds let these chains end before a test asks for positions.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    // Finds the row by family id and skips rows that carry no family. "(not listed)" tells a
    // missing row from a row whose click opened nothing, which gives an empty list.
    QStringList quickMenu(const QString& familyID) {
        for (int row = 0; row < quick->rows().rowCount(); ++row) {
            const PluginFamily* family = quick->rows().item(row).family();
            if (!family || family->id != familyID)
                continue;
            QWidget* viewport = quick->list()->viewport();
            const QPoint at = quick->list()->visualRect(quick->rows().index(row)).center();
            // The quick list is sent a right button press instead of a context menu event. It goes
            // to the viewport because visualRect() answers in viewport coordinates.
            QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                              Qt::NoModifier);
            QApplication::sendEvent(viewport, &press);
            return openMenuLines();
        }
        return {QStringLiteral("(not listed)")};
    }

    PluginLibrary library{stores.collaborators()};
    platform::FakeUserDefaults layout;
    platform::MainBundle bundle;
    platform::AppPaths paths;
    VisualCaptureService capture{{.defaults = &stores.storeDefaults,
                                  .journal = &h.center,
                                  .thumbnails = &thumbnails,
                                  .favorites = &stores.favorites,
                                  .variants = &h.variants,
                                  .bundle = &bundle,
                                  .paths = &paths}};
    // Each scope is declared after the object it is given, so it ends before that object is
    // destroyed.
    platform::SharedInstance<VisualCaptureService>::Scope captureScope{capture};
    platform::SharedInstance<FavoriteGroupsStore>::Scope groupsScope{stores.groups};
    platform::SharedInstance<PluginChainStore>::Scope chainsScope{chains};
    platform::FakeUserDefaults quickDefaults;
    QuickSearchModel quickModel{library,
                                {.defaults = &quickDefaults,
                                 .favorites = &stores.favorites,
                                 .groups = &stores.groups,
                                 .chains = &chains,
                                 .variants = &h.variants}};
    // The two views come last and are therefore destroyed first, while the models and stores they
    // point to still exist.
    std::unique_ptr<LibraryScreen> screen;
    std::unique_ptr<QuickSearchView> quick;
};

TEST_F(RowMenusTest, EveryViewOffersTheCardsMenu) {
    struct Case {
        const char* kind;
        QString name;
    };
    for (const Case& c : {Case{"native", "Channel EQ"}, Case{"Audio Unit", "Saturn"}, Case{"VST3", "Pad Synth"},
                          Case{"hidden", "Old Delay"}}) {
        SCOPED_TRACE(c.kind);
        show(c.name, LibraryLayout::grid);
        PluginCardGrid& grid = screen->grid();
        ASSERT_EQ(grid.families().rowCount(), 1);
        // The search leaves one family, so its id is the first one displayed; the rack and the
        // quick panel are later asked for that same id.
        const QString id = library.displayedFamilies().value(0).id;
        ASSERT_TRUE(grid.card(0));
        const QStringList card = rightClick(*grid.viewport(), grid.card(0)->pictureRect().center().toPoint());
        ASSERT_FALSE(card.isEmpty());
        // The other checks only compare views with the card. This one pins the card itself:
        // merging is offered for each kind except the native device.
        EXPECT_EQ(card.contains("Fusionner avec…"), QString(c.kind) != "native") << card.join('\n').toStdString();

        show(c.name, LibraryLayout::list);
        FamilyTableView& table = screen->table();
        EXPECT_EQ(rightClick(*table.viewport(), table.visualRect(table.model()->index(0, 1)).center()), card)
            << "table";

        show(c.name, LibraryLayout::coverFlow);
        EXPECT_EQ(rightClick(screen->coverFlow(), screen->coverFlow().rect().center()), card) << "cover flow";

        show(c.name, LibraryLayout::rack);
        RackModuleView* module = screen->rack().moduleOf(id);
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(rightClick(*module, module->rect().center()), card) << "rack";

        const QStringList quickLines = quickMenu(id);
        // Only the hidden family may be missing from the quick panel. If it is listed after all,
        // its menu has to match like the others.
        if (QString(c.kind) != "hidden" || quickLines != QStringList{"(not listed)"}) {
            EXPECT_EQ(quickLines, card) << "quick panel";
        }
    }
}

} // namespace
