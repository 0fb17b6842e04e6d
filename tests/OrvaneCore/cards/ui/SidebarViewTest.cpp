/*
 * Builds a real sidebar over a test library and its stores, drives it with synthetic mouse, drag
 * and hover events, and checks both the rows it shows and the state that changed underneath.
 * Changes in the stores are expected in the rows on a later turn of the event loop, so the tests
 * process events before they look again. The starting data and the driver's answers are set before
 * the view is made, and the view, a local of the test, goes away before the fixture members it
 * points to.
 */
#include "OrvaneCore/cards/ui/SidebarView.h"
#include "OrvaneCore/cards/ui/FilterRowView.h"
#include "OrvaneCore/cards/ui/GroupTreeRow.h"
#include "OrvaneCore/cards/ui/SourceSwitchRow.h"
#include "platform/ui/DarkPalette.h"
#include "platform/ui/SymbolIcons.h"
#include "tests/OrvaneCore/cards/SidebarFixture.h"
#include "tests/support/core/FakeNativeCatalog.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolButton>

using namespace orvane;
using namespace orvane::testing;

namespace {

class SidebarViewTest : public SidebarFixture {
protected:
    SidebarViewTest() { QApplication::setPalette(platform::DarkPalette::palette()); }

    std::unique_ptr<SidebarView> makeView() {
        // The collaborators point at fixture members, so the view must not outlive the test.
        auto view = std::make_unique<SidebarView>(library, SidebarModel::Collaborators{.groups = &stores.groups,
                                                                                       .favorites = &stores.favorites,
                                                                                       .chains = &chains,
                                                                                       .capture = &capture,
                                                                                       .thumbnails = &thumbnails,
                                                                                       .formatLinks = &links,
                                                                                       .journal = &h.center,
                                                                                       .queue = &stores.queue});
        view->resize(SidebarView::idealColumnWidth, 760);
        // Showing the view and letting events run lays it out before a test measures or clicks
        // anything.
        view->show();
        QApplication::processEvents();
        return view;
    }
    static QStringList titles(const QList<FilterRowView*>& rows) {
        QStringList list;
        for (const FilterRowView* row : rows)
            list << row->row().title;
        return list;
    }
    static void click(QWidget& widget) {
        const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
        // The press reports the left button as held and the release reports none, as Qt does for a
        // real click. Both fall on the centre of the widget.
        QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&widget, &release);
    }
    // Drags `text` over the row, then drops it there or moves on without dropping.
    static bool drop(QWidget& row, const QString& text) {
        // QApplication passes a drop on to the widget that took the last drag enter, so the enter
        // has to go first. The mime data can live on the stack because sendEvent returns only once
        // the event is handled.
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(QPoint(10, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&row, &enter);
        QDropEvent dropped(QPointF(10, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&row, &dropped);
        return dropped.isAccepted();
    }
    // Leaves the drag hanging over the row, so the highlight stays until leave() is called.
    static void enter(QWidget& row) {
        QMimeData data;
        data.setText("x");
        QDragEnterEvent event(QPoint(10, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&row, &event);
    }
    static void leave(QWidget& row) {
        QDragLeaveEvent event;
        QApplication::sendEvent(&row, &event);
    }
};

TEST_F(SidebarViewTest, RowsAreKeptAndRefreshedOncePerTurn) {
    show({make("Echo", "Acme"), make("Verb", "Birch"), make("Dry", "Cedar")});
    auto view = makeView();
    // Kept as pointers, so that comparing them later shows the widgets themselves were reused and
    // not just their titles.
    const QList<FilterRowView*> before = view->manufacturerRows();
    ASSERT_EQ(titles(before), QStringList({"Acme", "Birch", "Cedar"}));

    // Two changes in one turn. Hidden makers are shown so that Birch stays listed and its row can
    // be checked for the flag.
    stores.hidden.setManufacturer(true, "Birch");
    library.setShowHidden(true);
    EXPECT_FALSE(before[1]->row().isHidden); // not before the next turn
    QCoreApplication::processEvents();
    EXPECT_TRUE(before[1]->row().isHidden);
    EXPECT_EQ(view->manufacturerRows(), before);

    // Typing narrows the list at once and keeps the rows that stay.
    view->manufacturerField().setText("r");
    EXPECT_EQ(view->manufacturerRows(), QList<FilterRowView*>({before[1], before[2]}));
    view->manufacturerField().clear();
    // Only titles are compared here, since the Acme row left the list and may come back as another
    // widget. The click below asks the view for its row again for the same reason.
    EXPECT_EQ(titles(view->manufacturerRows()), QStringList({"Acme", "Birch", "Cedar"}));

    // A click on a row selects through the model.
    click(*view->manufacturerRows()[0]);
    EXPECT_EQ(library.selectedManufacturer(), "Acme");
}

TEST_F(SidebarViewTest, SourcesOnlyWithTheDAWsOwnDevices) {
    {
        // No native catalog yet, so the section is hidden. The block destroys this view before the
        // driver gets a catalog, and the next view is made with it.
        auto view = makeView();
        EXPECT_TRUE(view->sourcesSection().isHidden());
    }
    auto catalog = std::make_shared<FakeNativeCatalog>();
    catalog->answers.optionalCategories = {{.id = "max", .title = "Max for Live", .symbolName = "cube"}};
    h.driver->answers.nativeCatalog = catalog;
    auto view = makeView();
    EXPECT_FALSE(view->sourcesSection().isHidden());
    // The DAW's own devices come first and the one optional category second, so the first click
    // below turns on Max for Live and the second turns the own devices off.
    ASSERT_EQ(view->sourceRows().size(), 2);
    click(*view->sourceRows()[1]);
    EXPECT_TRUE(library.optionalCategoryChoices().value("max"));
    click(*view->sourceRows()[0]);
    EXPECT_FALSE(library.showNativePlugins());
}

// Beside the scroll bar of a long list of makers, the switch of each DAW's devices reads whole
// at the sidebar's width.
TEST_F(SidebarViewTest, TheSourceSwitchesReadWholeBesideTheScrollBar) {
    // Sixty makers overflow the 760 pixels of height and bring up the scroll bar. The test asserts
    // that it is visible, because without it the whole titles would prove nothing.
    QList<AudioPlugin> plugins;
    for (int i = 0; i < 60; ++i)
        plugins << make(QStringLiteral("P%1").arg(i), QStringLiteral("Maker %1").arg(i));
    show(plugins);
    auto catalog = std::make_shared<FakeNativeCatalog>();
    catalog->answers.optionalCategories = {{.id = "max", .title = "Max for Live", .symbolName = "cube"}};
    h.driver->answers.nativeCatalog = catalog;
    for (const QString daw : {"Logic Pro", "Ableton Live"}) {
        SCOPED_TRACE(daw.toStdString());
        h.driver->answers.displayName = daw;
        auto view = makeView();
        view->resize(view->idealWidth(), 760);
        QApplication::processEvents();
        ASSERT_TRUE(view->verticalScrollBar()->isVisible());
        ASSERT_EQ(view->sourceRows().size(), 2);
        // A title cut to fit would differ from the source's own title.
        for (const SourceSwitchRow* row : view->sourceRows())
            EXPECT_EQ(row->shownTitle().toStdString(), row->source().title.toStdString());
        EXPECT_LE(view->idealWidth(), SidebarView::maximumColumnWidth);
        // The DAW's own devices counted after the sidebar took its width: still whole.
        for (SourceSwitchRow* row : view->sourceRows()) {
            // No resize follows, so the room for a three-digit count must already be part of the
            // ideal width.
            SidebarModel::SourceSwitch counted = row->source();
            counted.count = 107;
            row->setSwitch(counted);
            EXPECT_EQ(row->shownTitle().toStdString(), row->source().title.toStdString());
        }
    }
}

TEST_F(SidebarViewTest, DropsAndTheirSharedHighlight) {
    show({make("Echo", "Acme"), make("Verb", "Acme")});
    const FavoriteGroup bus = *stores.groups.createGroup("Bus", std::nullopt);
    // Creating a group inside Bus also expands Bus, which is why both rows are there at once.
    const FavoriteGroup drums = *stores.groups.createGroup("Drums", bus.id);
    auto view = makeView();
    ASSERT_EQ(view->groupRows().size(), 2);
    GroupTreeRow& busRow = *view->groupRows()[0];

    // One highlight at a time, following the drag from zone to zone.
    enter(view->favoritesRow());
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->favoritesRow().row().isDropTarget);
    // The leave and the next enter fall in the same turn, and after it only the group may be lit.
    leave(view->favoritesRow());
    enter(busRow.rowView());
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->favoritesRow().row().isDropTarget);
    EXPECT_TRUE(busRow.rowView().row().isDropTarget);
    leave(busRow.rowView());

    // Each line is one plugin: both CRLF and LF end a line, and the last newline adds no empty
    // key.
    EXPECT_TRUE(drop(view->favoritesRow(), "Echo\r\nVerb\n"));
    EXPECT_EQ(stores.favorites.keys(), QSet<QString>({"Echo", "Verb"}));
    EXPECT_FALSE(drop(view->favoritesRow(), "nothing we know"));
    // A group dropped on the favourites goes to the top level, so Drums passes from depth 1 to
    // depth 0 and both rows remain.
    EXPECT_TRUE(drop(view->favoritesRow(), SidebarModel::groupPayload(drums.id)));
    QCoreApplication::processEvents();
    EXPECT_EQ(view->groupRows().size(), 2);
    EXPECT_EQ(view->groupRows()[1]->line().depth, 0);
    // Each of these drops entered the row first, the refused one too, and none may leave the
    // highlight on.
    EXPECT_FALSE(view->favoritesRow().row().isDropTarget);
}

TEST_F(SidebarViewTest, ChevronOpensTheGroupAndKeepsItsPlaceWithoutChildren) {
    const FavoriteGroup bus = *stores.groups.createGroup("Bus", std::nullopt);
    stores.groups.createGroup("Drums", bus.id);
    // Creating Drums expanded Bus, so it is folded here to give the chevron something to open.
    stores.groups.setExpanded(false, bus.id);
    auto view = makeView();
    ASSERT_EQ(view->groupRows().size(), 1);
    view->groupRows()[0]->chevron().click();
    QCoreApplication::processEvents();
    ASSERT_EQ(view->groupRows().size(), 2);
    GroupTreeRow& child = *view->groupRows()[1];
    // Without children the chevron is disabled but keeps its 14 pixels, so the title stays in line
    // with those of groups that have some.
    EXPECT_FALSE(child.chevron().isEnabled());
    EXPECT_EQ(child.chevron().width(), 14);
    EXPECT_FALSE(child.dragPreview().isNull());

    // The plus button shows only while the pointer is over the favourites.
    EXPECT_TRUE(view->newGroupButton().isHidden());
    QEnterEvent in(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&view->favoritesRow(), &in);
    EXPECT_FALSE(view->newGroupButton().isHidden());
    QEvent out(QEvent::Leave);
    QApplication::sendEvent(&view->favoritesRow(), &out);
    EXPECT_TRUE(view->newGroupButton().isHidden());
}

TEST_F(SidebarViewTest, RowWithoutSymbolLeavesNoIconSpace) {
    const QRect rect(0, 0, 240, 26);
    EXPECT_EQ(FilterRowView::titleRect({.title = "Acme"}, rect, 10).left(), 8);
    // A symbol pushes the title 26 pixels further, from 8 to 34.
    EXPECT_EQ(FilterRowView::titleRect({.title = "Acme", .symbol = "star"}, rect, 10).left(), 8 + 18 + 8);
    // The carriage return is stripped and the empty line dropped, so three line ends give two
    // items.
    EXPECT_EQ(FilterRowView::droppedItems("a\r\n\nb\n"), QStringList({"a", "b"}));
    for (const char* symbol :
         {"chevron.right", "folder", "folder.fill", "plus.circle.fill", "eye.slash", "line.3.horizontal.decrease",
          "square.stack.3d.down.right", "point.3.connected.trianglepath.dotted", "square.grid.2x2", "link"})
        EXPECT_FALSE(platform::SymbolIcons::pixmap(symbol, 14, Qt::white).isNull()) << symbol;
}

// With ORVANE_SHOTS_DIR set, the sidebar of a small library is kept there to be looked at.
TEST_F(SidebarViewTest, Screenshot) {
    const QString shots = qEnvironmentVariable("ORVANE_SHOTS_DIR");
    // GTEST_SKIP returns from the body, so an ordinary run builds no view here.
    if (shots.isEmpty())
        GTEST_SKIP() << "ORVANE_SHOTS_DIR not set";
    auto catalog = std::make_shared<FakeNativeCatalog>();
    catalog->answers.manufacturer = "Ableton";
    catalog->answers.symbolName = "square.stack.3d.down.right";
    catalog->answers.optionalCategories = {
        {.id = "max", .title = "Max for Live", .symbolName = "point.3.connected.trianglepath.dotted"}};
    h.driver->answers.nativeCatalog = catalog;
    h.driver->answers.displayName = "Ableton Live";
    show({make("Pro-Q 3", "FabFilter"), make("Pro-C 2", "FabFilter"),
          make("Diva", "u-he", PluginFormat::au, PluginType::instrument), make("Valhalla VintageVerb", "Valhalla DSP"),
          make("Serum", "Xfer Records", PluginFormat::vst3, PluginType::instrument),
          make("Ozone 11 Maximizer with a very long name indeed", "iZotope")});
    stores.favorites.setFavorite(true, "Diva");
    const FavoriteGroup mix = *stores.groups.createGroup("Mixage", std::nullopt);
    stores.groups.createGroup("Compresseurs", mix.id);
    stores.groups.createGroup("Synthés Pad", std::nullopt);
    stores.hidden.setManufacturer(true, "iZotope");
    library.setShowHidden(true);
    library.setSelectedManufacturer("FabFilter");
    auto view = makeView();
    // Lights the Mixage group through the model, without a drag event, so that the picture
    // includes a drop highlight.
    view->model().enterDropZone(SidebarModel::groupDropZone(mix.id));
    QCoreApplication::processEvents();
    // Saving does not create the folder and returns false when it cannot write, so a wrong
    // ORVANE_SHOTS_DIR fails the test.
    EXPECT_TRUE(view->grab().save(QDir(shots).filePath("sidebar.png")));
}

} // namespace
