/*
 * Drives the widgets of the library screen with synthetic mouse, key and menu events, and checks
 * what they report or draw. The table, the filter chip, the status bar, the header and the empty
 * state are each built directly on the fixture's stores, without the window around them.
 * Insertions are read back as plugin keys, while menus and drags are recorded by callbacks in
 * place of real ones. Some checks read the pixels of a grabbed image, and several tests also keep
 * pictures when ORVANE_SHOTS_DIR is set.
 */
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/cards/PluginTypeColor.h"
#include "OrvaneCore/cards/TextStyle.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/shell/ui/FamilyTableDelegate.h"
#include "OrvaneCore/shell/ui/FamilyTableView.h"
#include "OrvaneCore/shell/ui/FilterChip.h"
#include "OrvaneCore/shell/ui/InsertionStatusBar.h"
#include "OrvaneCore/shell/ui/LibraryEmptyStateView.h"
#include "OrvaneCore/shell/ui/LibraryHeaderView.h"
#include "platform/AppPaths.h"
#include "platform/MainBundle.h"
#include "platform/ui/DarkPalette.h"
#include "tests/OrvaneCore/cards/CardStoresFixture.h"
#include "tests/OrvaneCore/cards/MenuLines.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>

using namespace orvane;
using namespace orvane::testing;

namespace {

using F = PluginFormat;

// Qt describes the held buttons as they are after the event, so a release carries none while a
// press or a double click carries its button. sendEvent delivers at once, so the effect can be
// checked on the next line.
void mouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, buttons, modifiers);
    QApplication::sendEvent(&widget, &event);
}

void click(QWidget& widget, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    mouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
    mouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, modifiers);
}

// Without the variable nothing is drawn or written, and the save's result is not checked: the
// pictures are for looking at, not a condition of the test.
void keepShot(QWidget& widget, const QString& name) {
    if (const QString shots = qEnvironmentVariable("ORVANE_SHOTS_DIR"); !shots.isEmpty())
        widget.grab().save(shots + "/" + name + ".png");
}

// A dark window like the program's, for the pictures.
void darken(QWidget& widget) {
    // Starting from the widget's own palette keeps the roles not set below, among them the
    // highlight color that the selection test reads back.
    QPalette dark = widget.palette();
    dark.setColor(QPalette::Window, QColor::fromRgbF(0.07f, 0.07f, 0.09f));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor::fromRgbF(0.07f, 0.07f, 0.09f));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor::fromRgbF(0.2f, 0.2f, 0.24f));
    dark.setColor(QPalette::ButtonText, Qt::white);
    widget.setPalette(dark);
    widget.setAutoFillBackground(true);
}

class LibraryScreenViewsTest : public CardStoresFixture {
protected:
    // Names are padded to two digits so that sorting by name keeps the numeric order up to 99,
    // while keys are not: index 7 gives "Plug 07" with key "k7". The tests rely on this to tell
    // the row from the key.
    QList<PluginFamily> families(int count) {
        QList<AudioPlugin> plugins;
        for (int i = 0; i < count; ++i)
            plugins << plug(QStringLiteral("Plug %1").arg(i, 2, 10, QLatin1Char('0')), F::au,
                            QStringLiteral("k%1").arg(i));
        return PluginFamily::group(plugins);
    }
    // The view is shown and its events processed before it is returned, so that its rows have
    // their final places when a test asks for their rectangles. The drag callback only notes the
    // text, since a real drag would run its own event loop and wait for the mouse.
    std::unique_ptr<FamilyTableView> table(const QList<PluginFamily>& listed, bool touch) {
        auto view = std::make_unique<FamilyTableView>(FamilyTableView::Collaborators{
            .hidden = &stores.hidden,
            .favorites = &stores.favorites,
            .groups = &stores.groups,
            .variants = &h.variants,
            .formats = &h.formats,
            .thumbnails = &thumbnails,
            .insertion = &h.center,
            .queue = &h.queue,
            .menu = {.chains = &chains},
            .showMenu = [this](const QList<platform::MenuItem>& items, const QPoint&) { menus << menuLines(items); },
            .startDrag = [this](const QString& text, const QPixmap&) { drags << text; }});
        view->resize(1000, 600);
        view->setFamilies(listed, std::nullopt, touch);
        view->show();
        QApplication::processEvents();
        return view;
    }
    // Aims at the manufacturer cell, so that a click reaches the row and not one of the pickers in
    // the name cell. The column has to be present, as its section is dereferenced unchecked.
    QPoint rowPoint(FamilyTableView& view, int row) {
        const int name = *view.table().section(FamilyTableModel::Column::manufacturer);
        return view.visualRect(view.model()->index(row, name)).center();
    }

    PluginLibrary library{stores.collaborators()};
    QList<QStringList> menus;
    QStringList drags;
};

// The name cell keeps both pickers whatever the name's length, touch mode included, and no cell
// draws into its neighbour: the widest type badge stays out of the version, a DAW's name whole
// where the name leaves it room.
TEST_F(LibraryScreenViewsTest, EveryCellKeepsItsControlsAndItsTextsWithinItself) {
    using Column = FamilyTableModel::Column;
    QList<AudioPlugin> plugins;
    // Two names times two formats make four plugins, which grouping is to fold into one family, so
    // its row needs both a variant picker and a format picker beside a long name.
    for (const QString name :
         {"Saturation Multibande Analogique Vintage (m)", "Saturation Multibande Analogique Vintage (s)"})
        for (const F format : {F::au, F::vst3}) {
            AudioPlugin plugin = plug(name, format, name + format.label(), PluginType::musicEffect);
            plugin.version = "1.0";
            plugins << plugin;
        }
    // A native plugin with a single format makes the second family, and gives the location column
    // the DAW's name to fit.
    AudioPlugin native = plug("Channel EQ", F::au, "native");
    native.location = PluginLocation::dawNative;
    plugins << native;
    const QList<PluginFamily> listed = PluginFamily::group(plugins);
    const QColor badgeTint = PluginTypeColor::of(PluginType::musicEffect);
    for (const bool touch : {false, true})
        for (const int width : {1000, 680}) {
            SCOPED_TRACE(::testing::Message() << "touch " << touch << ", width " << width);
            auto view = table(listed, touch);
            darken(*view);
            view->resize(width, 600);
            QApplication::processEvents();
            const FamilyTableModel& model = view->table();
            const auto* delegate = dynamic_cast<const FamilyTableDelegate*>(view->itemDelegate());
            ASSERT_TRUE(delegate);
            // The families' order is not assumed: the native one has a single format, so if it
            // comes first the long name is on row 1.
            const int row = model.family(0).formats().size() >= 2 ? 0 : 1;
            const QModelIndex name = view->model()->index(row, *model.section(Column::name));
            const QRect cell = view->visualRect(name);
            QSet<FamilyTableDelegate::Part> parts;
            // Sweeps each x at a quarter, half and three quarters of the cell's height, so that
            // controls are met even when they do not sit on the same line.
            for (const int y : {cell.top() + cell.height() / 4, cell.center().y(), cell.bottom() - cell.height() / 4})
                for (int x = cell.left(); x <= cell.right(); ++x) {
                    const auto [part, rect] = delegate->hit(model, name, cell, QPointF(x, y));
                    parts << part;
                    // Where the hit is on no control there is no rectangle to hold within the
                    // cell.
                    if (part != FamilyTableDelegate::Part::none) {
                        EXPECT_TRUE(QRectF(cell).contains(rect)) << int(part);
                    }
                }
            EXPECT_TRUE(parts.contains(FamilyTableDelegate::Part::variantPicker));
            EXPECT_TRUE(parts.contains(FamilyTableDelegate::Part::formatPicker));

            // The viewport is grabbed rather than the whole view because visualRect answers in the
            // viewport's coordinates; the header would shift each row.
            const QImage shot = view->viewport()->grab().toImage();
            const QRect version = view->visualRect(view->model()->index(row, *model.section(Column::version)));
            int tinted = 0;
            for (int y = version.top(); y <= version.bottom(); ++y) {
                for (int x = version.left(); x <= version.right(); ++x) {
                    const QColor pixel = shot.pixelColor(x, y);
                    // A pixel counts as tinted when its three channel differences add up to less
                    // than 90. Differences of 20, 30 and 30 make 80 and count; three of 30 make 90
                    // and do not. The margin also catches pixels softened at the badge's edge.
                    tinted += std::abs(pixel.red() - badgeTint.red()) + std::abs(pixel.green() - badgeTint.green()) +
                                  std::abs(pixel.blue() - badgeTint.blue()) <
                              90;
                }
            }
            EXPECT_EQ(tinted, 0);

            // Narrower, the name's minimum comes first.
            if (width == 1000) {
                // At 1000 pixels the column must hold the whole label plus 12 pixels of padding.
                const int location = *model.section(Column::location);
                const QFontMetricsF metrics(TextStyle(TextStyle::body).font());
                EXPECT_GE(view->horizontalHeader()->sectionSize(location),
                          metrics.horizontalAdvance(native.location.label()) + 12);
            }
            keepShot(*view, QStringLiteral("table-cells-%1-%2").arg(touch ? "touch" : "regular").arg(width));
        }
}

TEST_F(LibraryScreenViewsTest, OnlyTheChipsSymbolRemoves) {
    int removed = 0;
    FilterChip chip("Effet", Qt::cyan, [&] { ++removed; });
    // The chip is in no layout and never shown, so it needs its size before its symbol's rectangle
    // can be used.
    chip.resize(chip.sizeHint());
    click(chip, QPoint(6, chip.height() / 2));
    EXPECT_EQ(removed, 0);
    click(chip, chip.removeRect().center().toPoint());
    EXPECT_EQ(removed, 1);
}

// Two rows are selected on purpose: an action that followed the selection would insert both, or
// the wrong one.
TEST_F(LibraryScreenViewsTest, ADoubleClickAndTheMenuActOnTheClickedRowNotTheSelection) {
    const QList<PluginFamily> listed = families(8);
    const auto view = table(listed, false);
    click(*view->viewport(), rowPoint(*view, 2));
    click(*view->viewport(), rowPoint(*view, 5), Qt::ControlModifier);
    EXPECT_EQ(view->selectedIDs().size(), 2);
    EXPECT_EQ(insertedKeys(), QStringList()); // a click only selects

    // The double click is sent alone, without the press and release that come with it from a real
    // mouse, so the two selected rows stay as they were.
    mouse(*view->viewport(), QEvent::MouseButtonDblClick, rowPoint(*view, 5));
    EXPECT_EQ(insertedKeys(), QStringList({"k5"}));
    EXPECT_EQ(view->selectedIDs().size(), 2);

    const QPoint seventh = rowPoint(*view, 7);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, seventh, view->viewport()->mapToGlobal(seventh));
    QApplication::sendEvent(view->viewport(), &menu);
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0].value(0), "Insérer dans Fake DAW");
    // Below the last row there is no menu.
    const QPoint below(seventh.x(), view->viewport()->height() - 2);
    QContextMenuEvent none(QContextMenuEvent::Mouse, below, view->viewport()->mapToGlobal(below));
    QApplication::sendEvent(view->viewport(), &none);
    EXPECT_EQ(menus.size(), 1);

    // Return inserts the current row; a drag carries its key.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The current row is still 5, from the Ctrl+click, which is why "k5" comes a second time. Keys
    // go to the view itself, the mouse to its viewport.
    QApplication::sendEvent(view.get(), &enter);
    mouse(*view->viewport(), QEvent::MouseButtonPress, rowPoint(*view, 3));
    // A move names no button of its own but reports the left one as held. The 30 pixels are meant
    // to exceed the distance at which Qt takes a press for a drag.
    QMouseEvent move(QEvent::MouseMove, rowPoint(*view, 3) + QPoint(30, 0), QPoint(), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    EXPECT_EQ(drags, QStringList({"k3"}));
    EXPECT_EQ(insertedKeys(), QStringList({"k5", "k5"}));
}

// A tap here does what takes a double click in the regular table, so the key has to appear exactly
// once and the row must not stay selected.
TEST_F(LibraryScreenViewsTest, InTouchModeATapInsertsOnceAndLeavesNoSelection) {
    const auto view = table(families(4), true);
    click(*view->viewport(), rowPoint(*view, 1));
    // Work left on the queue by the tap runs before the checks, so a second insertion waiting
    // there would be seen.
    h.queue.runPending();
    EXPECT_TRUE(view->selectedIDs().isEmpty());
    EXPECT_EQ(insertedKeys(), QStringList({"k1"}));

    // Moving with the keys inserts nothing.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &down);
    // Two presses, so that the current row moves even if the first only settles on a row.
    QApplication::sendEvent(view.get(), &down);
    EXPECT_EQ(insertedKeys(), QStringList({"k1"}));
}

TEST_F(LibraryScreenViewsTest, TheSelectionAndTheScrollOutliveAReset) {
    const QList<PluginFamily> listed = families(60);
    const auto view = table(listed, false);
    click(*view->viewport(), rowPoint(*view, 3));
    view->verticalScrollBar()->setValue(120);
    // Dropping the first family moves the selected one from row 3 to row 2, so a selection
    // remembered by row would land on its neighbour. The check is on the id. Sixty rows leave
    // enough to scroll for 120 to stay a valid position.
    view->setFamilies(listed.mid(1), std::nullopt, false);
    EXPECT_EQ(view->selectedIDs(), QStringList({listed[3].id}));
    EXPECT_EQ(view->verticalScrollBar()->value(), 120);

    darken(*view);
    // From here the table is only set up for its picture: a row with a version, one with two
    // variants and one whose plugin is hidden, under a favorites order. Nothing further is
    // checked.
    AudioPlugin versioned = plug("Pro-Q 3", F::au, "pq");
    versioned.version = "3.21";
    stores.hidden.setPlugin(true, listed[2].variants[0]);
    view->setFamilies(
        {only({versioned}), only({plug("Verb (m)", F::au, "m"), plug("Verb (s)", F::au, "s")}), listed[2]},
        FavoriteReorderContext(FavoriteOrderScope::favorites(), {}), false);
    view->resize(1000, 200);
    keepShot(*view, "library-table");
}

// On the selected row the picture's placeholder looks as on any other row, and the type's symbol
// stands out of the selection's accent.
TEST_F(LibraryScreenViewsTest, TheSelectionLeavesThePictureAndTheTypeSymbolReadable) {
    // Installed before the table is built, so that the highlight read below is the one the rows
    // are painted with.
    platform::DarkPalette::install(*qApp);
    const auto view = table(families(2), false);
    darken(*view);
    view->selectRow(0);
    QApplication::processEvents();
    const QImage shot = view->viewport()->grab().toImage();
    const FamilyTableModel& model = view->table();
    const auto cell = [&](int row, FamilyTableModel::Column column) {
        return view->visualRect(model.index(row, *model.section(column)));
    };
    const QRect selectedPicture = cell(0, FamilyTableModel::Column::preview);
    const QRect otherPicture = cell(1, FamilyTableModel::Column::preview);
    // The same three offsets from each picture's center are compared between the selected row and
    // the other; a selection painted over the placeholder would change at least one.
    for (const QPoint at : {QPoint(0, 0), QPoint(-16, -8), QPoint(16, 8)})
        EXPECT_EQ(shot.pixelColor(selectedPicture.center() + at), shot.pixelColor(otherPicture.center() + at));
    const QColor accent = view->palette().color(QPalette::Highlight);
    const QRect name = cell(0, FamilyTableModel::Column::name);
    // Looks for the pixel whose lightness differs most from the accent, in a box 17 wide and 15
    // high at the left of the name, where the symbol is drawn. Lightness runs from 0 to 255, and
    // one pixel at 80 or more away is enough.
    int farthest = 0;
    for (int y = name.center().y() - 7; y <= name.center().y() + 7; ++y)
        for (int x = name.left() + 6; x <= name.left() + 22; ++x)
            farthest = std::max(farthest, std::abs(shot.pixelColor(x, y).lightness() - accent.lightness()));
    EXPECT_GE(farthest, 80);
}

TEST_F(LibraryScreenViewsTest, TheStatusBarOpensTheJournalAndShowsAFailureInRed) {
    QStringList opened;
    InsertionStatusBar bar(h.center, [&](const QString& id) { opened << id; });
    bar.resize(900, bar.sizeHint().height());
    EXPECT_EQ(bar.content().kind, InsertionStatusBarContent::Kind::idle);
    // The bar is never shown, so isVisible would be false for all its children; isVisibleTo tells
    // whether the button would appear with the bar.
    EXPECT_FALSE(bar.stopButton().isVisibleTo(&bar));
    bar.journalButton().click();
    EXPECT_EQ(opened, QStringList({"log"}));
    keepShot(bar, "library-status-bar");

    h.center.setStatus(InsertionStatus::failure("Échec de l'insertion."));
    // No events are processed in between, so the bar has to follow the status change at once.
    EXPECT_EQ(bar.content().textColor, QColor(Qt::red));
    EXPECT_TRUE(bar.journalButton().isVisibleTo(&bar));
}

TEST_F(LibraryScreenViewsTest, TheHeaderRemovesItsChipsAndHandsTheCaptureItsFilter) {
    library.setScannedPlugins({plug("Eq", F::au, "eq")});
    platform::MainBundle bundle;
    platform::AppPaths paths;
    VisualCaptureService capture({.defaults = &stores.storeDefaults,
                                  .journal = &h.center,
                                  .thumbnails = &thumbnails,
                                  .favorites = &stores.favorites,
                                  .variants = &h.variants,
                                  .bundle = &bundle,
                                  .paths = &paths});
    QList<std::optional<QString>> requests;
    // The callback notes the filter's label, or nothing when the header asks for a capture without
    // a filter, so the two kinds of request can be told apart in the list.
    LibraryHeaderView header(library, stores.groups, stores.favorites, capture,
                             [&](std::optional<CaptureFilter> filter) {
                                 requests << (filter ? std::optional(filter->label) : std::nullopt);
                             });
    header.setCount(1);
    library.setSelectedType(PluginType::effect);
    library.setSelectedManufacturer("Acme");
    EXPECT_EQ(header.title(), "Acme");
    ASSERT_EQ(header.chips().size(), 2);
    // The type's chip comes first, the manufacturer's second. The pointer must not be used after
    // the click, which removes the chip.
    FilterChip* typeChip = header.chips()[0];
    typeChip->resize(typeChip->sizeHint());
    click(*typeChip, typeChip->removeRect().center().toPoint());
    EXPECT_EQ(library.selectedType(), std::nullopt);
    // Deletions put off with deleteLater are carried out only when this event is delivered, and no
    // event loop runs here to do it.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(header.chips().size(), 1);
    library.resetFilters();

    // The indicator exists only while a capture runs, so it is asked for again after each change
    // instead of being kept.
    EXPECT_EQ(header.captureIndicator(), nullptr);
    capture.setRunning(true);
    ASSERT_NE(header.captureIndicator(), nullptr);
    header.captureIndicator()->click();
    library.setFavoritesOnly(true);
    header.captureIndicator()->click();
    EXPECT_EQ(requests, (QList<std::optional<QString>>{std::nullopt, QString("Favoris")}));
    EXPECT_TRUE(header.showsSortPicker());

    darken(header);
    header.resize(900, header.sizeHint().height());
    keepShot(header, "library-header");

    // Leaves the search as the one active filter: "zzz" does not occur in "Eq", so the library is
    // not empty but its result is.
    library.setFavoritesOnly(false);
    library.setSearchText("zzz");
    LibraryEmptyStateView empty(library);
    EXPECT_EQ(empty.description(), "Aucun résultat pour ces filtres.");
    ASSERT_EQ(empty.buttons().size(), 1);
    empty.buttons()[0]->click();
    EXPECT_TRUE(library.searchText().isEmpty());
    EXPECT_TRUE(empty.buttons().isEmpty());
    // Hidden, the view is brought up to date when shown; shown, at each change.
    library.setSearchText("zzz");
    darken(empty);
    empty.resize(700, 400);
    empty.show();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Counts the real child widgets, including those waiting for deletion, which is why the
    // deferred deletes are delivered before each count.
    EXPECT_EQ(empty.findChildren<QPushButton*>().size(), 1);
    library.resetFilters();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(empty.findChildren<QPushButton*>().isEmpty());
    library.setSearchText("zzz");
    keepShot(empty, "library-empty");
}

} // namespace
