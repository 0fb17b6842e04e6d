/*
 * Drives a whole card grid with synthetic mouse and context menu events and checks what reaches
 * the stores, the insertion, the menus and the drags. The fixture hands the grid pointers to its
 * stores, and callbacks that record menus and drags instead of opening them. Store changes reach
 * the grid through a queue that a test runs by hand, while layout waits for the event loop, so
 * many tests call runPending or processEvents before they measure. Click positions are computed
 * from the same card geometry that the grid reports, and so follow any change of layout.
 */
#include "OrvaneCore/cards/ui/PluginCardGrid.h"
#include "OrvaneCore/cards/PluginTypeColor.h"
#include "OrvaneCore/looks/Palette.h"
#include "tests/OrvaneCore/cards/CardStoresFixture.h"
#include "tests/OrvaneCore/cards/MenuLines.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QtMath>

using namespace orvane;
using namespace orvane::testing;

namespace {

using F = PluginFormat;
using Part = PluginCardView::Part;

// The grid is rebuilt for each test, already sized and shown, and everything it asks of the
// outside is recorded in the fields at the end.
class PluginCardGridTest : public CardStoresFixture {
protected:
    PluginCardGridTest() {
        // The grid keeps plain pointers and callbacks into this fixture. The stores are members of
        // the base class, so they are destroyed after the grid.
        grid = std::make_unique<PluginCardGrid>(
            PluginCardGrid::Collaborators{.hidden = &stores.hidden,
                                          .favorites = &stores.favorites,
                                          .groups = &stores.groups,
                                          .variants = &h.variants,
                                          .formats = &h.formats,
                                          .thumbnails = &thumbnails,
                                          .insertion = &h.center,
                                          .defaults = &stores.storeDefaults,
                                          .queue = &h.queue,
                                          .menu = {.chains = &chains},
                                          .showMenu =
                                              [this](const QList<platform::MenuItem>& items, const QPoint& at) {
                                                  // Keeps the menu as text lines with its global
                                                  // position, so a test can check both without a popup
                                                  // that would wait for input.
                                                  menus.append({menuLines(items), at});
                                              },
                                          .startDrag =
                                              [this](const QString& text, const QPixmap& picture) {
                                                  drags.append(text);
                                                  EXPECT_FALSE(picture.isNull());
                                              }});
        // The width fixes how many columns there are, and with them which cards share a line.
        grid->resize(1100, 700);
        grid->show();
    }

    // The centre of a part of a row's card, in viewport coordinates.
    QPoint at(int row, Part part) {
        // The row must have a card: the check alone does not stop the helper, and the card is
        // dereferenced right after it.
        const std::optional<PluginCardView> card = grid->card(row);
        EXPECT_TRUE(card);
        // For the card itself the centre of its picture is taken, not the centre of the whole
        // card, which keeps the point above the row of pickers.
        const QRectF rect = part == Part::card ? card->pictureRect() : card->partRect(part);
        // A part that is not shown would have an empty rectangle, and its centre would send the
        // click somewhere unrelated.
        EXPECT_FALSE(rect.isEmpty()) << int(part);
        return rect.center().toPoint();
    }
    void mouse(QEvent::Type type, QPoint position, Qt::MouseButton button = Qt::LeftButton,
               Qt::MouseButtons buttons = Qt::LeftButton) {
        // An item view receives its mouse events on the viewport, so they are sent there and the
        // positions are viewport coordinates.
        QMouseEvent event(type, position, grid->viewport()->mapToGlobal(position), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &event);
    }
    void click(QPoint position) {
        mouse(QEvent::MouseButtonPress, position);
        // No button is held any more once the release arrives, unlike the helper's default.
        mouse(QEvent::MouseButtonRelease, position, Qt::LeftButton, Qt::NoButton);
    }
    // A move with no button held, which is hovering and cannot start a drag.
    void moveTo(QPoint position) { mouse(QEvent::MouseMove, position, Qt::NoButton, Qt::NoButton); }

    // One menu the grid asked for: its lines as text and the global point it should open at.
    struct Menu {
        QStringList lines;
        QPoint at;
    };
    std::unique_ptr<PluginCardGrid> grid;
    QList<Menu> menus;
    // The text carried by each drag, in the order they started.
    QStringList drags;
};

TEST_F(PluginCardGridTest, ColumnsFillTheWidthBetweenTheCardWidthAndItsStretch) {
    // With a spacing of 16, 1060 holds four cards of 240 because 4 × 240 + 3 × 16 is 1008, and a
    // fifth would need 1264. A width of 400 leaves 360 for one card, which stops at 324, 1.35
    // times its base width. In touch mode the paddings take 48 and the gaps 24, so four cards get
    // 245 each.
    struct Case {
        qreal width;
        bool touch;
        int columns;
        qreal cellWidth;
    };
    // 1100 - 40 = 1060 wide: four columns of 253; a narrow window keeps one card of 240.
    for (const Case& c :
         {Case{1100, false, 4, (1060 - 3 * 16) / 4.0}, Case{300, false, 1, 260}, Case{200, false, 1, 240},
          Case{1100, true, 4, (1052 - 3 * 24) / 4.0}, Case{400, false, 1, 324}}) {
        const CardGridMetrics::Columns columns = CardGridMetrics{.touchMode = c.touch}.columns(c.width);
        EXPECT_EQ(columns.count, c.columns) << c.width;
        EXPECT_DOUBLE_EQ(columns.cellWidth, c.cellWidth) << c.width;
    }
}

// Back from another layout the grid opens on the card that was first in view, whatever moved
// it meanwhile, and at the top once that family is gone.
TEST_F(PluginCardGridTest, BackFromAnotherLayoutTheGridOpensOnTheCardFirstInView) {
    QList<AudioPlugin> plugins;
    // The names are padded to two digits so that sorting by name keeps the numeric order; without
    // that P10 would come before P2 and index 40 would be another family.
    for (int i = 0; i < 80; ++i)
        plugins.append(
            plug(QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')), F::au, QStringLiteral("k%1").arg(i)));
    const QList<PluginFamily> listed = PluginFamily::group(plugins);
    grid->setFamilies(listed);
    // Lets the grid lay out its items, so that the scroll range exists before scrollTo uses it.
    QApplication::processEvents();
    grid->scrollTo(grid->model()->index(40, 0), QAbstractItemView::PositionAtTop);
    // If the grid had not scrolled, staying at the top would pass for a restored position.
    ASSERT_GT(grid->verticalScrollBar()->value(), 0);
    // The line of a family is at the top of the view.
    const auto onTopLine = [&](const QString& id) {
        // The row is looked up by id each time, because the family's row changes when others leave
        // the list. A family that is not listed gives false.
        const std::optional<int> row = grid->families().row(id);
        // Half a line of tolerance either way: enough for rounding, too little for a neighbouring
        // line.
        return row && std::abs(grid->visualRect(grid->model()->index(*row, 0)).top()) < grid->gridSize().height() / 2;
    };
    const QString first = listed[40].id;
    ASSERT_TRUE(onTopLine(first));

    grid->hide();
    // Seven families before it are gone, so the remembered card moves from row 40 to row 33; a
    // remembered row or scroll value would open on the wrong place.
    grid->setFamilies(listed.mid(7));
    // Wider cards also change the number of columns and the line height. The grid takes the new
    // width over in refreshSettings.
    stores.storeDefaults.set("gridCardWidth", 380);
    grid->refreshSettings();
    grid->show();
    QApplication::processEvents();
    EXPECT_TRUE(onTopLine(first));

    grid->hide();
    // Only P60 and later remain, so the remembered family is gone and the grid has nothing to
    // return to.
    grid->setFamilies(listed.mid(60));
    grid->show();
    QApplication::processEvents();
    EXPECT_EQ(grid->verticalScrollBar()->value(), 0);
}

// Every card takes the badge lines the widest listed card needs: found again for families
// listed before, and anew once the variant store picks a member with another version.
TEST_F(PluginCardGridTest, CardsTakeTheBadgeLinesOfTheWidestListedCard) {
    AudioPlugin mono = plug("Verb (m)", F::au, "m");
    // Long enough that it cannot share a line with the other badges, while the other member's
    // version is short.
    mono.version = "2024.11.305 build 88412, release candidate";
    AudioPlugin stereo = plug("Verb (s)", F::au, "s");
    stereo.version = "1.0";
    const PluginFamily verb = only({mono, stereo});
    const PluginFamily solo = only({plug("Solo", F::au, "one")});
    // Sets the list, runs the queued work and then lets the layout settle, in this order, so that
    // the height read is the final one.
    const auto height = [&](const QList<PluginFamily>& families) {
        grid->setFamilies(families);
        h.queue.runPending();
        QApplication::processEvents();
        return grid->gridSize().height();
    };
    h.variants.setDefaultVariant(stereo);
    const QList<PluginFamily> both{verb, solo};
    // The reference: a card that needs a single line of badges. With the short version chosen, the
    // other family must not raise it.
    const int oneLine = height({solo});
    EXPECT_EQ(height(both), oneLine);

    h.variants.setDefaultVariant(mono);
    // A new list with the same families as the one measured before, so a height remembered for
    // them from before the change would show up here as one line.
    const int twoLines = height({verb, solo});
    EXPECT_GT(twoLines, oneLine);
    // A list shown a moment ago, again: as the change left it.
    EXPECT_EQ(height(both), twoLines);
    // Going back and forth shows that the height follows the list now shown and does not stay at
    // the largest one seen.
    EXPECT_EQ(height({solo}), oneLine);
    EXPECT_EQ(height(both), twoLines);
    // The order of the families makes no difference to which card needs the most lines.
    EXPECT_EQ(height({solo, verb}), twoLines);

    // The library may hand its list before the store's change reaches the grid.
    h.variants.setDefaultVariant(stereo);
    // The list is not set again here: the store's change alone, once the queue runs, has to bring
    // the height down.
    h.queue.runPending();
    EXPECT_EQ(grid->gridSize().height(), oneLine);
}

TEST_F(PluginCardGridTest, CardsSitInColumnsWithTheSpacingBetweenThem) {
    QList<AudioPlugin> plugins;
    for (int i = 0; i < 9; ++i)
        plugins.append(plug(QStringLiteral("P%1").arg(i), F::au, QStringLiteral("k%1").arg(i)));
    grid->setFamilies(PluginFamily::group(plugins));
    QApplication::processEvents();
    // QRect::right() is the last pixel inside, hence the 1. The width reaches from the grid's left
    // edge to the viewport's right edge and so includes the left margin.
    const int columns = grid->metrics().columns(grid->viewport()->geometry().right() + 1).count;
    const QRectF first = grid->card(0)->rect();
    const QRectF second = grid->card(1)->rect();
    // The index equal to the column count is the first card of the second line; nine cards are
    // enough to have one as long as there are at most eight columns.
    const QRectF below = grid->card(columns)->rect();
    // The grid's cells have whole pixels while the cards have fractional widths, so the gaps may
    // be off by a little more than one.
    EXPECT_NEAR(second.left() - first.right(), 16, 1.5);
    EXPECT_NEAR(below.top() - first.bottom(), 16, 1.5);
    EXPECT_NEAR(first.top(), 0, 1);
    EXPECT_DOUBLE_EQ(first.height(), PluginCardView::height(first.width(), false));
    // The row is centred between the paddings.
    const QRectF last = grid->card(columns - 1)->rect();
    // Card rectangles are relative to the viewport; adding its x measures the gap from the grid's
    // own edge, padding included.
    const qreal leftGap = grid->viewport()->x() + first.left();
    const qreal rightGap = grid->viewport()->geometry().right() + 1 - (grid->viewport()->x() + last.right());
    EXPECT_GE(leftGap, 20 - 1);
    EXPECT_NEAR(leftGap, rightGap, 2);
}

// A Mono and Stéréo pair whose Stéréo member the variant store prefers, a VST3 and AU pair, and
// a single plug-in, all favourites, shown in the favourites' manual order.
class PluginCardGridClicksTest : public PluginCardGridTest {
protected:
    PluginCardGridClicksTest() {
        // Makes the member with key s the representative, which is the key the insertion and drag
        // tests expect.
        h.variants.setDefaultVariant(pair.variants[1]);
        for (const QString key : {"m", "s", "au", "v3", "one"})
            stores.favorites.setFavorite(true, key);
        const QList<PluginFamily> families{pair, formats, single};
        grid->setFamilies(families);
        // The arrows need the same families in the same order as the list, since the neighbours
        // they exchange come from it.
        grid->setReorderContext(FavoriteReorderContext(FavoriteOrderScope::favorites(), families));
        QApplication::processEvents();
    }

    PluginFamily pair = only({plug("Verb (m)", F::au, "m"), plug("Verb (s)", F::au, "s")});
    PluginFamily formats = only({plug("Delay (s)", F::au, "au"), [] {
                                     AudioPlugin vst3 = plug("Delay (s)", F::vst3, "v3");
                                     // Takes over the family key of the AU plug-in, so that both
                                     // formats land in one family and its card gets a format
                                     // picker.
                                     vst3.familyKeyOverride = AudioPlugin(plug("Delay (s)", F::au, "au")).familyKey();
                                     return vst3;
                                 }()});
    PluginFamily single = only({plug("Solo", F::au, "one")});
};

TEST_F(PluginCardGridClicksTest, EachPaintedPartTakesItsOwnClick) {
    // These conditions hold the rest of the test up: without two members and both pickers there
    // would be no parts to click.
    ASSERT_EQ(formats.variants.size(), 2);
    ASSERT_TRUE(grid->card(0)->model().showsVariantPicker);
    ASSERT_TRUE(grid->card(1)->model().showsFormatPicker);

    // The star takes the family out of the favourites, and inserts nothing.
    click(at(0, Part::star));
    // One click on the star removes both members, not just the representative.
    EXPECT_FALSE(stores.favorites.keys().contains("m"));
    EXPECT_FALSE(stores.favorites.keys().contains("s"));

    // An arrow moves the favourite; the gap between the arrows is theirs too.
    click(at(1, Part::arrowDown));
    // Before the click the order is au, v3, one; moving down takes au past the whole next family,
    // to the place right after one.
    EXPECT_EQ(stores.favorites.orderedKeys().indexOf("au"), stores.favorites.orderedKeys().indexOf("one") + 1);
    // The centre of the pair of arrows falls in the gap between them. Nothing may happen there,
    // which the last check of the test confirms.
    const QRectF arrows = grid->card(2)->partRect(Part::arrows);
    click(QPoint(qRound(arrows.center().x()), qRound(arrows.center().y())));

    // A picker opens its menu under itself.
    click(at(0, Part::variantPicker));
    click(at(1, Part::formatPicker));
    // Both entries are read below, so the count must be right before going on.
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0].lines.value(0), "## Insérer la variante");
    const QRectF picker = grid->card(0)->partRect(Part::variantPicker);
    // The bottom edge is rounded up so that the menu starts below the picker and never covers its
    // last row of pixels.
    EXPECT_EQ(menus[0].at, grid->viewport()->mapToGlobal(QPoint(qRound(picker.left()), qCeil(picker.bottom()))));
    EXPECT_EQ(menus[1].lines.value(0), "## Format de la carte");

    // One check for all the clicks above: had any of them fallen through to the card, its plug-in
    // would have been inserted.
    EXPECT_EQ(insertedKeys(), QStringList());
}

TEST_F(PluginCardGridClicksTest, AClickInsertsTheRepresentativeOnceEvenAsADoubleClick) {
    click(at(0, Part::card));
    // Together with the click above this is Qt's full sequence for a double click: press, release,
    // double click, release. Only the first release may insert.
    mouse(QEvent::MouseButtonDblClick, at(0, Part::card));
    mouse(QEvent::MouseButtonRelease, at(0, Part::card), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(insertedKeys(), QStringList({"s"}));

    // A press that ends on another card is no click.
    mouse(QEvent::MouseButtonPress, at(0, Part::card));
    // The button goes down on card 0 and up on card 2; neither of the two is inserted, so the list
    // still holds just the earlier click.
    mouse(QEvent::MouseButtonRelease, at(2, Part::card), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(insertedKeys(), QStringList({"s"}));
}

TEST_F(PluginCardGridClicksTest, TheHiddenBadgeShowsTheFamilyAgain) {
    stores.hidden.setFamily(true, pair.variants);
    // The list is set again so that the cards are built with the family already hidden.
    grid->setFamilies({pair, formats, single});
    // The badge is only there to be clicked while the card carries the hidden overlay.
    ASSERT_EQ(grid->card(0)->model().overlay, PluginCardModel::Overlay::hidden);
    click(at(0, Part::hiddenBadge));
    EXPECT_FALSE(stores.hidden.isHidden(pair.variants[0]));
    EXPECT_EQ(insertedKeys(), QStringList());
}

TEST_F(PluginCardGridClicksTest, ARightClickOpensTheRepresentativesMenuAndADragCarriesItsKey) {
    const QPoint point = at(0, Part::card);
    // Qt sends the context menu request as an event of its own, so no right button press is
    // needed.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, point, grid->viewport()->mapToGlobal(point));
    QApplication::sendEvent(grid->viewport(), &menu);
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0].lines.value(0), "Insérer « Verb (s) » dans Fake DAW");
    // Unlike a picker's menu, this one opens exactly at the pointer.
    EXPECT_EQ(menus[0].at, grid->viewport()->mapToGlobal(point));

    // Short of the start distance nothing is dragged; past it, once.
    mouse(QEvent::MouseButtonPress, point);
    // Two pixels are less than the distance Qt asks for before a press counts as a drag.
    mouse(QEvent::MouseMove, point + QPoint(2, 0));
    EXPECT_TRUE(drags.isEmpty());
    // The distance is taken from the application, since it depends on the platform's settings. The
    // next move goes further and must not start a second drag.
    mouse(QEvent::MouseMove, point + QPoint(QApplication::startDragDistance() + 2, 0));
    mouse(QEvent::MouseMove, point + QPoint(QApplication::startDragDistance() + 9, 0));
    // The release after a drag is back on the card where the press was, and still must not count
    // as a click; the empty insertion list at the end shows it.
    mouse(QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(drags, QStringList({"s"}));
    // Dragging from the star drags nothing.
    mouse(QEvent::MouseButtonPress, at(2, Part::star));
    // The press decides: although the pointer then leaves the star for the card, no drag begins.
    mouse(QEvent::MouseMove, at(2, Part::star) + QPoint(0, 30));
    EXPECT_EQ(drags, QStringList({"s"}));
    EXPECT_EQ(insertedKeys(), QStringList());
}

TEST_F(PluginCardGridClicksTest, StoreChangesRepaintOncePerTurn) {
    // Empties the queue of what setting up the grid left there, so that the count below covers
    // only the three changes.
    h.queue.runPending();
    stores.hidden.setType(true, PluginType::instrument);
    stores.favorites.setFavorite(false, "one");
    h.variants.setDefaultVariant(pair.variants[0]);
    // Changes in three different stores are gathered into a single queued task.
    EXPECT_EQ(h.queue.runPending(), 1);
}

TEST_F(PluginCardGridClicksTest, TheHoveredCardTakesItsTypeColourAndAHiddenOneIsDimmed) {
    const AudioPlugin instrument = plug("Keys", F::au, "keys", PluginType::instrument);
    AudioPlugin user = plug("Mine", F::au, "mine");
    user.location = PluginLocation::user;
    user.version = "2.1";
    // Hidden before the list is set, so that row 1 is built as a hidden card. Row 0 is the
    // instrument and row 2 a visible card to compare with.
    stores.hidden.setPlugin(true, single.variants[0]);
    grid->setFamilies({only({instrument}), single, only({user})});
    QApplication::processEvents();

    moveTo(at(0, Part::card));
    // Jumps to the end of the animation instead of waiting for it, which makes the hover value
    // exactly 1.
    grid->hoverAnimation().setCurrentTime(grid->hoverAnimation().duration());
    EXPECT_DOUBLE_EQ(grid->hover(0), 1);
    QImage shot = grid->viewport()->grab().toImage();
    const QRectF hovered = grid->card(0)->rect();
    // The border, enlarged by 1.5 % around the centre, is the instrument's orange.
    const qreal grownLeft = hovered.center().x() - hovered.width() / 2 * 1.015;
    const QColor edge = shot.pixelColor(qFloor(grownLeft + 0.5), qRound(hovered.center().y()));
    // Orange has far more red than blue, while a grey border has about as much of both; the margin
    // of 60 leaves room for blending at the edge.
    EXPECT_GT(edge.red(), edge.blue() + 60) << edge.name().toStdString();

    // Leaving hands the look back over the same animation.
    moveTo(at(1, Part::card));
    // No time has passed since the pointer left, so the card must still be fully lit; dropping to
    // 0 at once would be a visible jump.
    EXPECT_DOUBLE_EQ(grid->hover(0), 1);
    grid->hoverAnimation().setCurrentTime(grid->hoverAnimation().duration());
    EXPECT_DOUBLE_EQ(grid->hover(0), 0);
    EXPECT_DOUBLE_EQ(grid->hover(1), 1);
    // Three cards leave the top right corner empty, so nothing is hovered in the second picture
    // and no highlight changes the fills.
    moveTo(QPoint(grid->viewport()->width() - 2, 2));
    grid->hoverAnimation().setCurrentTime(grid->hoverAnimation().duration());

    // The hidden card's fill lies at 0.45 over the window's background.
    shot = grid->viewport()->grab().toImage();
    // Four pixels above the bottom edge and 20 from the left lies plain fill, clear of the border,
    // the rounded corner and the texts.
    const auto fillAt = [&](int row) {
        const QRectF card = grid->card(row)->rect();
        return shot.pixelColor(qRound(card.left() + 20), qRound(card.bottom() - 4));
    };
    const QColor visible = fillAt(2);
    const QColor dimmed = fillAt(1);
    EXPECT_NEAR(visible.blueF(), Palette::surface().blueF(), 0.01);
    // Ordinary blending of one channel: with a background of 0.1 and a surface of 0.3, an opacity
    // of 0.45 gives 0.19.
    const qreal expected =
        Palette::background().blueF() + 0.45 * (Palette::surface().blueF() - Palette::background().blueF());
    EXPECT_NEAR(dimmed.blueF(), expected, 0.01);

    // Comes last because it resizes the grid and replaces its list, which would upset the checks
    // above. It runs only when a directory is given.
    if (const QString shots = qEnvironmentVariable("ORVANE_SHOTS_DIR"); !shots.isEmpty()) {
        grid->resize(1100, 420);
        grid->setFamilies({pair, formats, only({instrument}), single, only({user})});
        QApplication::processEvents();
        moveTo(at(2, Part::card));
        grid->hoverAnimation().setCurrentTime(grid->hoverAnimation().duration());
        grid->grab().save(shots + "/card-grid.png");
    }
}

} // namespace
