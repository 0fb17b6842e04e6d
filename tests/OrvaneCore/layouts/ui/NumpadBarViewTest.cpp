/*
 * Plays clicks, hovers and drops into a bar of ten keypad tiles and checks it against the slot
 * store behind it. The fixture's library holds two plug-ins; digit 2 is assigned one of them and
 * digit 3 a key the library lacks, so a bar starts with assigned, missing and empty tiles. The
 * tests build a bar, send events to its tiles, then read the tiles, the store or a list of logged
 * strings. An assignment or a library change can replace the tile widgets, so after one a tile has
 * to be looked up by its digit again.
 */
#include "OrvaneCore/layouts/ui/NumpadBarView.h"
#include "OrvaneCore/cards/TouchMode.h"
#include "OrvaneCore/layouts/ui/NumpadSlotTileView.h"
#include "platform/HotKeys.h"
#include "platform/fakes/FakeHotKeys.h"
#include "platform/ui/ElidedLabel.h"
#include "platform/ui/SymbolIcons.h"
#include "tests/OrvaneCore/cards/CardStoresFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>

using namespace orvane;
using namespace orvane::testing;

namespace {

using F = PluginFormat;

class NumpadBarViewTest : public CardStoresFixture {
protected:
    // Runs once the members below are built. "sat" is the key of a scanned plug-in, while no scan
    // here returns "gone", which makes slot 3 the missing one in the tests.
    NumpadBarViewTest() {
        library.setScannedPlugins({saturn, plug("Bass", F::au, "bass")});
        numpad.assign("sat", "Saturn 2", 2);
        numpad.assign("gone", "Ghost", 3);
    }

    // Gives a bar that is already sized and shown, so geometry and visibility can be read at once.
    // Insertion is faked: whatever the digit, it hands `saturn` to the callback, logs "insert N"
    // and reports success. The lambda keeps `this`, so the bar must not outlive the fixture.
    std::unique_ptr<NumpadBarView> bar(NumpadBarStyle style, std::function<void()> onActivate = {}) {
        auto view = std::make_unique<NumpadBarView>(
            library, style, std::move(onActivate),
            NumpadBarView::Collaborators{
                .store = &numpad,
                .favorites = &stores.favorites,
                .thumbnails = &thumbnails,
                .defaults = &stores.storeDefaults,
                .insertSlot =
                    [this](int digit, const std::function<void(const AudioPlugin&)>& willInsert) {
                        // The callback may be an empty std::function, and calling an empty one
                        // throws.
                        if (willInsert)
                            willInsert(saturn);
                        events << QString("insert %1").arg(digit);
                        return true;
                    },
                .dawName = [] { return QString("Logic Pro"); }});
        view->resize(900, 120);
        view->show();
        return view;
    }
    // The tile of a digit in the bar; 0 is the tenth.
    static NumpadSlotTileView& tile(NumpadBarView& view, int digit) {
        // The list runs 1 to 9 and then 0, so digit 5 is at index 4 and digit 0 at index 9.
        return *view.tiles()[digit == 0 ? 9 : digit - 1];
    }
    // Plays a drag of `text` entering the tile and dropping on it; whether the drop was accepted.
    static bool drop(NumpadSlotTileView& tile, const QString& text) {
        QMimeData data;
        data.setText(text);
        const QPointF at(tile.width() / 2.0, tile.height() / 2.0);
        // Qt hands a drop to the widget that accepted the drag's entry, so this event has to go
        // before the drop.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&tile, &enter);
        // Holds for refused text too: the tile lights up on entry, and only the drop decides. That
        // is why the result is read from the drop event.
        EXPECT_TRUE(tile.isDropTarget());
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&tile, &dropped);
        // The drop may have replaced the bar's tiles, and this still reads the one that was passed
        // in, so a replaced tile has to outlive the handling of its own drop.
        EXPECT_FALSE(tile.isDropTarget());
        return dropped.isAccepted();
    }
    static void click(QWidget& widget) {
        const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // The buttons argument is the state after the event: the left button is held after a
            // press and no longer after a release.
            QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&widget, &event);
        }
    }
    // Sends the enter or leave event itself, so the result does not depend on where the real
    // pointer is.
    static void hover(QWidget& widget, bool inside) {
        if (inside) {
            QEnterEvent event(QPointF(2, 2), QPointF(2, 2), widget.mapToGlobal(QPointF(2, 2)));
            QApplication::sendEvent(&widget, &event);
        } else {
            QEvent event(QEvent::Leave);
            QApplication::sendEvent(&widget, &event);
        }
    }

    // The members are built in this order and destroyed in reverse. `hotKeys` is given `backend`,
    // and `numpad` is given `hotKeys`, so neither pair can be swapped.
    const AudioPlugin saturn = plug("Saturn 2", F::au, "sat", PluginType::instrument);
    PluginLibrary library{stores.collaborators()};
    platform::FakeHotKeys backend;
    HotKeyManager hotKeys{backend};
    NumpadSlotsStore numpad{stores.storeDefaults, hotKeys, stores.journal};
    QStringList events;
};

TEST_F(NumpadBarViewTest, TenTilesInKeypadOrderFollowTheStore) {
    auto view = bar(NumpadBarStyle::regular);
    QList<int> digits;
    for (const NumpadSlotTileView* t : view->tiles())
        digits << t->tile().digit();
    EXPECT_EQ(digits, QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
    EXPECT_EQ(tile(*view, 5).toolTip(),
              "Pavé numérique 5 : vide — glissez un plugin ici ou clic droit pour assigner un favori");
    // The ten tiles share the width.
    EXPECT_NEAR(tile(*view, 1).width(), tile(*view, 0).width(), 1);

    // A drop of a key moves the plug-in; the bar is made again.
    EXPECT_TRUE(drop(tile(*view, 5), "sat"));
    EXPECT_EQ(tile(*view, 5).tile().state(), NumpadSlotTile::State::assigned);
    EXPECT_EQ(tile(*view, 2).tile().state(), NumpadSlotTile::State::empty);

    // Foreign text is refused and changes nothing.
    const QMap<qint64, NumpadSlot> before = numpad.assignedSlots();
    // The second line is a key that is assigned, yet the text as a whole is not a key, so it must
    // not be picked out of it.
    EXPECT_FALSE(drop(tile(*view, 7), "group:1234\nsat"));
    EXPECT_EQ(numpad.assignedSlots(), before);
    QApplication::processEvents(); // the old tiles go
}

// A library change that leaves every slot's plug-in as it was (a search) keeps the tiles; one
// that takes a slot's plug-in away makes them again.
TEST_F(NumpadBarViewTest, TheTilesAreMadeAgainOnlyWhenASlotsPlugInChanges) {
    auto view = bar(NumpadBarStyle::regular);
    // The widgets' addresses are kept to tell whether the tiles are the same ones. After the
    // second library change they are only compared, not followed.
    const QList<NumpadSlotTileView*> first = view->tiles();
    library.setSearchText("bass");
    EXPECT_EQ(view->tiles(), first);
    // "sat" is gone from this scan, but slot 2 keeps its key, so its tile turns to missing rather
    // than empty.
    library.setScannedPlugins({plug("Bass", F::au, "bass")});
    EXPECT_NE(view->tiles(), first);
    EXPECT_EQ(tile(*view, 2).tile().state(), NumpadSlotTile::State::missing);
    QApplication::processEvents(); // the old tiles go
}

TEST_F(NumpadBarViewTest, AClickInsertsAFoundTileAndTheCompactBarActivatesFirst) {
    auto regular = bar(NumpadBarStyle::regular);
    // A found, a missing and an empty slot: only the first may reach the insertion.
    for (int digit : {2, 3, 5})
        click(tile(*regular, digit));
    EXPECT_EQ(events, QStringList({"insert 2"}));

    events.clear();
    auto compact = bar(NumpadBarStyle::compact, [this] { events << "activate"; });
    // A missing slot does not activate either; for the found one the activation has to come before
    // the insertion.
    click(tile(*compact, 3));
    click(tile(*compact, 2));
    EXPECT_EQ(events, QStringList({"activate", "insert 2"}));
    // The compact bar has no switch at all, so code that handles both styles has to expect a null
    // pointer here.
    EXPECT_EQ(compact->globalSwitch(), nullptr);
}

TEST_F(NumpadBarViewTest, HoverShowsTheClearButtonOfASetSlotWhichClearsIt) {
    auto view = bar(NumpadBarStyle::regular);
    hover(tile(*view, 5), true);
    // Slot 5 is empty and has nothing to clear, so hovering over it leaves the button hidden.
    EXPECT_TRUE(tile(*view, 5).clearButton()->isHidden());

    NumpadSlotTileView& missing = tile(*view, 3);
    hover(missing, true);
    EXPECT_TRUE(missing.isHovering());
    EXPECT_FALSE(missing.clearButton()->isHidden());
    EXPECT_EQ(missing.clearButton()->toolTip(), "Vider l'emplacement 3");
    hover(missing, false);
    EXPECT_TRUE(missing.clearButton()->isHidden());

    hover(missing, true);
    missing.clearButton()->click();
    // Clearing works although the slot's plug-in is not in the library. The change may have
    // replaced the tile, so `missing` is not used after the click.
    EXPECT_FALSE(numpad.slot(3));
    QApplication::processEvents();
}

TEST_F(NumpadBarViewTest, TheSwitchSetsTheHotKeysAndShowsTheWarning) {
    // Makes the fake refuse Ctrl with the key code of digit 7, as the system does when another app
    // holds it. It has to be set before the switch is clicked, since that is when the keys are
    // registered.
    backend.refusals.insert({NumpadSlotsStore::keyCodes().value(7), platform::HotKeys::controlKey},
                            platform::HotKeys::eventHotKeyExistsErr);
    auto view = bar(NumpadBarStyle::regular);
    EXPECT_TRUE(view->warningLabel()->isHidden());
    view->globalSwitch()->click();
    // One refused key does not turn the setting off; it stays on and the warning names the digit
    // that failed.
    EXPECT_TRUE(numpad.globalHotKeysEnabled());
    EXPECT_FALSE(view->warningLabel()->isHidden());
    EXPECT_EQ(view->warningLabel()->text(), "⚠︎ Ctrl + pavé 7 déjà utilisé par une autre app");
    // Set on the store, not through the view: the bar has to follow it, unchecking its switch and
    // dropping the warning.
    numpad.setGlobalHotKeysEnabled(false);
    EXPECT_FALSE(view->globalSwitch()->isChecked());
    EXPECT_TRUE(view->warningLabel()->isHidden());
}

TEST_F(NumpadBarViewTest, TouchModeEnlargesOnlyTheRegularBar) {
    stores.storeDefaults.set(TouchMode::defaultsKey, true);
    auto regular = bar(NumpadBarStyle::regular);
    auto compact = bar(NumpadBarStyle::compact);
    // The tile to compare with is made by hand with the look for touch mode off. Size hints are
    // compared rather than sizes, because the bar stretches its tiles to share its width.
    EXPECT_GT(tile(*regular, 1).sizeHint().height(),
              NumpadSlotTileView(NumpadSlotTile(1, numpad, library), NumpadBarLook::of(NumpadBarStyle::regular, false),
                                 {numpad, library, stores.favorites, thumbnails, {}, [] { return QString(); }})
                  .sizeHint()
                  .height());
    EXPECT_EQ(tile(*compact, 1).sizeHint(),
              NumpadSlotTileView(NumpadSlotTile(1, numpad, library), NumpadBarLook::of(NumpadBarStyle::compact, false),
                                 {numpad, library, stores.favorites, thumbnails, {}, [] { return QString(); }})
                  .sizeHint());
}

TEST(NumpadSymbolsTest, TheBarsSymbolsDraw) {
    // The name is added to the failure message because every symbol is checked by the same line.
    for (const QString symbol : {"number.square.fill", "exclamationmark.triangle", "xmark.circle.fill"})
        EXPECT_FALSE(platform::SymbolIcons::pixmap(symbol, 16, Qt::white).isNull()) << symbol.toStdString();
}

// In the bar's widths in the window, the default's and the smallest's: the hint keeps to two
// lines, cut on the second with the whole text in its tooltip when narrower; a name takes two
// lines and a smaller size before it is cut, and one far too long shows its start.
TEST_F(NumpadBarViewTest, AtTheWindowsWidthsTheHintAndTheNamesAreReadWhole) {
    const QString hintText = "Glissez un plugin sur un emplacement pour l'assigner";
    // None of these five keys is in the library, so the tiles have only the names kept in the
    // store to show.
    numpad.assign("pq", "FabFilter Pro-Q 3", 4);
    numpad.assign("vv", "Valhalla VintageVerb Stéréo Large", 5);
    numpad.assign("ch", "Analog Chorus 55", 6);
    numpad.assign("ph", "Cosmic Phaser 1", 7);
    numpad.assign("dl", "Deep EQ 1 (m)", 8);
    auto view = bar(NumpadBarStyle::regular);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(0.07f, 0.07f, 0.09f));
    view->setPalette(palette);
    for (const int width : {808, 648}) {
        SCOPED_TRACE(width);
        // heightForWidth() gives -1 when the layout's height does not depend on its width; the
        // size hint's height serves then.
        view->resize(width, view->heightForWidth(width) > 0 ? view->heightForWidth(width) : view->sizeHint().height());
        // Lets the pending layout run, so the geometry read below belongs to the new width.
        QApplication::processEvents();
        const platform::ElidedLabel* hint = view->hint();
        ASSERT_TRUE(hint && hint->isVisible());
        const QStringList hintLines = hint->lines();
        EXPECT_LE(hintLines.size(), 2);
        EXPECT_GE(hint->height(), hint->fontMetrics().height() * int(hintLines.size()));
        EXPECT_LE(hint->height(), hint->fontMetrics().height() * 2 + 1);
        // Either the lines joined by a space give the whole text back, or the last one ends in an
        // ellipsis (U+2026). A text cut without a mark fails.
        EXPECT_TRUE(hintLines.join(' ') == hintText || hintLines.last().endsWith(QChar(0x2026)))
            << hintLines.join('|').toStdString();
        EXPECT_EQ(hint->toolTip(), hintText);
        EXPECT_LT(hint->geometry().right(), view->globalSwitch()->geometry().left());
        // Digit 5 is left out: its name is too long for these rules and is checked after the loop.
        for (const int digit : {4, 6, 7, 8}) {
            const NumpadSlotTileView& shown = tile(*view, digit);
            const QStringList lines = shown.nameLines();
            EXPECT_LE(lines.size(), 2);
            // A name may shrink to fit, but to no less than 0.6 of the tile's own font: 6 points
            // for a 10-point one.
            EXPECT_GE(shown.shownName().font.pointSizeF(), shown.font().pointSizeF() * 0.6);
            // At 808 the lines must give the whole name. At 648 only the first word is required,
            // so "FabFilter Pro-Q 3" needs "FabFilter" as its first line.
            if (width == 808) {
                EXPECT_EQ(lines.join(' ').toStdString(), shown.tile().nameLine().toStdString());
            } else {
                // At the least, each word begins whole.
                EXPECT_EQ(lines.first().toStdString(), shown.tile().nameLine().section(' ', 0, 0).toStdString());
            }
        }
        // The break comes after the first word, and the rest, "VintageVerb Stéréo Large", is cut
        // inside the second line: it starts with "Vin" and ends in an ellipsis.
        const QStringList longer = tile(*view, 5).nameLines();
        ASSERT_EQ(longer.size(), 2);
        EXPECT_EQ(longer.first().toStdString(), "Valhalla");
        EXPECT_TRUE(longer.last().startsWith("Vin") && longer.last().endsWith(QChar(0x2026)));
        // Guards against a bar height that squeezes a tile below what its contents ask for.
        for (const NumpadSlotTileView* each : view->tiles())
            EXPECT_GE(each->height(), each->sizeHint().height());
        if (const QString shots = qEnvironmentVariable("ORVANE_SHOTS_DIR"); !shots.isEmpty()) {
            EXPECT_TRUE(view->grab().save(shots + QStringLiteral("/numpad-%1.png").arg(width)));
        }
    }
}

// With ORVANE_SHOTS_DIR set, each style is kept there with empty, assigned and missing tiles.
TEST_F(NumpadBarViewTest, KeepsAPictureOfEachStyle) {
    const QString shots = qEnvironmentVariable("ORVANE_SHOTS_DIR");
    if (shots.isEmpty())
        GTEST_SKIP();
    for (const auto& [style, name] : {std::pair{NumpadBarStyle::regular, "numpad-regular.png"},
                                      std::pair{NumpadBarStyle::compact, "numpad-compact.png"}}) {
        auto view = bar(style);
        view->setAutoFillBackground(true);
        QPalette palette = view->palette();
        palette.setColor(QPalette::Window, QColor::fromRgbF(0.07f, 0.07f, 0.09f));
        view->setPalette(palette);
        // Slot 3 is set but missing, so hovering over it brings its clear button into the picture.
        hover(tile(*view, 3), true);
        EXPECT_TRUE(view->grab().save(shots + "/" + name));
    }
}

} // namespace
