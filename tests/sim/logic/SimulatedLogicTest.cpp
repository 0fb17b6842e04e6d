// The simulated Logic driven as the Logic driver drives it: accessibility requests through the
// application's request side and input through its receiver, on virtual time, in French and in
// other interface languages.

#include "platform/MacKeyCodes.h"
#include "tests/sim/logic/SimulatedLogicFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

using namespace orvane;
using namespace orvane::platform;
using namespace orvane::platform::ax;
using namespace orvane::sim::logic;
using namespace std::chrono_literals;
using orvane::sim::logic::testing::SimulatedLogicFixture;
using Language = LogicTexts::Language;
using Text = LogicTexts::Text;

namespace {

// Runs each test once per interface language, on a fresh simulator and virtual clock from the
// fixture. GetParam() can serve in the constructor's default argument because GoogleTest sets the
// parameter before it builds the test object.
class SimulatedLogicTest : public ::testing::TestWithParam<Language>, protected SimulatedLogicFixture {
protected:
    explicit SimulatedLogicTest(LogicProject project = LogicProject::demo(GetParam()))
        : SimulatedLogicFixture(std::move(project)) {}

    // Goes through the application's request side, as the driver does. The error code is dropped,
    // so a test that cares why a request failed calls copyAttributeValue itself.
    std::optional<Value> read(const QString& handle, const QString& attribute, Application::Wait wait = {}) {
        const auto node = logic.node(handle);
        if (!node)
            return std::nullopt;
        std::optional<Value> value;
        app->copyAttributeValue(*node, attribute, value, wait);
        return value;
    }
    std::optional<Value> readApplication(const QString& attribute) {
        return read(QStringLiteral("application"), attribute);
    }
    QString text(Text text) const { return LogicTexts::text(text, GetParam()); }
    // Sends the press and then the release with the same flags, so a shortcut's modifiers are held
    // throughout.
    void key(quint16 code, quint64 flags = 0) {
        logic.receiveKey(code, flags, true);
        logic.receiveKey(code, flags, false);
    }
    // The last argument asks for delivery only while the application is frontmost, so these clicks
    // are refused once another application is in front.
    void click(QPointF point) {
        logic.offerMouse(InputReceiver::Mouse::LeftDown, point, true);
        logic.offerMouse(InputReceiver::Mouse::LeftUp, point, true);
    }
    // Reads the node itself and not through app, so it still gives a point after quit(). The
    // handle must name an existing element that has a position and a size.
    QPointF centre(const QString& handle) {
        const auto node = logic.node(handle);
        return QRectF(*node->value("AXPosition")->asPoint(), *node->value("AXSize")->asSize()).center();
    }
    // Waits as the driver does for a pressed menu: 50 ms polls until 0.6 s have passed.
    bool menuSeenWithin600ms(const QString& owner) {
        // The deadline is tested after each sleep, so when the reads take no virtual time the
        // polls fall at 0, 50 and so on up to 550 ms, and none at 600.
        const auto deadline = clock.now() + 600ms;
        do {
            if (read(owner, "AXSelected") == Value::boolean(true))
                return true;
            clock.sleep(50ms);
        } while (clock.now() < deadline);
        return false;
    }
    QList<std::shared_ptr<Node>> headers() { return logic.node("tracksPane")->children(); }
    int selected() const { return logic.project().selected; }
};

TEST_P(SimulatedLogicTest, ShowsLogicsTreeInItsLanguage) {
    const auto bar = logic.node("menuBar");
    EXPECT_EQ(readApplication("AXMenuBar"), Value(bar->element()));
    const auto items = bar->children();
    ASSERT_EQ(items.size(), 11);
    // This title is the same in every language; the next two are looked up in the tested one.
    EXPECT_EQ(items[0]->value("AXTitle"), Value("Apple"));
    EXPECT_EQ(items[3]->value("AXTitle"), Value(text(Text::editMenu)));
    EXPECT_EQ(items[4]->value("AXTitle"), Value(text(Text::trackMenu)));
    // A closed menu still holds its items.
    EXPECT_FALSE(logic.node("menu/edit/menu")->children().isEmpty());
    EXPECT_EQ(read("menu/edit/undo", "AXMenuItemCmdChar"), Value("Z"));
    // In the accessibility API 0 stands for Command alone and 1 adds Shift, so these are ⌘Z and
    // ⇧⌘Z.
    EXPECT_EQ(read("menu/edit/undo", "AXMenuItemCmdModifiers"), Value::integer(0));
    // The demo project starts with an empty undo history, so there is nothing to undo.
    EXPECT_EQ(read("menu/edit/undo", "AXEnabled"), Value::boolean(false));
    EXPECT_EQ(read("menu/edit/redo", "AXMenuItemCmdModifiers"), Value::integer(1));

    const auto main = logic.node("window/main");
    EXPECT_EQ(readApplication("AXWindows"), Value(Value::List{main->element()}));
    EXPECT_EQ(readApplication("AXMainWindow"), Value(main->element()));
    EXPECT_EQ(readApplication("AXFocusedWindow"), Value(main->element()));
    EXPECT_EQ(readApplication("AXFocusedUIElement"), Value(logic.node("tracksPane")->element()));
    EXPECT_EQ(read("window/main", "AXSubrole"), Value("AXStandardWindow"));
    // « Démo » is the project's own name and stays the same in every language; the word after the
    // dash is translated.
    EXPECT_EQ(read("window/main", "AXTitle"), Value("Démo - " + text(Text::tracks)));
    EXPECT_EQ(read("controlBar/libraryButton", "AXIdentifier"), Value("controlBar/libraryButton"));
    // The Tracks pane lies two levels below the window, as the driver looks for it.
    EXPECT_EQ(logic.node("tracksPane")->parent()->parent(), main);

    ASSERT_EQ(headers().size(), 7);
    const auto header = logic.node("track/2/header");
    // The list counts from 0 and the track handles from 1.
    EXPECT_EQ(headers()[1], header);
    EXPECT_LT(read("track/2/header", "AXSize")->asSize()->height(), 500);
    EXPECT_EQ(read("track/1/header", "AXSelected"), Value::boolean(true));
    EXPECT_EQ(read("track/2/header", "AXSelected"), Value::boolean(false));
    // A header tells its selection as a boolean, its radio button as the text "1" or "0". Both
    // must agree.
    EXPECT_EQ(read("track/1/radio", "AXValue"), Value("1"));
    EXPECT_EQ(read("track/2/radio", "AXValue"), Value("0"));
    EXPECT_EQ(read("track/2/name", "AXDescription"), Value("Voix"));
    EXPECT_EQ(read("track/2/mute", "AXRole"), Value("AXCheckBox"));
    // Track 3 is an open stack. A track that is no stack has no triangle at all.
    EXPECT_EQ(read("track/3/triangle", "AXValue"), Value("1"));
    EXPECT_FALSE(logic.node("track/2/triangle"));

    EXPECT_EQ(read("inspector", "AXDescription"), Value(text(Text::inspector)));
    EXPECT_EQ(read("inspector/strip", "AXDescription"), Value("Basse"));
    QStringList shown;
    // The order matters: MIDI FX, instrument, effects, then the free slot below them. A loaded
    // slot is a group bearing its plug-in's name, an empty one a button.
    for (const auto& slot : logic.node("inspector/strip")->children())
        shown.append(*slot->value("AXRole")->asString() + ":" + slot->value("AXDescription")->asString().value_or(""));
    EXPECT_EQ(shown, QStringList({"AXButton:" + text(Text::emptyMIDIFXSlot), "AXGroup:Alchemy", "AXGroup:Compressor",
                                  "AXButton:" + text(Text::emptyAudioFXSlot)}));
    EXPECT_FALSE(logic.node("browser"));
}

TEST_P(SimulatedLogicTest, ASavedProjectsMainWindowIsTitledWithItsFile) {
    LogicProject project = LogicProject::demo(GetParam());
    project.saved = true;
    // The fixture's project is not saved, so this test builds a second simulator on the same
    // clock.
    SimulatedLogic saved(project, 4322, clock);
    const QString title = "Démo.logicx - " + text(Text::tracks);
    EXPECT_EQ(saved.node("window/main")->value("AXTitle"), Value(title));
    EXPECT_EQ(saved.scene().title, title);
}

TEST_P(SimulatedLogicTest, AnAudioStripShowsItsInputFormatBesideItsInputSlot) {
    // The strip shows the selected track, so the audio track must be selected before its input
    // slots exist there.
    press("track/2/radio");
    EXPECT_EQ(read("inspector/strip/format", "AXValue"), Value(text(Text::mono)));
    const QRectF input(*read("inspector/strip/input", "AXPosition")->asPoint(),
                       *read("inspector/strip/input", "AXSize")->asSize());
    const QRectF format(*read("inspector/strip/format", "AXPosition")->asPoint(),
                        *read("inspector/strip/format", "AXSize")->asSize());
    // The format button is placed by geometry: centred on the input slot's line, less than 14
    // points from its right edge and narrower than it.
    EXPECT_EQ(format.center().y(), input.center().y());
    EXPECT_LT(format.left() - input.right(), 14);
    EXPECT_LT(format.width(), input.width());
}

TEST_P(SimulatedLogicTest, TheFormatButtonSwitchesTheTrackAndTheStripIsDrawnAnew) {
    press("track/2/radio");
    const auto before = logic.node("inspector/strip");
    EXPECT_EQ(press("inspector/strip/format"), Error::Success);
    // The switch takes effect 100 ms after the press: the input is still mono at 50 ms and stereo
    // at 100.
    clock.sleep(50ms);
    // project() is read directly below and not through a request, so the reactions that have
    // fallen due are run by hand first.
    logic.runDueReactions();
    EXPECT_EQ(logic.project().track(2)->strip.input, LogicProject::Input::mono);
    clock.sleep(50ms);
    logic.runDueReactions();
    EXPECT_EQ(logic.project().track(2)->strip.input, LogicProject::Input::stereo);
    // The switch replaces the strip's node. The one taken before it has no parent left, so a
    // handle must be looked up again after a switch.
    EXPECT_NE(logic.node("inspector/strip"), before);
    EXPECT_FALSE(before->parent());
    EXPECT_EQ(read("inspector/strip/format", "AXValue"), Value(text(Text::stereo)));
    // A click switches it back; an ignored switch, then, changes nothing.
    click(centre("inspector/strip/format"));
    clock.sleep(100ms);
    logic.runDueReactions();
    EXPECT_EQ(logic.project().track(2)->strip.input, LogicProject::Input::mono);
    // With this setting the press has no effect on the input, even after the 100 ms that sufficed
    // above.
    logic.setFormatSwitch({100ms, true, false});
    press("inspector/strip/format");
    clock.sleep(100ms);
    logic.runDueReactions();
    EXPECT_EQ(logic.project().track(2)->strip.input, LogicProject::Input::mono);
}

TEST_P(SimulatedLogicTest, APressedMenuOpensAfterTheMenuDelay) {
    // The driver's polls last 0.6 s, so a menu that opens after 300 ms is seen and one that needs
    // 1100 ms is missed.
    const struct {
        std::chrono::milliseconds delay;
        bool seen;
    } cases[] = {{300ms, true}, {1100ms, false}};
    for (const auto& menu : cases) {
        logic.setMenuDelay(menu.delay);
        EXPECT_EQ(press("menu/edit"), Error::Success);
        EXPECT_EQ(menuSeenWithin600ms("menu/edit"), menu.seen) << menu.delay.count();
        // The slow menu has opened by now too, at least 1.6 s after the press. Both cases can thus
        // check the focus and close their menu with Escape, which leaves none open for the next
        // case.
        clock.sleep(1s);
        EXPECT_EQ(readApplication("AXFocusedUIElement"), Value(logic.node("menu/edit/menu")->element()));
        key(MacKeyCodes::escape);
        EXPECT_TRUE(logic.openMenus().isEmpty());
    }
}

TEST_P(SimulatedLogicTest, EscapeClosesTheInnermostMenuOnly) {
    press("menu/file");
    clock.sleep(400ms);
    press("menu/file/openRecent");
    clock.sleep(400ms);
    logic.runDueReactions();
    // The open menus are listed from the outermost to the innermost, and Escape takes the last one
    // off.
    EXPECT_EQ(logic.openMenus(), QStringList({"menu/file", "menu/file/openRecent"}));
    key(MacKeyCodes::escape);
    EXPECT_EQ(logic.openMenus(), QStringList{"menu/file"});
    EXPECT_EQ(read("menu/file/openRecent", "AXSelected"), Value::boolean(false));
    EXPECT_EQ(read("menu/file", "AXSelected"), Value::boolean(true));
}

TEST_P(SimulatedLogicTest, AnItemPressRunsItsCommandAndClosesTheMenus) {
    press("menu/track");
    clock.sleep(400ms);
    logic.runDueReactions();
    ASSERT_EQ(logic.openMenus(), QStringList{"menu/track"});
    EXPECT_EQ(press("menu/track/deleteTrack"), Error::Success);
    // The log names a command by its item's handle without the leading "menu/".
    EXPECT_TRUE(logic.log().contains("command track/deleteTrack"));
    EXPECT_TRUE(logic.openMenus().isEmpty());
}

// The selection stops at the first and last tracks instead of wrapping round. A focus on a header
// counts as within the Tracks area, one on the inspector does not.
TEST_P(SimulatedLogicTest, ArrowsMoveTheSelectionOnlyWithinTheTracksArea) {
    const struct {
        int from;
        const char* focus;
        quint16 key;
        int to;
    } cases[] = {
        {7, "tracksPane", MacKeyCodes::downArrow, 7},   {1, "tracksPane", MacKeyCodes::upArrow, 1},
        {1, "inspector", MacKeyCodes::downArrow, 1},    {1, "tracksPane", MacKeyCodes::downArrow, 2},
        {4, "track/4/header", MacKeyCodes::upArrow, 3},
    };
    for (const auto& arrow : cases) {
        press(QStringLiteral("track/%1/radio").arg(arrow.from));
        // Set after the press, so that the case's own focus holds when the key arrives, whatever
        // the press did to it.
        logic.setFocus(arrow.focus);
        key(arrow.key);
        EXPECT_EQ(selected(), arrow.to) << arrow.from << " " << arrow.focus;
        EXPECT_EQ(read(QStringLiteral("track/%1/header").arg(arrow.to), "AXSelected"), Value::boolean(true));
    }
}

TEST_P(SimulatedLogicTest, TheTracksPaneTakesFocusWhenAsked) {
    logic.setFocus("inspector");
    EXPECT_EQ(read("tracksPane", "AXFocused"), Value::boolean(false));
    // The focus is asked for as the driver would, through an attribute, and the arrow key then
    // moves the selection again.
    EXPECT_EQ(app->setAttributeValue(*logic.node("tracksPane"), "AXFocused", Value::boolean(true), {}), Error::Success);
    EXPECT_EQ(logic.focus(), "tracksPane");
    key(MacKeyCodes::downArrow);
    EXPECT_EQ(selected(), 2);
}

// Runs in French only and needs no language parameter, so it builds its own clock and simulator.
TEST(SimulatedLogicArrowsTest, LanesDescribedAsTheirHeadersHoldTheRegionsThatAnArrowCanMove) {
    VirtualClock clock;
    LogicProject project = LogicProject::demo(Language::fr);
    // Track 1 gets two regions, at positions 1 and 5. Track 2 gets none and therefore has no lane.
    project.regions = {{1, {1, 5}}};
    SimulatedLogic logic(project, 4321, clock);
    const auto lane = logic.node("track/1/lane");
    ASSERT_TRUE(lane);
    EXPECT_EQ(lane->value("AXRole"), Value("AXLayoutArea"));
    EXPECT_EQ(lane->value("AXDescription"), logic.node("track/1/header")->value("AXDescription"));
    EXPECT_EQ(logic.node("track/1/region/1")->value("AXRole"), Value("AXLayoutItem"));
    // Region handles count from 0 and their descriptions from 1.
    EXPECT_EQ(logic.node("track/1/region/1")->value("AXDescription"), Value("Région 2"));
    const auto x = [&](const char* handle) { return logic.node(handle)->value("AXPosition")->asPoint()->x(); };
    // A region starts 8 points into the lane plus 80 for each position after the first: position 5
    // gives 8 + 4 × 80 = 328.
    EXPECT_EQ(x("track/1/region/1") - x("track/1/lane"), 8 + 4 * 80);
    EXPECT_EQ(logic.node("track/2/lane"), nullptr);

    const auto down = [&] {
        logic.receiveKey(MacKeyCodes::downArrow, 0, true);
        logic.receiveKey(MacKeyCodes::downArrow, 0, false);
    };
    logic.setArrowEffect(SimulatedLogic::ArrowEffect::moveRegion);
    down();
    EXPECT_EQ(logic.project().selected, 1);
    // The arrow moves the first region from 1 to 2 and leaves the other at 5, while the selected
    // track does not change.
    EXPECT_EQ(logic.project().regions.value(1), (QList<int>{2, 5}));
    EXPECT_EQ(x("track/1/region/0") - x("track/1/lane"), 8 + 80);
    // The drawn scene and the accessibility tree must place the region at the same point.
    EXPECT_EQ(logic.scene().headers.first().regions.first().left(), x("track/1/region/0"));

    logic.setArrowEffect(SimulatedLogic::ArrowEffect::none);
    down();
    EXPECT_EQ(logic.project().selected, 1);
    EXPECT_TRUE(logic.log().contains("arrow ignored"));

    // Refused, the focus stays in the editor.
    logic.setFocus("editor");
    logic.setTracksPaneRefusesFocus(true);
    EXPECT_EQ(logic.application()->setAttributeValue(*logic.node("tracksPane"), "AXFocused", Value::boolean(true), {}),
              Error::Failure);
    EXPECT_EQ(logic.focus(), "editor");
}

// The checks compare nodes, not their contents: a header keeps its node when the selection moves,
// the strip gets a new one.
TEST_P(SimulatedLogicTest, ASelectionChangeDrawsANewStripAndKeepsTheHeaders) {
    const auto header = logic.node("track/2/header");
    const auto strip = logic.node("inspector/strip");
    key(MacKeyCodes::downArrow);
    EXPECT_EQ(logic.node("track/2/header"), header);
    EXPECT_NE(logic.node("inspector/strip"), strip);
    EXPECT_EQ(read("inspector/strip", "AXDescription"), Value("Voix"));
    // The old strip has left the tree: requests on it fail as on a vanished element.
    std::optional<Value> value;
    EXPECT_EQ(app->copyAttributeValue(*strip, "AXDescription", value, {}), Error::InvalidUIElement);
}

class SimulatedLogicUndoTest : public SimulatedLogicTest {
protected:
    // Two steps with the newest last: Compressor holds the tracks as they were without effects,
    // Nom holds none. It can be static, and so run before the base class is built, because
    // GetParam() is static as well.
    static LogicProject withHistory() {
        LogicProject project = LogicProject::demo(GetParam());
        QList<LogicProject::Track> before = project.tracks;
        before[0].strip.audioFx.clear();
        project.undoHistory = {{"Nom", std::nullopt}, {"Compressor", before}};
        return project;
    }
    SimulatedLogicUndoTest() : SimulatedLogicTest(withHistory()) {}
};

// Neither way runs a command on an empty history. The press on the disabled item still answers
// Success, so only the log shows that nothing ran.
TEST_P(SimulatedLogicTest, CommandZOnAnEmptyHistoryDoesNothing) {
    key(MacKeyCodes::z, MacKeyCodes::command);
    EXPECT_FALSE(logic.log().contains("command edit/undo"));
    EXPECT_EQ(logic.project(), LogicProject::demo(GetParam()));
    EXPECT_EQ(press("menu/edit/undo"), Error::Success);
    EXPECT_FALSE(logic.log().contains("command edit/undo"));
}

TEST_P(SimulatedLogicUndoTest, CommandZAndTheEditMenuUndoOneStepEach) {
    EXPECT_EQ(read("menu/edit/undo", "AXEnabled"), Value::boolean(true));
    // The item is named after the newest step, the one it would undo next.
    EXPECT_EQ(read("menu/edit/undo", "AXTitle"), Value(text(Text::undo) + " Compressor"));
    // Shift-⌘Z is not Undo.
    key(MacKeyCodes::z, MacKeyCodes::command | MacKeyCodes::shift);
    EXPECT_EQ(logic.project().undoHistory.size(), 2);
    key(MacKeyCodes::z, MacKeyCodes::command);
    EXPECT_EQ(logic.project().undoHistory.size(), 1);
    EXPECT_TRUE(logic.project().tracks[0].strip.audioFx.isEmpty());
    // Of the four slots shown at first the Compressor is gone, which leaves the two empty slots
    // and the instrument.
    EXPECT_EQ(logic.node("inspector/strip")->children().size(), 3);
    EXPECT_EQ(read("menu/edit/undo", "AXTitle"), Value(text(Text::undo) + " Nom"));
    EXPECT_EQ(press("menu/edit/undo"), Error::Success);
    EXPECT_TRUE(logic.project().undoHistory.isEmpty());
    EXPECT_EQ(read("menu/edit/undo", "AXEnabled"), Value::boolean(false));
    EXPECT_EQ(read("menu/edit/undo", "AXTitle"), Value(text(Text::undo)));
}

TEST_P(SimulatedLogicUndoTest, ARefusedPressAnswersItsCodeAndUndoesNothing) {
    // The chosen error is answered in place of running the command, so both steps stay in the
    // history and the refusal is logged with its code.
    logic.refuseAction("menu/edit/undo", "AXPress", Error::Failure);
    EXPECT_EQ(press("menu/edit/undo"), Error::Failure);
    EXPECT_EQ(logic.project().undoHistory.size(), 2);
    EXPECT_TRUE(logic.log().contains(QStringLiteral("refused menu/edit/undo AXPress %1").arg(code(Error::Failure))));
}

TEST_P(SimulatedLogicTest, TheUserActsAsAnActionReachesAnElementBeforeItsWorkUnlessItIsRefused) {
    QStringList seen;
    // The callback notes the selection as it finds it. Track 1 is still selected while track 2's
    // button is being pressed, so the callback runs before the press takes effect; the refused
    // press never reaches it.
    logic.setOnAction([&](const QString& handle, const QString& action) {
        seen << QStringLiteral("%1 %2, track %3 selected").arg(handle, action).arg(logic.project().selected);
    });
    logic.refuseAction("track/3/radio", "AXPress", Error::Failure);
    press("track/3/radio");
    press("track/2/radio");
    EXPECT_EQ(seen, QStringList{"track/2/radio AXPress, track 1 selected"});
    EXPECT_EQ(selected(), 2);
}

TEST_P(SimulatedLogicTest, AClickOutsideAnOpenMenuClosesItAndSelectsNothing) {
    click(centre("menu/edit"));
    clock.sleep(400ms);
    logic.runDueReactions();
    ASSERT_EQ(logic.openMenus(), QStringList{"menu/edit"});
    // This click only closes the menu and is not passed on to the header under it.
    click(centre("track/2/header"));
    EXPECT_TRUE(logic.openMenus().isEmpty());
    EXPECT_EQ(selected(), 1);
    // A second click on its title closes it too.
    click(centre("menu/edit"));
    clock.sleep(400ms);
    click(centre("menu/edit"));
    EXPECT_TRUE(logic.openMenus().isEmpty());
    // With the menu closed the same click now selects the track.
    click(centre("track/2/header"));
    EXPECT_EQ(selected(), 2);
}

TEST_P(SimulatedLogicTest, AClickOnAnOpenMenusItemRunsIt) {
    click(centre("menu/view"));
    clock.sleep(400ms);
    // The item's position can be read whether or not its menu is open, but the click counts only
    // while it is.
    click(centre("menu/view/showLibrary"));
    EXPECT_TRUE(logic.project().browserShown);
    EXPECT_EQ(read("browser", "AXDescription"), Value(text(Text::library)));
    EXPECT_EQ(read("controlBar/libraryButton", "AXValue"), Value::integer(1));
    // Closed, a menu's items take no click.
    click(centre("menu/view/showLibrary"));
    // The menu closed when its item ran, so the second click at the same point must leave the
    // library as it is.
    EXPECT_TRUE(logic.project().browserShown);
}

TEST_P(SimulatedLogicTest, AStacksTriangleHidesAndShowsItsMembers) {
    const auto member = logic.node("track/4/header");
    press("track/4/radio");
    EXPECT_EQ(press("track/3/triangle"), Error::Success);
    EXPECT_EQ(read("track/3/triangle", "AXValue"), Value("0"));
    // Members 4 and 5 leave the list, so seven headers become five.
    EXPECT_EQ(headers().size(), 5);
    EXPECT_FALSE(headers().contains(member));
    // The hidden member's selection goes to its stack.
    EXPECT_EQ(selected(), 3);
    key(MacKeyCodes::downArrow);
    // The arrow goes from the stack at 3 to 6, past the hidden members.
    EXPECT_EQ(selected(), 6);
    click(centre("track/3/triangle"));
    EXPECT_EQ(headers().size(), 7);
    // The member's header comes back as the same node, so one kept from before the collapse is
    // valid again.
    EXPECT_EQ(headers()[3], member);
}

TEST_P(SimulatedLogicTest, AHiddenElementStaysOutOfTheTree) {
    logic.hide("track/2/header");
    EXPECT_EQ(headers().size(), 6);
    logic.hide("inspector/strip/audioFx/0");
    // Moving down and back up draws the strip of track 1 anew. The hidden slot must stay out of
    // the new strip too, which has three slots instead of four.
    key(MacKeyCodes::downArrow);
    key(MacKeyCodes::upArrow);
    EXPECT_EQ(logic.node("inspector/strip")->children().size(), 3);
    logic.rename("menu/edit", "Bearbeitung");
    EXPECT_EQ(read("menu/edit", "AXTitle"), Value("Bearbeitung"));
}

TEST_P(SimulatedLogicTest, AHungReplyLastsTheRequestsTimeOut) {
    // The element would need an hour, so the request ends at its own limit of 1 s and the virtual
    // clock moves on by exactly that much. Other elements still answer, and std::nullopt lifts the
    // delay.
    logic.setResponseTime("track/2/header", 1h);
    const auto start = clock.now();
    std::optional<Value> value;
    EXPECT_EQ(app->copyAttributeValue(*logic.node("track/2/header"), "AXSelected", value, {1s, {}}),
              Error::CannotComplete);
    EXPECT_EQ(clock.now() - start, 1s);
    EXPECT_EQ(read("track/1/header", "AXSelected"), Value::boolean(true));
    logic.setResponseTime("track/2/header", std::nullopt);
    EXPECT_EQ(read("track/2/header", "AXSelected"), Value::boolean(false));
}

TEST_P(SimulatedLogicTest, AModalDialogTakesEveryInputUntilAnswered) {
    logic.showDialog("Le module n'a pas pu être chargé.");
    const auto dialog = logic.node("dialog");
    EXPECT_EQ(read("dialog", "AXSubrole"), Value("AXDialog"));
    EXPECT_EQ(readApplication("AXFocusedWindow"), Value(dialog->element()));
    // The dialog comes first, ahead of the main window.
    EXPECT_EQ(readApplication("AXWindows"),
              Value(Value::List{dialog->element(), logic.node("window/main")->element()}));
    click(centre("track/2/header"));
    press("menu/edit");
    // Leaves a menu ample time to open, so the check below does not pass merely because it came
    // too early.
    clock.sleep(1s);
    press("menu/track/deleteTrack");
    EXPECT_EQ(selected(), 1);
    EXPECT_TRUE(logic.openMenus().isEmpty());
    EXPECT_FALSE(logic.log().contains("command track/deleteTrack"));
    // Escape is the one input here that reaches the dialog. It counts as its Cancel button, after
    // which clicks select tracks again.
    key(MacKeyCodes::escape);
    EXPECT_FALSE(logic.dialogShown());
    EXPECT_TRUE(logic.log().contains("dialog cancel"));
    click(centre("track/2/header"));
    EXPECT_EQ(selected(), 2);
}

TEST_P(SimulatedLogicTest, AQuitApplicationAnswersNothing) {
    const auto header = logic.node("track/1/header");
    logic.quit();
    std::optional<Value> value;
    EXPECT_EQ(app->copyAttributeValue(*header, "AXSelected", value, {}), Error::CannotComplete);
    // The last argument does not ask for the front, so the click is refused because the
    // application has quit and not because another is in front.
    EXPECT_FALSE(logic.offerMouse(InputReceiver::Mouse::LeftDown, centre("track/2/header"), false));
}

TEST_P(SimulatedLogicTest, FrontmostIsSettableAndGatesClicksForTheFrontOnly) {
    EXPECT_EQ(app->setAttributeValue(*app->root(), "AXFrontmost", Value::boolean(false), {}), Error::Success);
    EXPECT_EQ(readApplication("AXFrontmost"), Value::boolean(false));
    // The same click is refused when it is meant for the front application only, and taken when it
    // is not.
    EXPECT_FALSE(logic.offerMouse(InputReceiver::Mouse::LeftDown, centre("track/2/header"), true));
    EXPECT_TRUE(logic.offerMouse(InputReceiver::Mouse::LeftDown, centre("track/2/header"), false));
    // The attribute takes a boolean only, and a text is answered with an error.
    EXPECT_EQ(app->setAttributeValue(*app->root(), "AXFrontmost", Value("oui"), {}), Error::IllegalArgument);
}

TEST_P(SimulatedLogicTest, AnUnknownKindOfMouseEventIsNotTaken) {
    const QPointF point = centre("track/2/header");
    // Raw numbers are cast to the enumeration, so the receiver must cope with values that none of
    // its names covers, and must not log them either.
    for (const quint8 kind : {quint8(0), quint8(4), quint8(255)}) {
        SCOPED_TRACE(int(kind));
        EXPECT_FALSE(logic.offerMouse(InputReceiver::Mouse(kind), point, false));
    }
    EXPECT_TRUE(logic.log().filter("mouse").isEmpty());
    // A press and a release around it still make a click.
    logic.offerMouse(InputReceiver::Mouse::LeftDown, point, false);
    // An unknown event between the press and the release does not break the click.
    logic.offerMouse(InputReceiver::Mouse(7), point, false);
    logic.offerMouse(InputReceiver::Mouse::LeftUp, point, false);
    EXPECT_EQ(selected(), 2);
}

TEST_P(SimulatedLogicTest, EachChangeOfTheProjectIsReported) {
    QList<int> selections;
    logic.setOnChange([&](const LogicProject& project) { selections.append(project.selected); });
    key(MacKeyCodes::downArrow);
    press("track/3/triangle");
    key(MacKeyCodes::escape);
    // The arrow and the triangle each report a change, the second with track 2 still selected.
    // Escape with nothing open changes nothing and is not reported.
    EXPECT_EQ(selections, QList<int>({2, 2}));
}

TEST_P(SimulatedLogicTest, AKeysLatencyDelaysItsEffect) {
    logic.setKeyLatency(200ms);
    key(MacKeyCodes::downArrow);
    // The key has been received but its effect is due only 200 ms later, so the selection has not
    // moved yet.
    EXPECT_EQ(selected(), 1);
    clock.sleep(200ms);
    EXPECT_EQ(read("track/2/header", "AXSelected"), Value::boolean(true));
}

// Three threads read the tree while a fourth sends keys and folds the stack. How they interleave
// is left open, so only what must hold in any order is checked: one shown header is selected, and
// it is the project's own.
TEST_P(SimulatedLogicTest, RequestsAndInputFromManyThreadsLeaveOneTrackSelected) {
    std::vector<std::thread> threads;
    for (int reader = 0; reader < 3; ++reader)
        threads.emplace_back([this] {
            for (int round = 0; round < 200; ++round) {
                for (const auto& header : logic.node("tracksPane")->children()) {
                    std::optional<Value> value;
                    app->copyAttributeValue(*header, "AXSelected", value, {});
                }
                std::optional<Value> focused;
                app->copyAttributeValue(*app->root(), "AXFocusedUIElement", focused, {});
            }
        });
    threads.emplace_back([this] {
        for (int round = 0; round < 200; ++round) {
            key(round % 3 == 0 ? MacKeyCodes::upArrow : MacKeyCodes::downArrow);
            // Rounds 0, 50, 100 and 150 press the triangle. Members thus vanish and return while
            // other threads read them, and four presses leave the stack open as it began.
            if (round % 50 == 0)
                press("track/3/triangle");
        }
    });
    // The threads use this test object, so they must end before the final checks and before it is
    // destroyed.
    for (auto& thread : threads)
        thread.join();
    int shownSelected = 0;
    for (const auto& header : headers())
        shownSelected += header->value("AXSelected") == Value::boolean(true) ? 1 : 0;
    EXPECT_EQ(shownSelected, 1);
    EXPECT_EQ(read(QStringLiteral("track/%1/header").arg(selected()), "AXSelected"), Value::boolean(true));
}

// GoogleTest adds this to each test's name, where only letters, digits and underscores are
// allowed, so the short language code is used.
const auto languageName = [](const ::testing::TestParamInfo<Language>& info) {
    return LogicTexts::code(info.param).toStdString();
};

INSTANTIATE_TEST_SUITE_P(Languages, SimulatedLogicTest,
                         ::testing::Values(Language::fr, Language::en, Language::de, Language::es, Language::it),
                         languageName);
// A suite derived from another needs an instantiation of its own and does not run its parent's
// tests again.
INSTANTIATE_TEST_SUITE_P(Languages, SimulatedLogicUndoTest, ::testing::Values(Language::fr, Language::de),
                         languageName);

} // namespace
