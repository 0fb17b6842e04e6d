// Opening a slot's plug-in menu and its legacy form, against an accessibility tree built here
// whose gestures open a menu after a set delay, a window, or nothing, on a virtual clock.

#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "platform/InputSynth.h"
#include "platform/ax/Application.h"
#include "platform/ax/Node.h"
#include "tests/LogicOrvane/driver/LazyLogicDriver.h"
#include "tests/LogicOrvane/driver/LogicDriverFixture.h"
#include "tests/sim/RuntimeFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace orvane;
using namespace orvane::logic;
using namespace std::chrono_literals;
using orvane::logic::testing::LogicDriverFixture;
using orvane::platform::ax::Application;
using orvane::platform::ax::Error;
using orvane::platform::ax::Node;
using orvane::platform::ax::Value;
using NodePtr = std::shared_ptr<Node>;
using Duration = orvane::platform::Clock::Duration;

namespace {

// What a gesture does in the tree built here.
struct Effect {
    // The default, nothing, leaves the tree as it is, so an empty {} in a table is a gesture that
    // reports success and opens no menu.
    enum Kind { nothing, menu, pluginWindow, question } kind = nothing;
    // Counted from the press, and used for the menu only; windows appear at once.
    Duration delay = 0ms;
    // What the action returns, whatever it did: {menu, 0ms, CannotComplete} opens the menu and
    // still reports a failure.
    Error code = Error::Success;
};

// Whether the menu is open depends on one value, menuAt: a gesture sets it to a time on the
// virtual clock, and the focused element is the menu from that time on. The driver's waits move
// that same clock, so a test can compare the time an opening took exactly. Gestures, closed
// windows and journal lines are recorded in the order they happen.
class LogicSlotMenuOpeningTest : public ::testing::Test, protected LogicDriverFixture {
protected:
    void SetUp() override {
        prefer("fr");
        app = Application::make(pid, clock);
        accessibility.addApplication(app);
        root = app->root();
        const NodePtr holder = root->addChild(Node::make("AXGroup"));
        // The menu is in the tree from the start; it counts as open only when the focus is on it.
        menu = holder->addChild(Node::make("AXMenu"));
        menu->addChild(Node::make("AXMenuItem"))->set("AXTitle", "Aucun module");
        // Worked out on each read, so a menu with a delay appears in the middle of the driver's
        // wait with nothing else having to run. With menuAt unset, no element has the focus.
        root->setGetter("AXFocusedUIElement", [this](const Node&) -> std::optional<Value> {
            if (menuAt && clock.now() >= *menuAt)
                return Value(menu->element());
            return std::nullopt;
        });
        reset();
    }
    // A new slot, only the project window shown, nothing recorded.
    void reset() {
        // The next case gets a new driver, so nothing the last one held carries over.
        driver.reset();
        windows.clear();
        window("Démo - Pistes", false);
        if (slotNode)
            slotNode->removeFromParent();
        // A new node rather than the old one emptied: it has none of the actions given in the
        // previous case.
        slotNode = root->addChild(Node::make("AXGroup"));
        menuAt.reset();
        pressed.clear();
        closed.clear();
        journal.clear();
    }

    // Adds a window and publishes the list again. Pressing its close button only records the
    // title; the window stays in the list, so `closed` is what shows that the driver closed it.
    NodePtr window(const QString& title, bool isQuestion) {
        const NodePtr made = root->addChild(Node::make("AXWindow"));
        made->set("AXTitle", title);
        const NodePtr close = made->addChild(Node::make("AXButton"));
        close->addAction("AXPress", [this, title](Node&) {
            closed << title;
            return Error::Success;
        });
        made->set("AXCloseButton", Value(close->element()));
        // Apart from the title, a default button is the one thing that sets a question of Logic
        // apart from a plug-in window in this tree, so the choice between closing and leaving open
        // can rest on it.
        if (isQuestion)
            made->set("AXDefaultButton", Value(made->addChild(Node::make("AXButton"))->element()));
        windows.push_back(made->element());
        root->set("AXWindows", Value(windows));
        return made;
    }
    // The action on `node`, recorded as pressed, with its effect.
    void give(const NodePtr& node, const QString& action, Effect effect) {
        // The effect is captured by value, so it can come from a table entry or a temporary.
        node->addAction(action, [this, action, effect](Node&) {
            pressed << action;
            if (effect.kind == Effect::menu)
                menuAt = clock.now() + effect.delay;
            else if (effect.kind == Effect::pluginWindow)
                window("Channel EQ", false);
            else if (effect.kind == Effect::question)
                window("Enregistrer ?", true);
            return effect.code;
        });
    }
    // Without arguments, an empty slot. A content makes it a loaded one, and the button stands for
    // its list button.
    Slot slot(const QString& content = {}, std::optional<NodePtr> menuButton = std::nullopt) const {
        return {AXNode(slotNode->element()),
                InsertionSlot::audioFX,
                QRectF(),
                "AXGroup",
                "slot",
                content,
                menuButton ? std::optional<AXNode>(AXNode((*menuButton)->element())) : std::nullopt};
    }

    sim::RuntimeFolder runtime;
    platform::InputSynth synth{clock};
    std::shared_ptr<Application> app;
    NodePtr root;
    NodePtr menu;
    NodePtr slotNode;
    Value::List windows;
    std::optional<platform::Clock::TimePoint> menuAt;
    QStringList pressed;
    QStringList closed;
    QStringList journal;

    // Last, since its services refer to the members above. Nothing is passed after the synth, so
    // the remaining services keep their defaults.
    orvane::logic::testing::LazyLogicDriver driver{
        pid, journal, [this] { return LogicServices{defaults, queue, clock, workspace, paths, prompter, synth}; }};
};

// AXPress comes first and AXShowMenu follows only if no menu came of it. Before moving on, the
// driver looks once more for a late menu and deals with any window the gesture opened.
TEST_F(LogicSlotMenuOpeningTest, AnEmptySlotsGesturesAreTriedInTurnEachGivenOneSecond) {
    const struct {
        const char* name;
        Effect press;
        Effect showMenu;
        QStringList pressed;
        QStringList closed;
        // Exact, on the virtual clock. A gesture without a menu costs 1150 ms, its one-second wait
        // and 150 ms more; with AXShowMenu's menu arriving after 200 ms, the plug-in window case
        // comes to 1350 ms.
        Duration elapsed;
        QStringList journal;
    } cases[] = {
        {"menu at 0.9 s is taken",
         {Effect::menu, 900ms},
         {},
         {"AXPress"},
         {},
         900ms,
         {"info: Actions AX du slot : AXPress, AXShowMenu", "info: Menu ouvert via AXPress."}},
        // AXShowMenu's own menu would replace it while it is walked.
        {"menu at 1.1 s is missed by the wait, then taken before the next gesture",
         {Effect::menu, 1100ms},
         {},
         {"AXPress"},
         {},
         1150ms,
         {"info: Actions AX du slot : AXPress, AXShowMenu",
          QString::fromUtf8("info: Menu ouvert via AXPress, plus de 1 s après le geste.")}},
        {"a plug-in window instead of a menu is closed",
         {Effect::pluginWindow},
         {Effect::menu, 200ms},
         {"AXPress", "AXShowMenu"},
         {"Channel EQ"},
         1350ms,
         {"info: Actions AX du slot : AXPress, AXShowMenu",
          QString::fromUtf8("info: Fenêtre « Channel EQ » ouverte par erreur : fermeture."),
          "warning: AXPress n'a pas ouvert de menu.", "info: Menu ouvert via AXShowMenu."}},
        {"Logic's question is left open",
         {Effect::question},
         {Effect::menu, 0ms, Error::CannotComplete},
         {"AXPress", "AXShowMenu"},
         {},
         1150ms,
         {"info: Actions AX du slot : AXPress, AXShowMenu",
          QString::fromUtf8("info: Fenêtre « Enregistrer ? » ouverte pendant le geste : question de Logic laissée "
                            "ouverte (répondez dans Logic)."),
          "warning: AXPress n'a pas ouvert de menu.", "info: Menu ouvert via AXShowMenu."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs before the actions are given, since it replaces the slot node they belong to.
        reset();
        give(slotNode, "AXPress", c.press);
        give(slotNode, "AXShowMenu", c.showMenu);
        const auto start = clock.now();
        // In the last case AXShowMenu returns an error and its menu is accepted all the same: what
        // counts is that the menu is there, not the code.
        EXPECT_EQ(driver().openSlotMenu(slot()), AXNode(menu->element()));
        EXPECT_EQ(clock.now() - start, c.elapsed);
        EXPECT_EQ(pressed, c.pressed);
        EXPECT_EQ(closed, c.closed);
        // The whole journal is compared, so an additional line fails the case too.
        EXPECT_EQ(journal, c.journal) << journal.join("\n").toStdString();
    }
}

TEST_F(LogicSlotMenuOpeningTest, AnEmptySlotWithoutActionsIsOnlyClickedAndARefusedClickEndsTheOpening) {
    // The name has padding and a line break at its end, to show how the journal writes it: lines
    // trimmed, empty ones dropped, the rest joined with " / ".
    slotNode->addAction("Ouvrir le menu\n  legacy  \n", [this](Node&) {
        // Recorded only to show that opening the ordinary menu does not use a custom action of the
        // slot.
        pressed << "legacy";
        return Error::Success;
    });
    try {
        driver().openSlotMenu(slot());
        ADD_FAILURE() << "a menu opened";
    } catch (const InsertionError& error) {
        EXPECT_EQ(error.kind(), InsertionError::Case::menuDidNotOpen);
    }
    ASSERT_FALSE(journal.isEmpty());
    EXPECT_EQ(journal.first(), "info: Actions AX du slot : Ouvrir le menu / legacy");
    EXPECT_TRUE(pressed.isEmpty());
    // No click was posted either: the slot given here has an empty frame.
    EXPECT_TRUE(synth.log().isEmpty());

    journal.clear();
    // The slot now has no action at all, which the journal has to say in words instead of ending
    // in an empty list.
    slotNode->removeAction("Ouvrir le menu\n  legacy  \n");
    EXPECT_THROW(driver().openSlotMenu(slot()), InsertionError);
    ASSERT_FALSE(journal.isEmpty());
    EXPECT_EQ(journal.first(), "info: Actions AX du slot : (aucune)");
}

TEST_F(LogicSlotMenuOpeningTest, ALoadedSlotTriesItsListButtonThenShowMenuThenItsArrow) {
    const NodePtr listButton = root->addChild(Node::make("AXButton"));
    // Reports success without opening anything, so the driver has to notice that no menu came and
    // go on to the slot itself.
    give(listButton, "AXPress", {});
    give(slotNode, "AXShowMenu", {Effect::menu, 300ms});
    EXPECT_EQ(driver().openSlotMenu(slot("Channel EQ", listButton)), AXNode(menu->element()));
    // The menu came with AXShowMenu, so the arrow, the last resort, is not reached in this test.
    EXPECT_EQ(pressed, (QStringList{"AXPress", "AXShowMenu"}));
    ASSERT_EQ(journal.size(), 3) << journal.join("\n").toStdString();
    EXPECT_TRUE(journal[0].startsWith(QString::fromUtf8("info: Actions AX du slot « Channel EQ » — ")));
    EXPECT_EQ(journal.mid(1),
              (QStringList{QString::fromUtf8("warning: bouton « list » du slot n'a pas ouvert de menu."),
                           "info: Menu ouvert via AXShowMenu."}));
    // Both elements that received a gesture are expected to have a messaging timeout of half a
    // second.
    EXPECT_EQ(listButton->messagingTimeout(), 0.5f);
    EXPECT_EQ(slotNode->messagingTimeout(), 0.5f);
}

TEST_F(LogicSlotMenuOpeningTest, AMenuAlreadyOpenIsClosedBeforeTheGestures) {
    // Due at once, so the focus is on the menu before the driver has made a gesture.
    menuAt = clock.now();
    give(slotNode, "AXPress", {Effect::menu});
    driver().openSlotMenu(slot());
    // First in the journal, because the open menu is dealt with before the slot's actions are even
    // listed.
    ASSERT_FALSE(journal.isEmpty());
    EXPECT_EQ(
        journal.first(),
        QString::fromUtf8("warning: Un menu de Logic est encore ouvert : fermeture avant d'ouvrir celui du slot."));
    EXPECT_FALSE(synth.log().isEmpty()); // the Escape
}

TEST_F(LogicSlotMenuOpeningTest, TheLegacyMenuOpensThroughTheCustomActionQuotedByItsFirstLine) {
    const QString action = QString::fromUtf8("Menu legacy\nanciens modules");
    const NodePtr listButton = root->addChild(Node::make("AXButton"));
    const struct {
        const char* name;
        // Whether the list button has the action as well; the slot has it in each case.
        bool onButton;
        Effect buttonEffect;
        Effect slotEffect;
        bool opens;
        // The codes in the warnings are those the action returned: -25204 is CannotComplete, and 0
        // is a success that brought no menu in time.
        QStringList journal;
    } cases[] = {
        {"the slot's action, two lines",
         false,
         {},
         {Effect::menu, 900ms},
         true,
         {QString::fromUtf8("info: Menu legacy ouvert via l'action AX « Menu legacy ».")}},
        {"the button's action fails, the slot's opens",
         true,
         {Effect::nothing, 0ms, Error::CannotComplete},
         {Effect::menu},
         true,
         {QString::fromUtf8("warning: L'action AX « Menu legacy » n'a pas ouvert de menu (erreur -25204)."),
          QString::fromUtf8("info: Menu legacy ouvert via l'action AX « Menu legacy ».")}},
        {"neither opens",
         false,
         {},
         {Effect::menu, 1100ms},
         false,
         {QString::fromUtf8("warning: L'action AX « Menu legacy » n'a pas ouvert de menu (erreur 0).")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // reset() is not used here: the driver, the slot and the button serve all the cases, so
        // the journal, menuAt and the actions are cleared one by one.
        journal.clear();
        menuAt.reset();
        clock.advance(2s);
        // Taken off both nodes, so that a case without a button action does not inherit the one
        // before it.
        listButton->removeAction(action);
        slotNode->removeAction(action);
        if (c.onButton)
            give(listButton, action, c.buttonEffect);
        give(slotNode, action, c.slotEffect);
        const auto opened = driver().openLegacyMenu(slot("Channel EQ", listButton));
        EXPECT_EQ(opened.has_value(), c.opens);
        EXPECT_EQ(journal, c.journal) << journal.join("\n").toStdString();
    }

    // With the action gone and no button passed, there is nothing to press: the result is empty
    // and the warning is the only line.
    journal.clear();
    slotNode->removeAction(action);
    EXPECT_FALSE(driver().openLegacyMenu(slot()));
    EXPECT_EQ(journal, QStringList{QString::fromUtf8("warning: Aucune action AX « menu legacy » sur ce slot.")});
}

} // namespace
