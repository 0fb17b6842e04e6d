/*
 * Drives the real library window through its widgets and checks what it shows and what it writes
 * back. The fixture supplies fake services, a fake driver and one library; a test fills the
 * library, opens a window, clicks or changes a setting, lets events run, then reads the widgets.
 * Several tests measure the layout at the default and the smallest size, in regular and touch
 * mode. The last two save pictures and are skipped unless a folder is named in the environment.
 */
#include "OrvaneCore/shell/ui/ContentViewWindow.h"
#include "OrvaneCore/capture/ui/CaptureSheet.h"
#include "OrvaneCore/cards/FormatPicker.h"
#include "OrvaneCore/cards/TextStyle.h"
#include "OrvaneCore/cards/TypeBadge.h"
#include "OrvaneCore/cards/VariantPicker.h"
#include "OrvaneCore/cards/ui/CapsulePainter.h"
#include "OrvaneCore/cards/ui/FilterRowView.h"
#include "OrvaneCore/cards/ui/PluginCardGrid.h"
#include "OrvaneCore/cards/ui/SidebarView.h"
#include "OrvaneCore/layouts/ui/ChainEditor.h"
#include "OrvaneCore/layouts/ui/ChainsView.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/shell/ui/FamilyTableDelegate.h"
#include "OrvaneCore/shell/ui/FamilyTableView.h"
#include "OrvaneCore/shell/ui/InsertionStatusBar.h"
#include "OrvaneCore/shell/ui/LibraryHeaderView.h"
#include "OrvaneCore/shell/ui/LibraryScreen.h"
#include "platform/ui/DarkPalette.h"
#include "tests/OrvaneCore/shell/ui/LibraryWindowServices.h"
#include "tests/support/core/ChosenSegment.h"
#include "tests/support/core/FakeDAWDriver.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::testing;

namespace {

// Here the key is maker, colon, name, such as "u-he:Diva". Tests that create the same plug-in in
// several formats must extend the id and key themselves, or the formats would share one key.
AudioPlugin plug(const QString& name, const QString& maker, PluginType type = PluginType::effect) {
    const QString key = maker + ":" + name;
    return AudioPlugin{.id = key, .name = name, .manufacturer = maker, .detectedType = type, .keyOverride = key};
}

// Windows are local to each test, so they are destroyed before the library and the services they
// refer to.
class ContentViewWindowTest : public ::testing::Test, protected LibraryWindowServices {
protected:
    // The palette belongs to the whole application, so it is set before any window of the test
    // exists.
    ContentViewWindowTest() { QApplication::setPalette(platform::DarkPalette::palette()); }

    // Takes the collaborators by value, so a test can adjust its own set before the window is
    // built. The window comes back shown, at 1100 by 720, with a first round of events handled.
    std::unique_ptr<ContentViewWindow> makeWindow(ContentViewWindow::Collaborators with) {
        auto window = std::make_unique<ContentViewWindow>(library, std::move(with));
        window->resize(1100, 720);
        window->show();
        QApplication::processEvents();
        return window;
    }
    std::unique_ptr<ContentViewWindow> makeWindow() { return makeWindow(windowCollaborators()); }
    // Handling events can post new ones, such as a refresh followed by a new layout. Several
    // rounds let these follow-ups finish before anything is measured.
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    std::shared_ptr<FakeDAWDriver> driver = std::make_shared<FakeDAWDriver>();
    // Declared after the driver it installs and before the library, so the configuration is in
    // place while the library is built and is removed only after the library is gone.
    Orvane::ConfigurationScope configuration{"LogicOrvane", driver};
    PluginLibrary library{LibraryServices::collaborators()};
};

TEST_F(ContentViewWindowTest, FirstLaunchShowsTheGridTheBarAndRegularControls) {
    auto window = makeWindow();
    EXPECT_EQ(window->minimumSize(), QSize(900, 560));
    EXPECT_TRUE(window->layoutButtons()[0]->isChecked());
    EXPECT_TRUE(window->showsCardWidthSlider());
    // Nothing has been stored yet, so this is the default card width.
    EXPECT_EQ(window->cardWidthSlider().value(), 240);
    EXPECT_EQ(window->cardWidthSlider().width(), 110);
    EXPECT_TRUE(window->numpadSection().isVisible());
    EXPECT_FALSE(window->touchModeButton().isChecked());
    EXPECT_EQ(window->favoritesButton().iconSize(), QSize(16, 16));
    EXPECT_EQ(window->hiddenItemsButton().text(), "Afficher les masqués (0)");
    EXPECT_EQ(window->hiddenItemsButton().accessibleName(), "Afficher les masqués (0)");
    EXPECT_EQ(window->stripCleanupButton().toolTip(), "Nettoyer la tranche de la piste sélectionnée dans Fake DAW");
    EXPECT_EQ(window->searchField().placeholderText(), "Rechercher un plugin, un fabricant…");
    EXPECT_EQ(window->sidebar().minimumWidth(), 220);
    EXPECT_EQ(window->sidebar().maximumWidth(), 340);
    // The ideal width where the detail leaves room for it.
    auto wide = std::make_unique<ContentViewWindow>(library, windowCollaborators());
    // Wider than the usual test window, so that the detail does not squeeze the sidebar below its
    // ideal width.
    wide->resize(1400, 800);
    wide->show();
    settle();
    EXPECT_EQ(wide->sidebar().width(), 260);
}

// The chosen layout is the one segment that reads as chosen, whoever changed it.
TEST_F(ContentViewWindowTest, TheLayoutPickerShowsTheChosenLayout) {
    auto window = makeWindow();
    // Copies the buttons into a list of their base class, the type chosenSegment is called with.
    // It is rebuilt at each call, so the check always looks at the current buttons.
    const auto segments = [&] {
        const QList<QToolButton*> buttons = window->layoutButtons();
        return QList<QAbstractButton*>(buttons.cbegin(), buttons.cend());
    };
    EXPECT_EQ(chosenSegment(segments()), 0);
    // Starts at 1 because the grid, segment 0, is already chosen and was checked just before.
    for (int layout : {1, 2, 3}) {
        window->layoutButtons()[layout]->click();
        settle();
        EXPECT_EQ(chosenSegment(segments()), layout);
    }
    // The change comes from the settings this time, not from a click, and the picker has to follow
    // it.
    settings.setLayoutMode(LibraryLayout::list);
    settle();
    EXPECT_EQ(chosenSegment(segments()), 1);
    // Touch mode restyles the controls, which must not lose the chosen segment. It stays on for
    // the hover checks below.
    settings.setTouchMode(true);
    settle();
    EXPECT_EQ(chosenSegment(segments()), 1);
    // A segment under the pointer does not read as chosen too: its fill stays that of the others.
    const auto fill = [&](int segment) {
        // Samples one pixel near the left edge, halfway down, where the button's fill shows.
        const QImage drawn = window->layoutButtons()[segment]->grab().toImage();
        return drawn.pixelColor(4, drawn.height() / 2);
    };
    // The list layout, segment 1, is the chosen one, so it appears in no pair. Each hovered
    // segment is compared with another that is neither hovered nor chosen.
    for (const auto& [hovered, other] : {std::pair(0, 3), std::pair(2, 3), std::pair(3, 0)}) {
        QTest::mouseMove(window->layoutButtons()[hovered]);
        settle();
        // Without this check, a pointer that never arrived would leave both fills equal and the
        // test would pass for nothing.
        ASSERT_TRUE(window->layoutButtons()[hovered]->underMouse());
        EXPECT_EQ(chosenSegment(segments()), 1) << hovered;
        EXPECT_EQ(fill(hovered), fill(other)) << hovered;
    }
}

TEST_F(ContentViewWindowTest, SliderOnlyInGridAndTouchModeGrowsItsControls) {
    auto window = makeWindow();
    window->layoutButtons()[1]->click();
    settle();
    EXPECT_EQ(settings.layoutMode(), LibraryLayout::list);
    EXPECT_FALSE(window->showsCardWidthSlider());
    window->layoutButtons()[0]->click();
    settle();
    EXPECT_TRUE(window->showsCardWidthSlider());

    // The stored width changes only when the slider moves.
    displayDefaults.set(LibraryDisplaySettings::cardWidthKey, 1000);
    window->refresh();
    // The slider shows its maximum, 420, for the stored 1000, and the next line checks that
    // showing it did not overwrite the store.
    EXPECT_EQ(window->cardWidthSlider().value(), 420);
    EXPECT_EQ(displayDefaults.object(LibraryDisplaySettings::cardWidthKey), QVariant(qlonglong(1000)));
    // A page step acts like a user's move, so now the width is saved, counted from the shown
    // value: 420 - 10 = 410, not 990.
    window->cardWidthSlider().triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(settings.cardWidth(), 410);

    window->touchModeButton().click();
    settle();
    EXPECT_TRUE(settings.touchMode());
    for (QToolButton* button : {&window->favoritesButton(), &window->numpadButton(), &window->stripCleanupButton(),
                                &window->touchModeButton()})
        EXPECT_EQ(button->iconSize(), QSize(22, 22)) << button->text().toStdString();
    // This button keeps its small icon in touch mode, unlike the four above.
    EXPECT_EQ(window->hiddenItemsButton().iconSize(), QSize(16, 16));

    window->numpadButton().click();
    settle();
    EXPECT_FALSE(window->numpadSection().isVisible());
}

// At the default size, in touch mode too, every column after the name shows its values and its
// title whole, a selected row's bold title included, and nothing runs past the window's edge;
// the names read whole, but one far longer than the others is cut rather than the other columns,
// and so is a maker's name far longer than usual.
TEST_F(ContentViewWindowTest, AtTheDefaultSizeTheListGivesItsRoomToTheNames) {
    using Column = FamilyTableModel::Column;
    QList<AudioPlugin> plugins;
    // Two suffixes in two formats make four plug-ins that the library groups into one family with
    // variants and formats.
    for (const QString suffix : {" (m)", " (s)"})
        for (const PluginFormat format : {PluginFormat::au, PluginFormat::vst3}) {
            AudioPlugin chorus = plug("Analog Chorus 55" + suffix, "Onyx Studio");
            // The name and maker are the same for both formats, so the format label is added to
            // keep ids and keys distinct.
            chorus.id += format.label();
            chorus.keyOverride = chorus.id;
            chorus.format = format;
            chorus.version = "2.10.3";
            plugins << chorus;
        }
    const QString longest = "Saturation Multibande Analogique à Lampes Vintage Édition Studio Stéréo Large";
    plugins << plug("Channel EQ", "Ableton") << plug("Analog Compressor 12", "Saffron Sound")
            << plug("Analog Chorus 56", "Onyx Audio", PluginType::instrument) << plug(longest, "Granite Audio");
    library.setScannedPlugins(plugins);
    // Set before the window is made, so it opens directly in the list layout.
    settings.setLayoutMode(LibraryLayout::list);
    auto window = makeWindow();
    FamilyTableView& table = window->libraryBody().table();
    const auto* delegate = dynamic_cast<const FamilyTableDelegate*>(table.itemDelegate());
    ASSERT_TRUE(delegate);
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch mode" : "regular");
        settings.setTouchMode(touch);
        settle();
        // Selected again after each change of mode, so that the bold title is part of what is
        // measured.
        table.selectRow(0);
        settle();
        const FamilyTableModel& model = table.table();
        // Eight plug-ins give five rows, since the four chorus entries share one. Asserted,
        // because the loops below would prove nothing on an empty table.
        ASSERT_EQ(model.rowCount(), 5);
        const int name = *model.section(Column::name);
        for (int row = 0; row < model.rowCount(); ++row) {
            const PluginFamily& family = model.family(row);
            // Asks the delegate which text it would draw in the cell's actual rectangle, which
            // shows whether the name gets cut.
            const QString shown = delegate->shownName(family, table.visualRect(model.index(row, name)));
            if (family.displayName() == longest) {
                // The ellipsis character at the end marks a name that was shortened.
                EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            } else {
                EXPECT_EQ(shown.toStdString(), family.displayName().toStdString());
            }
        }
        QHeaderView& header = *table.horizontalHeader();
        // A maximum of 0 means there is nothing to scroll sideways; the next check confirms it
        // from the last column's right edge.
        EXPECT_EQ(table.horizontalScrollBar()->maximum(), 0);
        EXPECT_LE(header.sectionPosition(header.count() - 1) + header.sectionSize(header.count() - 1),
                  table.viewport()->width());
        const QFontMetricsF body(TextStyle(TextStyle::body).font());
        // Measured in bold because a bold title is wider and decides the width the column needs.
        QFont bold = header.font();
        bold.setBold(true);
        const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
        // Looks the column up in the model first, since its position in the header is not the same
        // thing as its enum value.
        const auto wide = [&](Column column) { return header.sectionSize(*model.section(column)); };
        for (int row = 0; row < model.rowCount(); ++row) {
            const PluginFamily& family = model.family(row);
            const AudioPlugin representative = family.representative();
            // Text columns need the width of their text plus 12. The type is drawn as a capsule,
            // so its own painted size is used instead.
            EXPECT_GE(wide(Column::manufacturer), body.horizontalAdvance(family.manufacturer) + 12)
                << family.manufacturer.toStdString();
            EXPECT_GE(wide(Column::type),
                      CapsulePainter::size(TypeBadge{representative.effectiveType()}.label()).width() + 12);
            EXPECT_GE(wide(Column::location), body.horizontalAdvance(representative.location.label()) + 12);
        }
        for (const Column column : {Column::manufacturer, Column::type, Column::version, Column::location}) {
            const QString title = model.columns()[*model.section(column)].title;
            // The style leaves its header margin on both sides of the title, hence twice.
            EXPECT_GE(wide(column), QFontMetrics(bold).horizontalAdvance(title) + 2 * margin) << title.toStdString();
        }
    }
    // A maker's name far longer than usual is cut at the column's ideal width.
    plugins << plug("Analog Phaser 2", "Laboratoires Acoustiques Numériques de Montréal");
    library.setScannedPlugins(plugins);
    settle();
    const int maker = *table.table().section(Column::manufacturer);
    // Equality, not a lower bound: the column grows up to its ideal width for a long maker and no
    // further.
    EXPECT_EQ(table.horizontalHeader()->sectionSize(maker), table.table().columns()[maker].idealWidth);
}

// Whatever the card width, the longest type, both pickers and the version read whole, each apart
// from the others inside the card.
TEST_F(ContentViewWindowTest, ACardShowsItsTypeItsPickersAndItsVersionWhole) {
    QList<AudioPlugin> plugins;
    for (const QString suffix : {" (m)", " (s)"})
        for (const PluginFormat format : {PluginFormat::au, PluginFormat::vst3}) {
            AudioPlugin chorus = plug("Analog Chorus 55" + suffix, "Onyx Studio", PluginType::musicEffect);
            chorus.id += format.label();
            chorus.keyOverride = chorus.id;
            chorus.format = format;
            chorus.version = "2.10.3";
            plugins << chorus;
        }
    // The plug-in without variants gives a second, simpler family, so the grid holds two cards.
    library.setScannedPlugins(plugins << plug("Verb", "Acme"));
    auto window = makeWindow();
    PluginCardGrid& grid = window->libraryBody().grid();
    // The same text style and arguments are needed here as for the drawn version, otherwise the
    // measured width would not match it.
    const QFontMetricsF version(TextStyle(TextStyle::caption2).font(QFont::Normal, true));
    // Two window sizes, three card widths and two modes give twelve combinations, checked in the
    // same window one after the other.
    for (const QSize size : {QSize(1100, 720), QSize(900, 560)})
        for (const int width : {170, 240, 420})
            for (const bool touch : {false, true}) {
                SCOPED_TRACE(::testing::Message() << size.width() << ", card " << width << ", touch " << touch);
                window->resize(size);
                settings.setCardWidth(width);
                settings.setTouchMode(touch);
                settle();
                ASSERT_EQ(grid.families().rowCount(), 2);
                // Finds the card with several variants by its content, so the test does not depend
                // on how the two families are sorted.
                const int row = grid.families().family(0).variants.size() > 1 ? 0 : 1;
                const std::optional<PluginCardView> card = grid.card(row);
                // The grid may have no card to give for a row, so this is checked before the card
                // is read.
                ASSERT_TRUE(card);
                const PluginFamily& family = grid.families().family(row);
                EXPECT_EQ(card->typeBadge().text, TypeBadge{PluginType::musicEffect}.label().text);
                EXPECT_EQ(card->variantPicker().text, VariantPicker::text(family));
                EXPECT_EQ(card->formatPicker().text, FormatPicker::text(family));
                // Half a pixel of tolerance absorbs rounding between fractional text widths and
                // the laid-out rectangle. The card's bounds below get the same allowance.
                EXPECT_GE(card->versionRect().width() + 0.5, version.horizontalAdvance("v2.10.3"));
                const QRectF inside = card->rect().adjusted(0, 0, 0.5, 0.5);
                const QList<QRectF> parts = {card->typeRect(), card->partRect(PluginCardView::Part::variantPicker),
                                             card->partRect(PluginCardView::Part::formatPicker), card->versionRect()};
                for (int i = 0; i < parts.size(); ++i) {
                    EXPECT_TRUE(inside.contains(parts[i])) << i;
                    // Starting after i compares each pair once: six pairs for the four parts.
                    for (int j = i + 1; j < parts.size(); ++j)
                        EXPECT_FALSE(parts[i].intersects(parts[j])) << i << " and " << j;
                }
            }
}

// In the smallest window, with every optional item and a three-digit hidden count, each toolbar
// item shows inside the window, in touch mode too, and none is left to the overflow menu.
TEST_F(ContentViewWindowTest, AtTheSmallestSizeTheWholeToolbarShows) {
    QList<AudioPlugin> plugins;
    for (int i = 0; i < 120; ++i)
        plugins << plug(QStringLiteral("Plug %1").arg(i), "Acme");
    library.setScannedPlugins(plugins);
    // Hiding the first 100 of 120 gives the three-digit count and still leaves 20 plug-ins listed.
    for (int i = 0; i < 100; ++i)
        hidden.setPlugin(true, plugins[i]);
    ContentViewWindow::Collaborators with = windowCollaborators();
    // An empty callback is enough to make the quick search button appear, which adds the optional
    // item to the row.
    with.content.showQuickSearch = [] {};
    auto window = makeWindow(std::move(with));
    window->resize(ContentViewWindow::minimumContentSize);
    for (const bool touch : {false, true})
        for (const LibraryLayout layout : {LibraryLayout::grid, LibraryLayout::list}) {
            SCOPED_TRACE(::testing::Message() << "touch " << touch << ", " << layout.rawValue().toStdString());
            settings.setTouchMode(touch);
            settings.setLayoutMode(layout);
            settle();
            ASSERT_EQ(window->hiddenItemsButton().text(), "Afficher les masqués (100)");
            QList<QWidget*> items = {
                &window->searchField(),       &window->quickSearchButton(), &window->favoritesButton(),
                &window->hiddenItemsButton(), &window->numpadButton(),      &window->stripCleanupButton(),
                &window->touchModeButton(),   &window->visualsButton(),     &window->rescanButton()};
            for (QToolButton* segment : window->layoutButtons())
                items << segment;
            // The slider belongs to the grid alone, so in the list it is not expected to be
            // visible.
            if (layout == LibraryLayout::grid)
                items << &window->cardWidthSlider();
            for (const QWidget* item : std::as_const(items)) {
                // Names the item in failure messages, by its class when it has no accessible name.
                const QString name =
                    item->accessibleName().isEmpty() ? item->metaObject()->className() : item->accessibleName();
                EXPECT_TRUE(item->isVisible()) << name.toStdString();
                // The position is converted to window coordinates, because the items sit in nested
                // parents.
                EXPECT_TRUE(window->rect().contains(QRect(item->mapTo(window.get(), QPoint()), item->size())))
                    << name.toStdString();
            }
            // Qt's own name for the button that opens a toolbar's overflow menu. It may not exist
            // at all; if it does, it has to stay hidden.
            if (const auto* more = window->findChild<QToolButton*>("qt_toolbar_ext_button")) {
                EXPECT_FALSE(more->isVisible());
            }
        }
}

TEST_F(ContentViewWindowTest, SearchFieldBothWays) {
    auto window = makeWindow();
    // Typing reaches the library at once, before any events are processed.
    QTest::keyClicks(&window->searchField(), "pad");
    EXPECT_EQ(library.searchText(), "pad");
    settle();
    EXPECT_EQ(window->searchField().text(), "pad");
    // Setting the text of a line edit moves its cursor to the end. A cursor still at 1 therefore
    // shows that the field was not written again.
    window->searchField().setCursorPosition(1);
    library.setSearchText("pad"); // its own echo moves nothing
    settle();
    EXPECT_EQ(window->searchField().cursorPosition(), 1);
    library.resetFilters();
    settle();
    EXPECT_EQ(window->searchField().text(), "");
}

// A layout switch shows the families the library lists now, the search typed just before it
// included, and every layout shows the same ones.
TEST_F(ContentViewWindowTest, ALayoutSwitchShowsTheLibraryAsItIsNow) {
    library.setScannedPlugins({plug("Pad", "Acme"), plug("Piano", "Acme"), plug("Verb", "Beta")});
    auto window = makeWindow();
    LibraryScreen& screen = window->libraryBody();
    ASSERT_EQ(screen.grid().families().rowCount(), 3);
    // Matches "Pad" but not "Piano", so one family has to remain.
    QTest::keyClicks(&window->searchField(), "pa");
    window->layoutButtons()[1]->click(); // before the screen's own refresh
    // Checked with no settle in between: the switch itself has to bring the list up to date.
    ASSERT_EQ(screen.table().table().rowCount(), 1);
    EXPECT_EQ(screen.table().table().family(0).displayName(), "Pad");
    settle();
    // The search is cleared in code this time, and the grid is read straight after the switch,
    // again without waiting for events.
    library.setSearchText(QString());
    window->layoutButtons()[0]->click();
    EXPECT_EQ(screen.grid().families().rowCount(), 3);
    window->layoutButtons()[1]->click();
    EXPECT_EQ(screen.table().table().rowCount(), 3);
}

TEST_F(ContentViewWindowTest, SheetFollowsTheRequestAndClosingDismissesIt) {
    ContentViewWindow::Collaborators with = windowCollaborators();
    with.makeCaptureSheet = [](ContentView&, const CaptureSheetRequest& request, QWidget* parent) {
        auto* sheet = new QDialog(parent);
        sheet->setObjectName(request.manufacturer.value_or("tout"));
        return sheet;
    };
    auto window = makeWindow(std::move(with));
    EXPECT_EQ(window->captureSheet(), nullptr);

    window->contentView().openCapture("Acme");
    // A QPointer becomes null when its object is destroyed, which lets the test see below that the
    // old sheet is really gone.
    QPointer<QDialog> first = window->captureSheet();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(first->isVisible());
    window->contentView().showCaptureProgress(); // replaces the sheet, keeps the request
    // Delivers pending deleteLater requests now; ordinary event processing may leave them waiting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(window->captureSheet(), nullptr);
    // The new sheet was made for a request without a maker, so the earlier "Acme" has not carried
    // over.
    EXPECT_EQ(window->captureSheet()->objectName(), "tout");
    ASSERT_TRUE(window->contentView().captureRequest());

    // Rejecting the dialog has to clear the request too, otherwise the window would still have a
    // sheet to show.
    window->captureSheet()->reject();
    settle();
    EXPECT_FALSE(window->contentView().captureRequest());
    EXPECT_EQ(window->captureSheet(), nullptr);

    // The sidebar's capture item asks for the sheet of its maker.
    library.setScannedPlugins({plug("Echo", "Acme")});
    // Triggers the third entry of the maker's menu. Request and sheet are both there right after
    // the call, without any settling.
    window->sidebar().model().manufacturerMenu("Acme")[2].action();
    EXPECT_EQ(window->contentView().captureRequest()->manufacturer, "Acme");
    EXPECT_EQ(window->captureSheet()->objectName(), "Acme");
}

// The program's own sheet.
TEST_F(ContentViewWindowTest, TheCaptureSheetOfTheRequest) {
    auto window = makeWindow();
    window->contentView().openCapture("Acme");
    // Gives null for any other dialog, so this also checks that the default factory makes the real
    // sheet.
    auto* sheet = qobject_cast<CaptureSheet*>(window->captureSheet());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->request().manufacturer, "Acme");
    // Closes the window itself, where the previous test used reject; the request must end either
    // way.
    sheet->close();
    settle();
    EXPECT_FALSE(window->contentView().captureRequest());
}

TEST_F(ContentViewWindowTest, ScreensAndTheScanProgress) {
    auto window = makeWindow();
    LibraryScreen& screen = window->libraryBody();
    // The library holds no plug-ins yet, which is what makes this a first scan.
    library.setScanning(true);
    settle();
    // The first scan shows its progress under the header row: title, count and spinner.
    EXPECT_EQ(screen.scanMessage(), "Analyse des plugins…");
    EXPECT_TRUE(screen.header().isVisible());
    EXPECT_EQ(screen.header().title(), "Tous les plugins");
    EXPECT_TRUE(screen.header().showsScanIndicator());
    EXPECT_GE(screen.header().height(), 40);
    // Plug-ins arrive while the scan is still marked as running. From here the list replaces the
    // message, and only the header's indicator tells of the scan.
    library.setScannedPlugins({plug("Echo", "Acme")});
    settle();
    EXPECT_EQ(screen.scanMessage(), ""); // a rescan keeps the list on screen
    EXPECT_TRUE(screen.header().showsScanIndicator());
    library.setScanning(false);
    settle();
    EXPECT_FALSE(screen.header().showsScanIndicator());

    chains.promptNewChain(std::nullopt);
    // The answer has to be in place before the queue runs, because that is when the waiting prompt
    // is answered and the chain "Voix" is made.
    prompter.alertAnswers.push_back(platform::AlertResponse{0, false, "Voix"});
    queue.runPending();
    const int sidebar = window->sidebar().width();
    EXPECT_EQ(sidebar, 260);
    library.setShowChains(true);
    settle();
    EXPECT_EQ(window->currentScreen(), &window->chainsScreen());
    EXPECT_EQ(window->chainsScreen().findChild<ChainsView*>()->listedChains().value(0).name, "Voix");
    // The chains screen leaves the sidebar as it was, there and back.
    EXPECT_EQ(window->sidebar().width(), sidebar);
    // Choosing a type filter is enough to leave the chains screen; nobody turns showChains off.
    library.setSelectedType(PluginType::effect);
    settle();
    EXPECT_EQ(window->currentScreen(), &window->libraryScreen());
    EXPECT_EQ(window->sidebar().width(), sidebar);
}

// The chains screen keeps its 250-point list and 300-point list of effects at the default size
// and narrows them in the smallest window, where every column and button stays inside it, whether
// the window shrank under the editor or the editor came after.
TEST_F(ContentViewWindowTest, TheChainsScreenFitsTheSmallestWindow) {
    driver->answers.shortName = "Logic"; // "Insérer dans Logic", the edition's widest button
    library.setScannedPlugins({plug("Echo", "Acme")});
    std::optional<PluginChain> chain = chains.create("Voix", {});
    auto window = makeWindow();
    library.setShowChains(true);
    const auto* view = window->chainsScreen().findChild<ChainsView*>();
    ASSERT_TRUE(view);
    // Measures the screen as it stands, so it can be called after each change. Fixed widths are
    // checked only at the default size, while bounds and minimum widths are checked at both.
    const auto fits = [&](bool atDefaultSize) {
        settle();
        // Fetched again at each call, because the last pass shows another chain and may have
        // another editor.
        ChainEditor* editor = view->editor();
        // A failed assertion here leaves only this lambda; the passes that follow still run.
        ASSERT_TRUE(editor);
        const QWidget* list = view->chainList()->parentWidget();
        const QWidget* effects = editor->candidateList()->parentWidget();
        const QWidget* order = editor->orderList()->parentWidget();
        const QWidget* insert = editor->insertButton();
        if (atDefaultSize) {
            EXPECT_EQ(list->width(), 250);
            EXPECT_EQ(effects->width(), 300);
        }
        for (const QWidget* part : {list, effects, order, insert}) {
            const QRect shown(part->mapTo(window.get(), QPoint()), part->size());
            EXPECT_TRUE(window->rect().contains(shown)) << part->metaObject()->className();
            // Being inside the window is not enough: a part squeezed below its minimum hint would
            // have its content cut.
            EXPECT_GE(part->width(), part->minimumSizeHint().width()) << part->metaObject()->className();
        }
    };
    {
        SCOPED_TRACE("default size");
        fits(true);
    }
    {
        SCOPED_TRACE("shrunk");
        window->resize(ContentViewWindow::minimumContentSize);
        fits(false);
    }
    {
        SCOPED_TRACE("a chain made in the small window");
        // Deleting the chain and creating another makes the editor appear in a window that is
        // already small, the opposite order from the previous pass.
        chains.deleteChain(chain->id);
        settle();
        chain = chains.create("Bus", {});
        fits(false);
    }
}

// The insertion status bar closes both screens, under the number-pad bar on the library's.
TEST_F(ContentViewWindowTest, TheStatusBarIsTheLastRowOfEachScreen) {
    auto window = makeWindow();
    // Both screens exist from the start, so they can be examined without switching to the chains.
    for (QWidget* screen : {&window->libraryScreen(), &window->chainsScreen()}) {
        const QList<InsertionStatusBar*> bars = screen->findChildren<InsertionStatusBar*>();
        ASSERT_EQ(bars.size(), 1);
        auto* layout = qobject_cast<QBoxLayout*>(screen->layout());
        ASSERT_TRUE(layout);
        // The bar must be the very last item of the screen's own layout, not just somewhere inside
        // a nested one.
        EXPECT_EQ(layout->itemAt(layout->count() - 1)->widget(), bars.first());
    }
    const QWidget& section = window->numpadSection();
    const InsertionStatusBar* bar = window->libraryScreen().findChild<InsertionStatusBar*>();
    // The top of the bar lies at or below the bottom of the number pad, both measured in window
    // coordinates.
    EXPECT_GE(bar->mapTo(window.get(), QPoint()).y(), section.mapTo(window.get(), QPoint()).y() + section.height());
}

TEST_F(ContentViewWindowTest, QuickSearchItemOnlyWithThePanel) {
    // This window has no quick search callback and lives only until the end of the statement.
    EXPECT_FALSE(makeWindow()->quickSearchButton().isVisibleTo(nullptr));
    ContentViewWindow::Collaborators with = windowCollaborators();
    int shown = 0;
    with.content.showQuickSearch = [&] { ++shown; };
    auto window = makeWindow(std::move(with));
    EXPECT_TRUE(window->quickSearchButton().isVisible());
    EXPECT_EQ(window->quickSearchButton().toolTip(), "Ouvrir le panneau flottant (⌥ Espace)");
    window->quickSearchButton().click();
    EXPECT_EQ(shown, 1);
}

TEST_F(ContentViewWindowTest, RescanIsOffWhileScanning) {
    // A driver without any strip cleanup has no use for the button, so it is set up before the
    // window is built.
    driver->answers.stripCleanups = {};
    auto window = makeWindow();
    EXPECT_FALSE(window->stripCleanupButton().isVisibleTo(window.get()));
    library.setScanning(true);
    settle();
    EXPECT_FALSE(window->rescanButton().isEnabled());
    library.setScanning(false);
    settle();
    EXPECT_TRUE(window->rescanButton().isEnabled());
}

// With ORVANE_SHOTS_DIR set, the window is kept there to be looked at.
TEST_F(ContentViewWindowTest, Screenshot) {
    // Read first, so that a normal run skips without building any data or window.
    const QString shots = qEnvironmentVariable("ORVANE_SHOTS_DIR");
    if (shots.isEmpty())
        GTEST_SKIP() << "ORVANE_SHOTS_DIR not set";
    library.setScannedPlugins({plug("Pro-Q 3", "FabFilter"), plug("Pro-C 2", "FabFilter"),
                               plug("Diva", "u-he", PluginType::instrument), plug("Valhalla Room", "Valhalla DSP"),
                               plug("Serum", "Xfer Records", PluginType::instrument)});
    // The key has to match the one plug builds, maker then name. Hiding goes by maker here, so
    // Serum is the plug-in it affects.
    favorites.setFavorite(true, "u-he:Diva");
    hidden.setManufacturer(true, "Xfer Records");
    groups.createGroup("Mixage", std::nullopt);
    auto window = makeWindow();
    settle();
    // Settles before grabbing, so the picture shows the finished layout, and fails the test if the
    // file cannot be written.
    const auto keep = [&](const QString& name) {
        settle();
        EXPECT_TRUE(window->grab().save(QDir(shots).filePath(name + ".png")));
    };
    keep("library-window");
    // The chains screen and back: the sidebar keeps its width.
    library.setShowChains(true);
    keep("library-chains");
    library.setShowChains(false);
    settings.setLayoutMode(LibraryLayout::list);
    keep("library-list");
    settings.setLayoutMode(LibraryLayout::grid);
    window->resize(ContentViewWindow::minimumContentSize);
    keep("library-window-min");
    // An empty group: its description wrapped between the label and the button.
    library.setSelectedGroupID(groups.groups().value(0).id);
    keep("library-empty-group-min");
    window->resize(1100, 720);
    keep("library-empty-group");
    library.setSelectedGroupID(std::nullopt);
    // The first scan, under the header row.
    library.setScannedPlugins({});
    // No plug-ins plus a running scan give the first-scan screen, so the library was emptied just
    // before.
    library.setScanning(true);
    keep("library-first-scan");
    window->resize(ContentViewWindow::minimumContentSize);
    keep("library-first-scan-min");
}

// With ORVANE_SHOTS_DIR set, the window as a newcomer meets it, at its default and its smallest
// size, in each layout; the list with a selected row.
TEST_F(ContentViewWindowTest, ScreenshotsOfEachLayoutAtTheDefaultAndTheSmallestSize) {
    const QString shots = qEnvironmentVariable("ORVANE_SHOTS_DIR");
    if (shots.isEmpty())
        GTEST_SKIP() << "ORVANE_SHOTS_DIR not set";
    driver->answers.displayName = "Ableton Live";
    QList<AudioPlugin> plugins;
    // One family with two variants in two formats, which makes a card carry both pickers, with a
    // version and several tags besides.
    for (const QString name : {"Pro-Q 3 (m)", "Pro-Q 3 (s)"})
        for (const PluginFormat format : {PluginFormat::au, PluginFormat::vst3}) {
            AudioPlugin plugin = plug(name, "FabFilter");
            plugin.id = plugin.id + format.label();
            plugin.keyOverride = plugin.id;
            plugin.format = format;
            plugin.version = "3.24.1";
            plugin.tags = {"EQ", "Mix", "Master", "Linéaire", "Chaud"};
            plugins << plugin;
        }
    AudioPlugin arpeggiator = plug("Arpeggiator Linear Phase Edition", "Kilohearts", PluginType::musicEffect);
    arpeggiator.version = "2.1.0";
    AudioPlugin native = plug("Channel EQ", "Ableton");
    // A plug-in of the DAW itself, so the pictures show a second kind of location.
    native.location = PluginLocation::dawNative;
    plugins << arpeggiator << native << plug("Diva", "u-he", PluginType::instrument)
            << plug("Valhalla VintageVerb", "Valhalla DSP");
    library.setScannedPlugins(plugins);
    chains.create("Voix", {});
    auto window = makeWindow();
    // In the order of the layout buttons, since the same index picks the button to click and the
    // name in the file, as in "window-list-900.png".
    const char* layouts[] = {"grid", "list", "coverflow", "rack"};
    for (const QSize size : {QSize(1100, 720), QSize(900, 560)}) {
        window->resize(size);
        settle();
        for (int i = 0; i < 4; ++i) {
            window->layoutButtons().at(i)->click();
            settle();
            // Only the list layout shows the table. In the others it is hidden or absent, and no
            // row is selected.
            if (auto* table = window->findChild<QTableView*>(); table && table->isVisible())
                table->selectRow(1);
            settle();
            EXPECT_TRUE(window->grab().save(
                QDir(shots).filePath(QStringLiteral("window-%1-%2.png").arg(layouts[i]).arg(size.width()))));
        }
        // The card carrying both pickers and a version.
        window->layoutButtons().at(0)->click();
        // Leaves just the family with several variants, so its card is certain to be in the
        // picture.
        library.setSearchText("Pro-Q");
        settle();
        EXPECT_TRUE(
            window->grab().save(QDir(shots).filePath(QStringLiteral("window-grid-pickers-%1.png").arg(size.width()))));
        // Search and chains screen are both undone in this pass, so the second size starts from
        // the same state as the first.
        library.setSearchText("");
        library.setShowChains(true);
        settle();
        EXPECT_TRUE(
            window->grab().save(QDir(shots).filePath(QStringLiteral("window-chains-%1.png").arg(size.width()))));
        library.setShowChains(false);
    }
}

} // namespace
