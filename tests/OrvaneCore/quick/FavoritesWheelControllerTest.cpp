/*
 * Drives the favourites wheel through showing, hovering, clicking, scrolling, keys and context
 * menus, with fakes for the screen, pointer, queue and panel. The fixture builds the controller on
 * first use and records what it sends out: panel calls, menus and numpad digits. Pointer changes
 * take effect when the fake queue advances by a tick, while clicks, scrolls and keys are handed
 * over directly. Insertions are read back as plugin keys, in the order they were made.
 */
#include "OrvaneCore/quick/FavoritesWheelController.h"
#include "OrvaneCore/quick/WheelSettings.h"
#include "platform/MacKeyCodes.h"
#include "platform/fakes/FakePointerState.h"
#include "tests/OrvaneCore/quick/WheelFixture.h"
#include "tests/support/core/RecordingFloatingPanel.h"

#include <cmath>

using namespace orvane;
using namespace orvane::testing;

namespace {

using F = PluginFormat;
using Codes = platform::MacKeyCodes;

// Reports whatever list a test fills in, with the first entry as main screen. The mouse location
// is fixed at the origin, so a test must set the pointer through the fake pointer state or pass it
// directly.
class Screens : public ScreenProvider {
public:
    QList<ScreenGeometry> screens() const override { return list; }
    std::optional<ScreenGeometry> mainScreen() const override {
        return list.isEmpty() ? std::nullopt : std::optional(list.first());
    }
    QPoint mouseLocation() const override { return {}; }

    QList<ScreenGeometry> list;
};

class FavoritesWheelControllerTest : public WheelFixture {
protected:
    // The second rectangle is the visible frame: it starts 25 lower than the screen and ends at
    // the same bottom edge, 1080.
    FavoritesWheelControllerTest() { screens.list = {{QRect(0, 0, 1920, 1080), QRect(0, 25, 1920, 1055)}}; }

    // Builds the controller on the first call and returns the same one afterwards. Until then
    // panel is null, so a test has to call this before reading it.
    FavoritesWheelController& wheel() {
        if (!controller)
            controller = std::make_unique<FavoritesWheelController>(
                library, FavoritesWheelController::Collaborators{
                             .model = {.defaults = &settings,
                                       .favorites = &stores.favorites,
                                       .groups = &stores.groups,
                                       .chains = &chains,
                                       .numpad = &numpad,
                                       .thumbnails = &thumbnails,
                                       .insertions = &h.center},
                             .window =
                                 [this](FavoritesWheelController&) {
                                     // Ownership moves into the returned Window. The raw pointer
                                     // kept in panel is only for looking at the recorded calls,
                                     // and is valid as long as that window lives.
                                     auto recording = std::make_unique<RecordingFloatingPanel>();
                                     panel = recording.get();
                                     return FavoritesWheelController::Window{
                                         std::move(recording), [this](bool reduce) { reducedTo = reduce; }};
                                 },
                             .menu = [this](const QList<platform::MenuItem>& items, QPoint) { menus << items; },
                             .insertNumpadSlot =
                                 [this](int digit, const std::function<void(const AudioPlugin&)>& willInsert) {
                                     numpadDigits << digit;
                                     // Calls back before reporting success, as a real insertion
                                     // would, so the controller gets its chance to hide the wheel
                                     // first.
                                     if (willInsert)
                                         willInsert(AudioPlugin{});
                                     return true;
                                 },
                             .screens = &screens,
                             .pointer = &pointer,
                             .queue = &h.queue,
                             .variants = &h.variants,
                             .reduceMotion = [this] { return reduce; },
                             .isOurWindowAt = [this](QPoint at) { return ours.contains(at); }});
        return *controller;
    }
    // Shown with the pointer in the middle of the screen, so the wheel's centre is (960, 540).
    void showAt(QPoint at = {960, 540}, Qt::KeyboardModifiers modifiers = {}) {
        pointer.current = {at, {}, modifiers};
        wheel().show();
    }
    // A point at a distance from the centre along a slot's middle (of 8).
    static QPoint onSlot(int slot, double distance) {
        // Slot 0 points straight up and the numbers run clockwise, since y grows downwards. For
        // slot 2 the angle is 0, so a distance of 200 gives (1160, 540).
        const double a = slot * 2 * M_PI / 8 - M_PI / 2;
        return {960 + int(std::lround(distance * std::cos(a))), 540 + int(std::lround(distance * std::sin(a)))};
    }
    // The controller polls the pointer, so the new state must be set before the queue advances by
    // one tick. Modifiers and buttons left out count as released.
    void movePointer(QPoint at, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButtons buttons = {}) {
        pointer.current = {at, buttons, modifiers};
        h.queue.advance(FavoritesWheelController::tickInterval);
    }
    void click(QPoint press, QPoint release) {
        wheel().handlePress(press);
        wheel().handleRelease(release);
    }

    // The controller keeps the addresses of these two, so they are declared before it and
    // destroyed after it.
    Screens screens;
    platform::FakePointerState pointer;
    std::unique_ptr<FavoritesWheelController> controller;
    RecordingFloatingPanel* panel = nullptr;
    // Unset until the window is told, which separates "told false" from "not told".
    std::optional<bool> reducedTo;
    bool reduce = false;
    // Empty by default, so no point belongs to our windows until a test sets it.
    QRect ours;
    QList<QList<platform::MenuItem>> menus;
    QList<int> numpadDigits;
};

TEST_F(FavoritesWheelControllerTest, ShowsOnceUnderThePointerAndHidesOnce) {
    addPlugins(3, 3);
    // Creates the controller and with it the panel, which the next line reads.
    wheel();
    EXPECT_FALSE(panel->movable);
    showAt();
    EXPECT_TRUE(wheel().isShown());
    // The panel is 528 square and centred on the pointer: 960 - 264 = 696 and 540 - 264 = 276.
    EXPECT_EQ(panel->frame(), QRect(696, 276, 528, 528));
    EXPECT_EQ(reducedTo, false);
    // Without reduced motion, appeared() turns true only when the queued work runs. With it, as
    // checked at the end, it is true as soon as the wheel is shown.
    EXPECT_FALSE(wheel().model().appeared());
    h.queue.runPending();
    EXPECT_TRUE(wheel().model().appeared());
    // A second showing prepares nothing again.
    wheel().model().setPage(1);
    wheel().show();
    EXPECT_EQ(wheel().model().page(), 1);
    wheel().hide();
    wheel().hide();
    // The repeated show() and hide() leave no second "show" or "orderOut" here.
    EXPECT_EQ(panel->calls, (QStringList{"frame", "frame", "show", "orderOut"}));
    EXPECT_FALSE(wheel().model().appeared());
    EXPECT_EQ(h.queue.scheduledCount(), 0); // nothing polls while hidden

    reduce = true;
    wheel().toggle();
    EXPECT_TRUE(wheel().model().appeared());
    EXPECT_EQ(reducedTo, true);
}

TEST_F(FavoritesWheelControllerTest, PanelFrameStaysInsideTheVisibleFrame) {
    Screens two;
    two.list = {{QRect(0, 0, 1920, 1080), QRect(0, 25, 1920, 1055)},
                {QRect(1920, 0, 1280, 400), QRect(1920, 0, 1280, 400)}};
    struct Case {
        QPoint mouse;
        QRect frame;
    };
    // Centring comes first, then clamping. The mouse at (3, 1079) would give (-261, 815), which is
    // moved to x 0 and y 25 + 1055 - 528 = 552. On the 400-high screen the panel cannot fit, so
    // its top stays at 0 and it overhangs the bottom.
    const Case cases[] = {
        {{960, 540}, {696, 276, 528, 528}},
        {{3, 1079}, {0, 552, 528, 528}},    // the corner: flush with the visible frame
        {{1900, 30}, {1392, 25, 528, 528}}, // below the menu bar
        {{2000, 200}, {1920, 0, 528, 528}}, // a screen lower than the wheel: the top edge wins
    };
    for (const Case& c : cases)
        EXPECT_EQ(FavoritesWheelController::panelFrame(two, c.mouse), c.frame) << c.mouse.x();
    // With no screen there is nothing to clamp to, and the centred frame is used as it is: 10 -
    // 264 = -254.
    EXPECT_EQ(FavoritesWheelController::panelFrame(Screens{}, {10, 10}), QRect(-254, -254, 528, 528));
}

TEST_F(FavoritesWheelControllerTest, HoverFollowsThePointerWithinReach) {
    addPlugins(3, 3);
    showAt();
    struct Case {
        QPoint at;
        std::optional<int> hovered;
    };
    // The reach includes 250 and ends before 251. Only three favourites exist, so slot 5 has
    // nothing to hover.
    const Case cases[] = {
        {onSlot(2, 200), 2},
        {onSlot(2, 250), 2},
        {onSlot(2, 251), std::nullopt},
        {onSlot(0, 100), std::nullopt}, // the centre
        {onSlot(5, 200), std::nullopt}, // empty
    };
    for (const Case& c : cases) {
        movePointer(c.at);
        EXPECT_EQ(wheel().model().hoveredSlot(), c.hovered) << c.at.x() << "," << c.at.y();
    }
}

TEST_F(FavoritesWheelControllerTest, ClickingASlotInsertsItAndTheCentreHides) {
    addPlugins(4, 4);
    showAt();
    // These four clicks do nothing, because press and release must fall on the same target:
    // another slot, centre to slot, slot to centre, and a release beyond the reach.
    click(onSlot(2, 200), onSlot(3, 200));
    click(onSlot(0, 50), onSlot(2, 200));
    click(onSlot(2, 200), onSlot(0, 50));
    click(onSlot(2, 200), onSlot(2, 251));
    EXPECT_TRUE(wheel().isShown());
    // Both ends lie in slot 2, though at different distances, so its plugin is inserted, the third
    // one.
    click(onSlot(2, 200), onSlot(2, 240));
    EXPECT_FALSE(wheel().isShown());
    EXPECT_EQ(insertedKeys(), QStringList{"P03"});

    showAt();
    // The centre counts as one target whatever the direction, so a press above and a release below
    // it still make a click.
    click(onSlot(0, 50), onSlot(4, 30));
    EXPECT_FALSE(wheel().isShown());
}

TEST_F(FavoritesWheelControllerTest, LettingGoOfOptionInsertsWhatThePointerPointsAt) {
    addPlugins(3, 3);
    settings.set(WheelSettings::releaseOptionToInsertKey, true);
    // Arming needs both the setting and Option held at the moment of showing, so the setting is
    // changed first.
    showAt({960, 540}, Qt::AltModifier);
    EXPECT_TRUE(wheel().isReleaseArmed());
    movePointer(onSlot(1, 300), Qt::AltModifier);
    EXPECT_EQ(wheel().model().hoveredSlot(), 1); // beyond reach, still hovered
    // Adding Shift is not a release: Option is still among the modifiers. The next move drops both
    // and triggers the insertion.
    movePointer(onSlot(1, 300), Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_TRUE(wheel().isShown());
    movePointer(onSlot(1, 300));
    EXPECT_FALSE(wheel().isShown());
    EXPECT_EQ(insertedKeys(), QStringList{"P02"});

    // Over the centre: hidden, nothing inserted.
    showAt({960, 540}, Qt::AltModifier);
    movePointer({960, 540});
    EXPECT_FALSE(wheel().isShown());
    // Not armed without Option held at showing, nor without the setting.
    showAt();
    EXPECT_FALSE(wheel().isReleaseArmed());
    wheel().hide();
    settings.set(WheelSettings::releaseOptionToInsertKey, false);
    showAt({960, 540}, Qt::AltModifier);
    EXPECT_FALSE(wheel().isReleaseArmed());
    movePointer(onSlot(1, 200));
    EXPECT_TRUE(wheel().isShown());
    // Still the single earlier insertion, so neither the release over the centre nor the unarmed
    // one added anything.
    EXPECT_EQ(insertedKeys(), QStringList{"P02"});
}

TEST_F(FavoritesWheelControllerTest, APressOutsideOurWindowsHides) {
    addPlugins(1, 1);
    showAt();
    ours = QRect(0, 0, 100, 100); // say, the variant menu
    // A press on a point that isOurWindowAt claims leaves the wheel open, although it lies outside
    // the panel.
    movePointer({50, 50}, {}, Qt::LeftButton);
    EXPECT_TRUE(wheel().isShown());
    // The buttons go up in between, so the right press at a point outside both the panel and our
    // windows is a press of its own.
    movePointer({50, 50}, {}, {});
    movePointer({500, 900}, {}, Qt::RightButton);
    EXPECT_FALSE(wheel().isShown());
    EXPECT_EQ(h.queue.scheduledCount(), 0);
}

TEST_F(FavoritesWheelControllerTest, ScrollingTurnsAPagePerFortyPoints) {
    addPlugins(30, 30);
    showAt();
    FavoritesWheelModel& model = wheel().model();
    // Small steps add up: -39 is one short, and the next -1 completes 40 and turns the page.
    // Negative movement goes forward and positive goes back. Momentum events are ignored, so the
    // -80 below turns nothing.
    wheel().handleScroll({.delta = {0, -39}, .precise = true, .began = true});
    EXPECT_EQ(model.page(), 0);
    wheel().handleScroll({.delta = {0, -1}, .precise = true});
    EXPECT_EQ(model.page(), 1);
    wheel().handleScroll({.delta = {0, -39}, .precise = true});
    wheel().handleScroll({.delta = {0, -80}, .precise = true, .momentum = true});
    EXPECT_EQ(model.page(), 1);
    wheel().handleScroll({.delta = {0, -20}, .precise = true, .began = true}); // a new gesture starts from 0
    // Sideways movement counts as well: the vertical steps alone come to -10, far from a turn.
    wheel().handleScroll({.delta = {-30, 10}, .precise = true});
    EXPECT_EQ(model.page(), 2);
    // A wheel mouse turns a page per notch.
    wheel().handleScroll({.delta = {0, 120}});
    wheel().handleScroll({.delta = {0, 120}});
    EXPECT_EQ(model.page(), 0);
}

TEST_F(FavoritesWheelControllerTest, KeysInsertTurnAndSwitch) {
    // Ten favourites fill the eight slots of page 0 and leave two for page 1, so the arrow keys
    // have somewhere to go.
    addPlugins(10, 10);
    showAt();
    // The result tells whether the wheel consumed the key, not whether it did anything with it.
    const auto press = [this](std::optional<quint16> code, quint32 modifiers = 0) {
        return wheel().handleKey(KeyPress{code, modifiers});
    };
    // Digit 9 has no slot and keypad digits insert nothing among favourites, yet both are
    // swallowed. Combinations with Command or Control are passed on, so shortcuts elsewhere can
    // still see them.
    EXPECT_TRUE(press(Codes::digit(9)));
    EXPECT_TRUE(press(Codes::keypadDigit(1)));
    EXPECT_FALSE(press(Codes::digit(1), KeyPress::command));
    EXPECT_FALSE(press(Codes::tab, KeyPress::control));
    EXPECT_TRUE(press(std::nullopt));
    EXPECT_TRUE(wheel().isShown());
    EXPECT_TRUE(press(Codes::rightArrow));
    EXPECT_EQ(wheel().model().page(), 1);
    EXPECT_TRUE(press(Codes::leftArrow, KeyPress::option));
    EXPECT_EQ(wheel().model().page(), 0);
    EXPECT_TRUE(press(Codes::tab, KeyPress::shift)); // Shift-Tab acts as Tab
    EXPECT_EQ(wheel().model().content(), WheelContent::chains);
    EXPECT_TRUE(press(Codes::tab));
    EXPECT_EQ(wheel().model().content(), WheelContent::numpad);
    // In the numpad content both the digit row and the keypad reach insertNumpadSlot, which
    // records 1 twice.
    EXPECT_TRUE(press(Codes::digit(1)));
    EXPECT_TRUE(press(Codes::keypadDigit(1)));
    EXPECT_EQ(numpadDigits, (QList<int>{1, 1}));
    EXPECT_FALSE(wheel().isShown()); // the shell hid it before inserting

    showAt(); // the setting's content again
    EXPECT_EQ(wheel().model().content(), WheelContent::favorites);
    EXPECT_TRUE(press(Codes::returnKey)); // nothing hovered
    movePointer(onSlot(3, 200));
    EXPECT_TRUE(press(Codes::keypadEnter));
    EXPECT_FALSE(wheel().isShown());
    EXPECT_TRUE(h.finish());
    showAt();
    EXPECT_TRUE(press(Codes::digit(2)));
    // Digits count from 1 and slots from 0: hovering slot 3 gave P04, and digit 2 gave slot 1,
    // P02.
    EXPECT_EQ(insertedKeys(), (QStringList{"P04", "P02"}));
    showAt();
    EXPECT_TRUE(press(Codes::escape));
    EXPECT_FALSE(wheel().isShown());
    showAt();
    // Losing the keyboard closes the wheel just as Escape does.
    panel->loseKeyboard();
    EXPECT_FALSE(wheel().isShown());
}

TEST_F(FavoritesWheelControllerTest, RightClickOffersTheVariantsOnTheNextTurn) {
    // The shared family key override makes these three one family, including the VST3 whose name
    // has no suffix.
    AudioPlugin stereo = plug("Comp (s)", F::au, "cs");
    AudioPlugin mono = plug("Comp (m)", F::au, "cm");
    AudioPlugin vst3 = plug("Comp", F::vst3, "cv");
    for (AudioPlugin* member : {&stereo, &mono, &vst3})
        member->familyKeyOverride = "comp";
    library.setScannedPlugins({stereo, mono, vst3, plug("Solo", F::au, "solo")});
    for (const QString key : {"cs", "solo"})
        stores.favorites.setFavorite(true, key);
    // The default is the mono variant while the favourite is the stereo one, so the menu's check
    // mark shows which of them it follows.
    h.variants.setDefaultVariant(library.plugin("cm").value());
    showAt();
    ASSERT_EQ(wheel().model().item(0)->title, "Comp");

    wheel().handleRightPress(onSlot(2, 200)); // empty
    wheel().handleRightPress(onSlot(0, 50));  // the centre
    // This press does have a menu, but it is only queued: menus stays empty until the queue runs.
    wheel().handleRightPress(onSlot(0, 200));
    EXPECT_TRUE(menus.isEmpty());
    h.queue.runPending();
    ASSERT_EQ(menus.size(), 1);
    QStringList lines;
    for (const platform::MenuItem& item : menus[0])
        lines << (item.checked ? "✓ " : "") + item.title;
    // A title and an empty line come first, then the variants in their usual order. The check is
    // on mono, the default, not on the favourited stereo. The VST3 has no channel label, so its
    // format stands alone.
    EXPECT_EQ(lines, (QStringList{"Comp", "", "✓ Mono · AU", "Stéréo · AU", "VST3"}));
    // The title must not be usable: it passes if it is disabled or has no action.
    EXPECT_FALSE(menus[0][0].enabled && menus[0][0].action);

    wheel().handleRightPress(onSlot(1, 200));
    h.queue.runPending();
    ASSERT_EQ(menus.size(), 2);
    // A family of one has a single insert line, in the place where the variants would start.
    EXPECT_EQ(menus[1][2].title, "Insérer « Solo »");

    // A key gone from the library meanwhile inserts nothing and leaves the wheel.
    library.setScannedPlugins({stereo, mono, plug("Solo", F::au, "solo")});
    menus[0][4].action();
    EXPECT_TRUE(wheel().isShown());
    menus[0][2].action();
    EXPECT_FALSE(wheel().isShown());
    EXPECT_EQ(insertedKeys(), QStringList{"cm"});
}

} // namespace
