/*
 * Checks the numeric keypad bar: the state, colours, click, drop and menu of a tile, the switch
 * for global hot keys, the menu that assigns a plug-in to a digit, and the bar's sizes. Tiles and
 * menus are built from the slots store and the library at the moment of each call. Menus are
 * compared as text, then their actions are called directly; these change the store, so the order
 * of steps within a test matters.
 */
#include "OrvaneCore/cards/PluginTypeColor.h"
#include "OrvaneCore/layouts/NumpadAssignMenu.h"
#include "OrvaneCore/layouts/NumpadBarLook.h"
#include "OrvaneCore/layouts/NumpadGlobalToggle.h"
#include "OrvaneCore/layouts/NumpadSlotTile.h"
#include "OrvaneCore/looks/Palette.h"
#include "platform/HotKeys.h"
#include "platform/fakes/FakeHotKeys.h"
#include "tests/OrvaneCore/cards/CardStoresFixture.h"
#include "tests/OrvaneCore/cards/MenuLines.h"

using namespace orvane;
using namespace orvane::testing;

namespace {

using F = PluginFormat;
using State = NumpadSlotTile::State;

// The members depend on each other in the order declared: the hot key manager uses the fake
// backend, and the slots store uses the manager. They are built from top to bottom and destroyed
// in reverse, so moving one can break the others.
class NumpadViewsModelTest : public CardStoresFixture {
protected:
    NumpadViewsModelTest() {
        // Runs after the members declared below are built, so saturn and the library are ready.
        // "alpha 10" and "Alpha 9" mix case and numbers for the sorting test.
        library.setScannedPlugins({saturn, plug("alpha 10", F::au, "a10", PluginType::instrument),
                                   plug("Alpha 9", F::au, "a9"), plug("Bass", F::au, "bass")});
    }
    // Makes a new tile for each call, so an assertion placed after a change sees the slots as they
    // are then.
    NumpadSlotTile tile(int digit) const { return NumpadSlotTile(digit, numpad, library); }
    QMap<qint64, NumpadSlot> slotsNow() const { return numpad.assignedSlots(); }

    const AudioPlugin saturn = plug("Saturn 2", F::au, "sat", PluginType::instrument);
    PluginLibrary library{stores.collaborators()};
    platform::FakeHotKeys backend;
    HotKeyManager hotKeys{backend};
    NumpadSlotsStore numpad{stores.storeDefaults, hotKeys, stores.journal};
    QList<int> inserted;
    // Records the digit and inserts nothing, so a test can tell which clicks and menu entries
    // asked for an insertion.
    NumpadSlotTile::Insert insert = [this](int digit) { inserted << digit; };
};

TEST_F(NumpadViewsModelTest, TilesShowTheirStateInTextsAndColours) {
    // "sat" is a key in the library and "gone" is not, which makes slot 2 assigned and slot 3
    // missing. The stored name differs from the library's to show which of the two a text uses.
    numpad.assign("sat", "Saturn (old name)", 2);
    numpad.assign("gone", "Ghost", 3);
    const QColor instrument = PluginTypeColor::of(PluginType::instrument);

    struct Case {
        int digit;
        State state;
        QString name, tooltip;
        QColor tint;
    };
    // Digit 0 is a slot like the others and not a sign for "no slot", hence its own row.
    const QList<Case> cases = {
        {5, State::empty, "Vide",
         "Pavé numérique 5 : vide — glissez un plugin ici ou clic droit pour assigner un favori",
         PluginTypeColor::systemGray()},
        {0, State::empty, "Vide",
         "Pavé numérique 0 : vide — glissez un plugin ici ou clic droit pour assigner un favori",
         PluginTypeColor::systemGray()},
        // The stored name, not the library's current one.
        {2, State::assigned, "Saturn (old name)",
         "Pavé numérique 2 : cliquer pour insérer « Saturn (old name) » · clic droit pour vider ou remplacer",
         instrument},
        {3, State::missing, "Ghost", "Pavé numérique 3 : « Ghost » introuvable", PluginTypeColor::systemGray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digit);
        const NumpadSlotTile t = tile(c.digit);
        EXPECT_EQ(t.state(), c.state);
        EXPECT_EQ(t.nameLine(), c.name);
        EXPECT_EQ(t.tooltip(), c.tooltip);
        EXPECT_EQ(t.tint(), c.tint);
        EXPECT_EQ(t.badgeText(), QString::number(c.digit));
        EXPECT_EQ(t.showsMissingSymbol(), c.state == State::missing);
        // A missing plug-in counts as set here: its badge is filled with the grey tint and has a
        // black digit, while an empty slot gets a faint white fill and a paler digit.
        const bool set = c.state != State::empty;
        EXPECT_EQ(t.badgeFill(), set ? c.tint : QColor::fromRgbF(1, 1, 1, 0.1f));
        EXPECT_EQ(t.badgeTextColor(), set ? QColor(Qt::black) : QColor::fromRgbF(1, 1, 1, 0.6f));
        // The name of an empty slot is dimmed twice, 0.55 × 0.6 = 0.33, against 0.9 for a set one.
        // The tolerance absorbs the rounding in QColor's stored components.
        EXPECT_NEAR(t.nameColor().alphaF(), set ? 0.9 : 0.55 * 0.6, 0.01);
    }
}

TEST_F(NumpadViewsModelTest, HoverFillsOnlyAFoundPlugInAndTheBorderFollowsStateAndDrag) {
    numpad.assign("sat", "Saturn 2", 2);
    numpad.assign("gone", "Ghost", 3);
    const QColor resting = QColor::fromRgbF(0.11f, 0.11f, 0.14f, 0.8f);

    EXPECT_EQ(tile(2).fill(true), Palette::hoverSurface());
    // At rest, assigned, missing and empty tiles share the same fill opacity.
    for (int digit : {2, 3, 5})
        EXPECT_NEAR(tile(digit).fill(false).alphaF(), resting.alphaF(), 0.01) << digit;
    // Hovering leaves a missing plug-in's tile at the resting colour. rgb() drops the alpha, so
    // the opacity needs its own check on the next line.
    EXPECT_EQ(tile(3).fill(true).rgb(), resting.rgb());
    EXPECT_NEAR(tile(3).fill(true).alphaF(), 0.8, 0.01);

    struct Case {
        int digit;
        bool hovering, dropTarget;
        qreal alpha, width;
        bool dashed, accent;
    };
    // A drop target takes precedence over state and hover: an accent border, 2 wide and solid,
    // even on the empty tile that is otherwise dashed. An empty tile keeps 0.12 with or without
    // the pointer, while a missing one goes from 0.35 to 0.7 on hover.
    for (const Case& c : QList<Case>{{5, false, false, 0.12, 1, true, false},
                                     {5, true, false, 0.12, 1, true, false},
                                     {3, false, false, 0.35, 1, false, false},
                                     {3, true, false, 0.7, 1, false, false},
                                     {2, true, true, 0, 2, false, true},
                                     {5, false, true, 0, 2, false, true}}) {
        SCOPED_TRACE(::testing::Message() << c.digit << c.hovering << c.dropTarget);
        const NumpadSlotTile::Border border = tile(c.digit).border(c.hovering, c.dropTarget);
        EXPECT_EQ(border.accent, c.accent);
        EXPECT_EQ(border.width, c.width);
        EXPECT_EQ(border.dashed, c.dashed);
        // For accent borders the colour is not compared, so the alpha in those rows has no effect.
        if (!c.accent) {
            EXPECT_NEAR(border.color.alphaF(), c.alpha, 0.01);
        }
    }
    EXPECT_EQ(tile(3).border(true, false).color.rgb(), PluginTypeColor::systemGray().rgb());

    // The clear button needs both a set slot and the pointer over the tile. A missing plug-in
    // qualifies, so its slot can still be emptied.
    EXPECT_FALSE(tile(5).showsClearButton(true));
    EXPECT_TRUE(tile(3).showsClearButton(true));
    EXPECT_FALSE(tile(3).showsClearButton(false));
    EXPECT_EQ(tile(3).clearTitle(), "Vider l'emplacement 3");
}

TEST_F(NumpadViewsModelTest, OnlyAFoundPlugInIsInsertedByAClick) {
    numpad.assign("sat", "Saturn 2", 2);
    numpad.assign("gone", "Ghost", 3);
    // Clicks on the missing and the empty slot do nothing, so 2 is the sole digit recorded.
    for (int digit : {2, 3, 5})
        tile(digit).click(insert);
    EXPECT_EQ(inserted, QList<int>{2});
}

TEST_F(NumpadViewsModelTest, ADropOfAKeyMovesThePlugInAndAnythingElseIsRefused) {
    numpad.assign("sat", "Saturn (old name)", 2);
    numpad.assign("bass", "Bass", 5);

    // The drop does three things at once: it replaces Bass in slot 5, empties slot 2 because a
    // plug-in sits in one slot at a time, and stores the library's current name instead of the old
    // one.
    EXPECT_TRUE(tile(5).drop("sat", numpad, library));
    EXPECT_EQ(slotsNow(), (QMap<qint64, NumpadSlot>{{5, {"sat", "Saturn 2"}}}));
    EXPECT_EQ(tile(2).state(), State::empty);

    // Only the first item of a multi-line text counts.
    EXPECT_TRUE(tile(7).drop("a9\nsat", numpad, library));
    EXPECT_EQ(numpad.slot(7), (NumpadSlot{"a9", "Alpha 9"}));

    const QMap<qint64, NumpadSlot> before = slotsNow();
    // These are an empty text, a text whose first line is empty although a valid key follows, a
    // group's key, and a plug-in's name in place of its key. Each must return false and leave the
    // slots as they were.
    for (const QString& text : {QString(), QString("\nsat"), QString("group:1234"), QString("Saturn 2")}) {
        EXPECT_FALSE(tile(5).drop(text, numpad, library)) << text.toStdString();
        EXPECT_EQ(slotsNow(), before);
    }
}

TEST_F(NumpadViewsModelTest, TheTileMenuOffersInsertReplaceAndClearByState) {
    numpad.assign("sat", "Saturn (old name)", 2);
    numpad.assign("gone", "Ghost", 3);
    stores.favorites.setFavorite(true, "bass");

    // The insert entry shows the library's current name, Saturn 2, although the slot still stores
    // the old one that the tooltip uses.
    const QList<platform::MenuItem> assigned = tile(2).menu(numpad, library, stores.favorites, "Logic Pro", insert);
    EXPECT_EQ(menuText(assigned),
              joinedLines({"Insérer « Saturn 2 » dans Logic Pro", "---", "Remplacer par un favori >", "  Bass — Acme",
                           "Vider l'emplacement 2", "---",
                           "= Astuce : glissez un plugin sur l'emplacement pour le remplacer"}));
    // Separators take an index too: insert is 0, the separator 1, the favourites submenu 2 and the
    // clear entry 3.
    EXPECT_TRUE(assigned[3].destructive);
    assigned[0].action();
    EXPECT_EQ(inserted, QList<int>{2});

    // A plug-in that is not in the library cannot be inserted, so that entry and its separator
    // drop out and the clear entry moves to index 1, where it is called below.
    EXPECT_EQ(menuText(tile(3).menu(numpad, library, stores.favorites, "Logic Pro", insert)),
              joinedLines({"Remplacer par un favori >", "  Bass — Acme", "Vider l'emplacement 3", "---",
                           "= Astuce : glissez un plugin sur l'emplacement pour le remplacer"}));
    // An empty slot offers to assign instead of replace and has no clear entry.
    const QList<platform::MenuItem> empty = tile(5).menu(numpad, library, stores.favorites, "Logic Pro", insert);
    EXPECT_EQ(menuText(empty), joinedLines({"Assigner un favori >", "  Bass — Acme", "---",
                                            "= Astuce : glissez un plugin sur l'emplacement pour le remplacer"}));

    // The first child is the favourite Bass; its action fills slot 5 with the library's key and
    // name.
    empty[0].children[0].action();
    EXPECT_EQ(numpad.slot(5), (NumpadSlot{"bass", "Bass"}));
    tile(3).menu(numpad, library, stores.favorites, "Logic Pro", insert)[1].action();
    EXPECT_FALSE(numpad.slot(3));
}

TEST_F(NumpadViewsModelTest, FavouritesAreTheLibrarysInFinderOrder) {
    // A favourite whose key is not in the library is skipped. As it is the only one at this point,
    // the menu shows its line for an empty list.
    stores.favorites.setFavorite(true, "not-in-library");
    EXPECT_EQ(menuText(tile(1).favoriteItems(numpad, library, stores.favorites)), "= Aucun favori");

    // Marked out of order on purpose: the menu sorts by name, ignoring case and reading numbers by
    // value, so Alpha 9 comes before alpha 10.
    for (const QString key : {"a10", "sat", "a9"})
        stores.favorites.setFavorite(true, key);
    EXPECT_EQ(menuText(tile(1).favoriteItems(numpad, library, stores.favorites)),
              joinedLines({"Alpha 9 — Acme", "alpha 10 — Acme", "Saturn 2 — Acme"}));
}

TEST_F(NumpadViewsModelTest, TheGlobalSwitchWarnsOfHeldDigitsWhileOn) {
    const QString help = NumpadGlobalToggle::help();
    EXPECT_EQ(menuText(NumpadGlobalToggle::items("Ctrl + pavé global", numpad)),
              "Ctrl + pavé global [ ] ? " + help.toStdString());

    // Makes the fake answer as if another application held Ctrl with keypad 3. It has to be in
    // place before the switch is turned on, since that is when the keys are registered.
    backend.refusals.insert({NumpadSlotsStore::keyCodes().value(3), platform::HotKeys::controlKey},
                            platform::HotKeys::eventHotKeyExistsErr);
    NumpadGlobalToggle::items("Ctrl + pavé global", numpad)[0].action();
    EXPECT_TRUE(numpad.globalHotKeysEnabled());
    EXPECT_EQ(NumpadGlobalToggle::warning(numpad), "⚠︎ Ctrl + pavé 3 déjà utilisé par une autre app");

    for (int digit : {7, 0})
        backend.refusals.insert({NumpadSlotsStore::keyCodes().value(digit), platform::HotKeys::controlKey},
                                platform::HotKeys::eventHotKeyExistsErr);
    // The two refusals just added take effect when the keys are registered again, which this call
    // does. The warning then names three digits in the plural, with 0 last as in the bar's other
    // lists.
    numpad.refreshGlobalHotKeys();
    const QList<platform::MenuItem> items = NumpadGlobalToggle::items("Ctrl + pavé global", numpad);
    EXPECT_EQ(menuLines(items),
              QStringList({"Ctrl + pavé global [x] ? " + help,
                           "= ⚠︎ Ctrl + pavé 3, 7, 0 déjà utilisés par une autre app ? " + help}));

    // The same entry now turns the switch off, which removes the warning and leaves the switch as
    // the only item.
    items[0].action();
    EXPECT_FALSE(numpad.globalHotKeysEnabled());
    EXPECT_EQ(NumpadGlobalToggle::warning(numpad), std::nullopt);
    EXPECT_EQ(NumpadGlobalToggle::items("Ctrl + pavé global", numpad).size(), 1);
}

TEST_F(NumpadViewsModelTest, TheAssignMenuChecksMovesAndClearsThePlugIn) {
    EXPECT_EQ(NumpadAssignMenu::title(saturn, numpad), "Assigner au pavé numérique…");
    // One entry for each digit. The separator and the removal entry are absent as long as the
    // plug-in has no slot.
    EXPECT_EQ(NumpadAssignMenu::items(saturn, numpad).size(), 10);

    numpad.assign(saturn, 4);
    numpad.assign("bass", "Bass", 7);
    // The title shows the current digit in brackets. Entries run from 1 to 9 and then 0, so digit
    // 4 is at index 3 and digit 0 at index 9; the separator and the removal entry follow at 10 and
    // 11.
    const platform::MenuItem menu = NumpadAssignMenu::submenu(saturn, numpad);
    EXPECT_EQ(menuText({menu}), joinedLines({
                                    "Assigner au pavé numérique… (4) >",
                                    "  1   —   Vide [ ]",
                                    "  2   —   Vide [ ]",
                                    "  3   —   Vide [ ]",
                                    "  4   —   Saturn 2 [x]",
                                    "  5   —   Vide [ ]",
                                    "  6   —   Vide [ ]",
                                    "  7   —   Bass [ ]",
                                    "  8   —   Vide [ ]",
                                    "  9   —   Vide [ ]",
                                    "  0   —   Vide [ ]",
                                    "  ---",
                                    "  Retirer du pavé numérique",
                                }));

    // Choosing an occupied digit replaces its plug-in: Bass leaves slot 7, Saturn takes it and
    // slot 4 becomes empty.
    menu.children[6].action(); // 7
    EXPECT_EQ(slotsNow(), (QMap<qint64, NumpadSlot>{{7, {"sat", "Saturn 2"}}}));
    // The menu is built again so that entry 7 is now the checked one; choosing a checked entry
    // empties the slot instead of assigning it again.
    NumpadAssignMenu::items(saturn, numpad)[6].action(); // unchecking 7
    EXPECT_TRUE(slotsNow().isEmpty());

    numpad.assign(saturn, 0);
    const QList<platform::MenuItem> items = NumpadAssignMenu::items(saturn, numpad);
    numpad.assign(saturn, 9); // moved while the menu was open
    // The removal entry looks up the slot when it is chosen. If it had kept the 0 from when the
    // menu was built, slot 9 would still hold the plug-in.
    items.last().action();
    EXPECT_TRUE(slotsNow().isEmpty());
}

TEST(NumpadBarLookTest, StylesAndTouchModeGiveTheirSizes) {
    struct Case {
        NumpadBarStyle style;
        bool touch;
        qreal tileSpacing, pictureHeight, padding, badgeFont;
        bool controls;
    };
    // Touch mode enlarges just the regular style, with spacing from 8 to 12 and pictures from 44
    // to 60, and leaves its padding and badge font alone. The compact style has the same sizes
    // with or without touch and hides the header controls.
    for (const Case& c : QList<Case>{{NumpadBarStyle::regular, false, 8, 44, 5, 11, true},
                                     {NumpadBarStyle::regular, true, 12, 60, 5, 11, true},
                                     {NumpadBarStyle::compact, false, 5, 28, 3, 9, false},
                                     {NumpadBarStyle::compact, true, 5, 28, 3, 9, false}}) {
        const NumpadBarLook look = NumpadBarLook::of(c.style, c.touch);
        SCOPED_TRACE(::testing::Message() << int(c.style) << c.touch);
        EXPECT_EQ(look.tileSpacing, c.tileSpacing);
        EXPECT_EQ(look.pictureHeight, c.pictureHeight);
        EXPECT_EQ(look.padding, c.padding);
        EXPECT_EQ(look.badgeFontSize, c.badgeFont);
        EXPECT_EQ(look.showsHeaderControls, c.controls);
    }
}

} // namespace
