/*
 * Checks where the quick panel is placed, when it shows and hides, and which keys it consumes. The
 * controller gets its surroundings as closures and pointers: a factory that hands it a recording
 * panel, a stub for number pad slots, fixed screens and a queue that runs on demand. Keys go in
 * through the panel's handler and come out as changes to the model, insertions or a hidden panel.
 * Picking a row hides the panel, so tests call show() again before they go on.
 */
#include "OrvaneCore/quick/QuickPanelController.h"
#include "OrvaneCore/quick/QuickPanelPosition.h"
#include "OrvaneCore/services/ScreenProvider.h"
#include "platform/MacKeyCodes.h"
#include "tests/OrvaneCore/quick/QuickSearchFixture.h"
#include "tests/support/core/RecordingFloatingPanel.h"

using namespace orvane;
using namespace orvane::testing;
using orvane::platform::MacKeyCodes;

namespace {

// The first rectangle is the whole screen, the second the part the panel may use: the laptop loses
// 25 at the top, the external screen 80 at the bottom.
const ScreenGeometry laptop{QRect(0, 0, 1440, 900), QRect(0, 25, 1440, 875)};
const ScreenGeometry external{QRect(1440, 0, 1920, 1080), QRect(1440, 0, 1920, 1000)};

// The pointer starts on the external screen while the laptop is the main one, so a frame tells
// which of the two was used.
class Screens : public ScreenProvider {
public:
    QList<ScreenGeometry> screens() const override { return {laptop, external}; }
    std::optional<ScreenGeometry> mainScreen() const override { return laptop; }
    QPoint mouseLocation() const override { return mouse; }
    QPoint mouse{2000, 500};
};

TEST(QuickPanelFrameTest, CentredAboveTheMiddleOrBesideThePointerAndKeptInside) {
    const ScreenGeometry tall{QRect(0, 0, 1000, 1000), QRect(0, 0, 1000, 1000)};
    // The centre lies at 20 + 0.42 × 480 = 221.6, which puts the top edge near -56. It is moved to
    // 20 + 8 = 28, and the bottom at 584 runs off the screen.
    const ScreenGeometry small{QRect(0, 0, 700, 500), QRect(0, 20, 700, 480)};
    struct Case {
        QList<ScreenGeometry> screens;
        std::optional<ScreenGeometry> main;
        QPoint mouse;
        QString position;
        QRect frame;
    };
    // Beside the pointer, the frame starts 40 to its left and 20 above: (100, 300) gives (60,
    // 280). It then keeps 8 from the edges of the usable area, so (300, 30) gives 25 + 8 = 33 for
    // the top instead of 10. The position must match "cursor" exactly; "Cursor" and the empty text
    // give the centred frame.
    const Case cases[] = {
        // The centre at 58 % of the height from the bottom: its top edge at 420 − 278.
        {{tall}, tall, QPoint(10, 10), "center", QRect(180, 142, 640, 556)},
        {{tall}, tall, QPoint(10, 10), "", QRect(180, 142, 640, 556)},
        {{tall}, tall, QPoint(10, 10), "Cursor", QRect(180, 142, 640, 556)},
        {{tall}, tall, QPoint(100, 300), "cursor", QRect(60, 280, 640, 556)},
        // 10 from the left edge, near the top, near the bottom right.
        {{laptop}, laptop, QPoint(10, 300), "cursor", QRect(8, 280, 640, 556)},
        {{laptop}, laptop, QPoint(300, 30), "cursor", QRect(260, 33, 640, 556)},
        {{laptop}, laptop, QPoint(1430, 890), "cursor", QRect(1440 - 648, 900 - 564, 640, 556)},
        // The pointer's screen, not the main one; the main one when no screen holds it.
        {{laptop, external}, laptop, QPoint(2000, 500), "center", QRect(2080, 142, 640, 556)},
        {{laptop, external}, laptop, QPoint(-50, 500), "center", QRect(400, 115, 640, 556)},
        // Too small: the top edge stays in view.
        {{small}, small, QPoint(10, 10), "center", QRect(30, 28, 640, 556)},
        {{}, std::nullopt, QPoint(10, 10), "center", QRect(0, 0, 640, 556)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuickPanelController::panelFrame(c.screens, c.main, c.mouse, c.position), c.frame)
            << c.mouse.x() << "," << c.mouse.y() << " " << c.position.toStdString();
}

class QuickPanelControllerTest : public QuickSearchFixture {
protected:
    QuickPanelControllerTest() {
        library.setScannedPlugins({plug("Compressor X (m)", "cxm"), plug("Compressor X (s)", "cxs"),
                                   plug("Drive", "drive"), plug("Reverb", "verb")});
        QuickPanelController::Collaborators with{
            .defaults = &defaults,
            .screens = &screens,
            .queue = &stores.queue,
            .insertNumpadSlot =
                [this](int digit, const std::function<void(const AudioPlugin&)>& willInsert) {
                    // The digit is noted before the stub decides, so refused slots show up in
                    // events too. Only 5 counts as filled: it announces the plugin through
                    // willInsert and then returns true.
                    events << QString("slot %1").arg(digit);
                    if (digit != 5)
                        return false; // the coordinator's toast
                    willInsert(plug("Reverb", "verb"));
                    return true;
                },
            .model = modelCollaborators()};
        controller = std::make_unique<QuickPanelController>(
            library, [this] { events << "library"; },
            [this](QuickSearchModel&, QSize size) {
                EXPECT_EQ(size, QSize(640, 556));
                auto made = std::make_unique<RecordingFloatingPanel>();
                panel = made.get();
                return made;
            },
            std::move(with));
    }
    QuickSearchModel& model() { return controller->model(); }
    bool press(std::optional<quint16> code, quint32 modifiers = 0) { return panel->press({code, modifiers}); }

    // The controller holds a pointer to screens, and its closures use events and panel. Members
    // are destroyed in reverse order, so controller has to stay declared after them.
    Screens screens;
    QStringList events;
    // Does not own the panel: the factory passes ownership on, so this pointer must not be used
    // after the controller is reset. Null until the factory has run.
    RecordingFloatingPanel* panel = nullptr;
    std::unique_ptr<QuickPanelController> controller;
};

TEST_F(QuickPanelControllerTest, ShowingResetsTheModelPlacesThePanelAndThenAsksForTheFocus) {
    defaults.set(QuickPanelPosition::defaultsKey, "cursor");
    model().setScope(QuickSearchModel::Scope::favorites());
    model().setQuery("drive");
    controller->show();
    EXPECT_EQ(panel->calls, QStringList({"frame", "show"}));
    // The pointer at (2000, 500) would give a top of 480, but the usable area ends at 1000 and
    // 1000 - 8 - 556 = 436.
    EXPECT_EQ(panel->frame(), QRect(1960, 436, 640, 556));
    EXPECT_EQ(model().query(), "");
    EXPECT_EQ(model().scope(), QuickSearchModel::Scope::favorites());
    // Focus is asked for through the queue, so the token changes only once the pending work runs,
    // after the panel is shown.
    EXPECT_EQ(model().focusToken(), 0);
    stores.queue.runPending();
    EXPECT_EQ(model().focusToken(), 1);

    // Again while visible: in full, at the place computed anew.
    panel->setFrame(QRect(0, 0, 640, 556));
    model().setQuery("drive");
    controller->show();
    EXPECT_EQ(model().query(), "");
    EXPECT_EQ(panel->frame(), QRect(1960, 436, 640, 556));
}

TEST_F(QuickPanelControllerTest, ToggleHidesOnlyAPanelThatHasTheKeyboard) {
    controller->toggle();
    EXPECT_TRUE(panel->visible);
    // Visible without the keyboard counts as not in use: the second toggle shows the panel again,
    // and only the third hides it.
    panel->keyboard = false; // still on screen, another window has the keyboard
    controller->toggle();
    EXPECT_TRUE(panel->visible);
    EXPECT_EQ(panel->calls.count("show"), 2);
    controller->toggle();
    EXPECT_FALSE(panel->visible);
    controller->hide();
    // hide() on a hidden panel must not order it out a second time.
    EXPECT_EQ(panel->calls.count("orderOut"), 1);
}

TEST_F(QuickPanelControllerTest, LosingTheKeyboardPickingAndOpeningTheLibraryHideThePanel) {
    controller->show();
    panel->loseKeyboard();
    EXPECT_FALSE(panel->visible);

    controller->show();
    model().setQuery("drive");
    EXPECT_TRUE(press(MacKeyCodes::returnKey));
    EXPECT_FALSE(panel->visible);
    EXPECT_EQ(inserted, QStringList({"drive"}));

    controller->show();
    model().openLibrary();
    EXPECT_FALSE(panel->visible);
    EXPECT_EQ(events, QStringList({"library"}));
}

TEST_F(QuickPanelControllerTest, KeysThatAreConsumedAndThoseLeftToTheField) {
    chains.create("Voix", {plug("Drive", "drive")});
    controller->show();
    const quint32 shift = KeyPress::shift, option = KeyPress::option, control = KeyPress::control,
                  command = KeyPress::command;
    struct Case {
        std::optional<quint16> code;
        quint32 modifiers;
        bool consumed;
    };
    const Case cases[] = {
        {MacKeyCodes::tab, option, false},
        {MacKeyCodes::tab, control, false},
        {MacKeyCodes::tab, command, false},
        {MacKeyCodes::downArrow, shift, false},
        {MacKeyCodes::returnKey, command, false},
        {std::nullopt, 0, false},          // a letter
        {MacKeyCodes::digit(5), 0, false}, // the main keyboard's 5 is typed
        {MacKeyCodes::keypadDigit(5), option, false},
        {MacKeyCodes::keypadDigit(5), shift, false},
        {MacKeyCodes::keypadDigit(5), control, false},
        {MacKeyCodes::keypadDigit(5), command, false},
        {MacKeyCodes::leftArrow, option, true}, // a lone variant
        {MacKeyCodes::upArrow, 0, true},
        {MacKeyCodes::space, option, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(press(c.code, c.modifiers), c.consumed) << c.code.value_or(0) << " " << c.modifiers;
    // 5 is the digit the stub accepts, so an empty list shows that none of the four modified
    // keypad presses reached a slot.
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(panel->visible);

    // Return, Option-Return and keypad Enter with no row are consumed and insert nothing.
    model().setQuery("zzz");
    EXPECT_TRUE(press(MacKeyCodes::returnKey));
    EXPECT_TRUE(press(MacKeyCodes::returnKey, option));
    EXPECT_TRUE(press(MacKeyCodes::keypadEnter));
    EXPECT_TRUE(inserted.isEmpty());
}

TEST_F(QuickPanelControllerTest, TabShiftTabAndTheArrowsDriveTheModel) {
    chains.create("Voix", {plug("Drive", "drive")});
    controller->show();
    EXPECT_TRUE(press(MacKeyCodes::tab));
    EXPECT_EQ(model().scope(), QuickSearchModel::Scope::favorites());
    // From the favourites, two steps back pass the scope for all plugins and wrap round to the
    // chains; the plain Tab below wraps forward again before the search.
    EXPECT_TRUE(press(MacKeyCodes::tab, KeyPress::shift));
    EXPECT_TRUE(press(MacKeyCodes::tab, KeyPress::shift));
    EXPECT_EQ(model().scope(), QuickSearchModel::Scope::chains());
    press(MacKeyCodes::tab);

    model().setQuery("compressor");
    // Option-Right moves from "cxm" to the second variant, so the insertion below has to be "cxs".
    EXPECT_TRUE(press(MacKeyCodes::rightArrow, KeyPress::option));
    EXPECT_TRUE(press(MacKeyCodes::keypadEnter, KeyPress::option));
    EXPECT_EQ(inserted, QStringList({"cxs"}));

    controller->show();
    EXPECT_TRUE(press(MacKeyCodes::downArrow));
    EXPECT_TRUE(press(MacKeyCodes::downArrow));
    EXPECT_EQ(model().selectedIndex(), 2);
    EXPECT_TRUE(press(MacKeyCodes::upArrow));
    EXPECT_EQ(model().selectedIndex(), 1);
    EXPECT_TRUE(press(MacKeyCodes::escape));
    EXPECT_FALSE(panel->visible);
}

TEST_F(QuickPanelControllerTest, KeypadDigitsInsertTheirSlotAndHideThePanelUnlessTheSlotIsEmpty) {
    controller->show();
    // The stub refuses slot 3, yet the key is consumed, so no 3 is typed; the panel stays open.
    EXPECT_TRUE(press(MacKeyCodes::keypadDigit(3)));
    EXPECT_TRUE(panel->visible);
    EXPECT_TRUE(press(MacKeyCodes::keypadDigit(5)));
    EXPECT_FALSE(panel->visible);
    EXPECT_EQ(events, QStringList({"slot 3", "slot 5"}));
}

TEST_F(QuickPanelControllerTest, ClosuresLeftBehindDoNothingOnceTheControllerIsGone) {
    controller->show();
    // Copied out because the panel's own handler may not outlive the controller. Called
    // afterwards, the copy must report the key as not consumed and leave the destroyed model
    // alone.
    auto keyDown = panel->keyDown;
    controller.reset();
    EXPECT_FALSE(keyDown({MacKeyCodes::downArrow, 0}));
}

} // namespace
