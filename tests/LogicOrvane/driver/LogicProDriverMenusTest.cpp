// The driver's menu, menu-bar and input routines: against the simulated Logic in process where it
// shows what a case needs, else against an accessibility tree built here, on a virtual clock.

#include "LogicOrvane/driver/Controls.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/MenuItems.h"
#include "platform/InputSynth.h"
#include "platform/MacKeyCodes.h"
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
using orvane::platform::InputSynth;
using orvane::platform::ax::Application;
using orvane::platform::ax::Error;
using orvane::platform::ax::Node;
using orvane::platform::ax::Value;
using Language = orvane::sim::logic::LogicTexts::Language;
using NodePtr = std::shared_ptr<Node>;

namespace {

// Collects the journal as plain lines, each the level, a colon and the text, so that a test can
// compare the whole journal with a list and notice extra lines as well as missing ones.
struct Journal {
    QStringList lines;
    DAWSession::Log log() {
        // The returned function keeps a pointer to this journal, which must therefore stay in
        // place as long as the function is in use.
        return [this](LogLevel level, const QString& text) { lines << level.rawValue() + ": " + text; };
    }
};

// Without a title AXTitle stays unset, which differs from an empty title. The menu search must
// cope with both, so the cases use each of them.
NodePtr add(const NodePtr& parent, const QString& role, const std::optional<QString>& title = std::nullopt) {
    NodePtr node = parent->addChild(Node::make(role));
    if (title)
        node->set(QStringLiteral("AXTitle"), *title);
    return node;
}

// Gives the driver's view of a node. Wraps of the same node compare equal, which is how results
// are checked against the tree.
AXNode ax(const NodePtr& node) {
    return AXNode(node->element());
}

// The driver with a synthesiser of its own, beside the simulated Logic (started by a test) or an
// application whose tree the test builds under `root`.
class LogicProDriverMenusTest : public ::testing::Test, protected LogicDriverFixture {
protected:
    // The expected messages and journal lines below are written in French, as are the menus that
    // startLogic brings up.
    void SetUp() override { prefer("fr"); }

    void startLogic() {
        start(Language::fr, "fr");
        // Hands the synthesised events for this process to the simulated Logic. Without a receiver
        // the keys would be logged but would close no menu.
        synth.addReceiver(pid, *logic);
    }
    NodePtr scriptedRoot() {
        // Uses the same process id as the simulated Logic would, so a test calls either this or
        // startLogic. The member keeps the application alive until the test ends.
        scripted = Application::make(pid, clock);
        accessibility.addApplication(scripted);
        return scripted->root();
    }
    // Opens a menu of the simulated Logic by pressing its owner and waiting for it.
    void openInLogic(const QString& owner) {
        // A failed assertion in a helper leaves only the helper, not the test, so callers that
        // depend on the menu check openMenus themselves.
        ASSERT_EQ(ax(logic->node(owner)).perform("AXPress"), Error::Success);
        // Time is virtual: the sleep moves the clock on, and the reactions that have fallen due by
        // then are run explicitly.
        clock.sleep(300ms);
        logic->runDueReactions();
    }
    QList<InputSynth::Kind> kinds() const {
        QList<InputSynth::Kind> found;
        for (const InputSynth::Entry& entry : synth.log())
            found << entry.kind;
        return found;
    }

    // No simulated program of another test takes the clicks.
    sim::RuntimeFolder runtime;
    // Runs on the fixture's clock, so the times in its log can be compared with clock.now() to the
    // millisecond.
    InputSynth synth{clock};
    Journal journal;
    std::shared_ptr<Application> scripted;

    // Declared last, hence built after the journal and the synthesiser it refers to and destroyed
    // before them.
    orvane::logic::testing::LazyLogicDriver driver{
        pid, journal.lines,
        [this] { return LogicServices{defaults, queue, clock, workspace, paths, prompter, synth}; }};
};

TEST_F(LogicProDriverMenusTest, MenuItemsAreFoundByExactKeyThenPrefixThenContainment) {
    const NodePtr root = scriptedRoot();
    const NodePtr mixed = add(root, "AXMenu");
    const NodePtr first = add(mixed, "AXMenuItem", "Un");
    add(mixed, "AXStaticText", "Deux");
    add(mixed, {}, "Trois");
    const NodePtr last = add(mixed, "AXMenuItem");
    // Only children with the role AXMenuItem count. One without a title is still returned.
    EXPECT_EQ(menuItems(ax(mixed)), (QList<AXNode>{ax(first), ax(last)}));

    // The better kind of match wins over the earlier item: "Compressor" at index 2 beats
    // "Compressor (Stereo)", a prefix match, and "Multi Compressor", which merely contains the
    // name. The prefix works both ways, so the title "Comp" is found for "Compressor". Names and
    // titles without letters or digits, such as "!!" and "–", match nothing, not even each other.
    const struct {
        QList<std::optional<QString>> titles;
        const char* name;
        int found;
    } cases[] = {
        {{"", "–", std::nullopt}, "", -1},
        {{"", "–"}, "!!", -1},
        {{"Multi Compressor", "Compressor (Stereo)", "Compressor"}, "compressor", 2},
        {{"Multi Compressor", "Compressor (Stereo)"}, "Compressor", 1},
        {{"Multi Compressor", "Comp"}, "Compressor", 1},
        {{"", "Multi Compressor"}, "compressor", 1},
        {{std::nullopt, "Compressor"}, "COMPRESSOR", 1},
        {{"Channel EQ"}, "compressor", -1},
    };
    for (const auto& c : cases) {
        const NodePtr menu = add(root, "AXMenu");
        QList<AXNode> items;
        for (const auto& title : c.titles)
            items << ax(add(menu, "AXMenuItem", title));
        const auto found = findMenuItem(QString::fromUtf8(c.name), items);
        EXPECT_EQ(found, c.found < 0 ? std::nullopt : std::optional(items[c.found])) << c.name;
    }
}

TEST_F(LogicProDriverMenusTest, PressForMenuTakesALoadedMenuAtOnceAndElseWaitsSixTenthsOfASecond) {
    const NodePtr root = scriptedRoot();
    int presses = 0;
    // Gives an element a press that succeeds but opens nothing, and counts how often it is used.
    const auto counted = [&](const NodePtr& element) {
        element->addAction("AXPress", [&](Node&) {
            ++presses;
            return Error::Success;
        });
    };

    const NodePtr loaded = add(root, "AXMenuBarItem");
    counted(loaded);
    const NodePtr menu = add(loaded, "AXMenu");
    add(menu, "AXMenuItem", "Un");
    const auto start = clock.now();
    // The menu already has an item, so there is neither a press nor a wait. Pressing an open
    // menu's owner could close it.
    EXPECT_EQ(driver().menuSearch().pressForMenu(ax(loaded)), ax(menu));
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(clock.now(), start);

    // Only the first menu child counts.
    const NodePtr emptyFirst = add(root, "AXButton");
    counted(emptyFirst);
    add(emptyFirst, "AXMenu");
    add(add(emptyFirst, "AXMenu"), "AXMenuItem", "Un");
    // The second menu has an item, yet the empty first one is what is watched, so the full 600 ms
    // pass after a single press.
    EXPECT_EQ(driver().menuSearch().pressForMenu(ax(emptyFirst)), std::nullopt);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(clock.now() - start, 600ms);
    EXPECT_EQ(emptyFirst->messagingTimeout(), 0.5f);

    // A menu that fills `delay` after the press.
    for (const auto& [delay, taken] : {std::pair{500ms, true}, std::pair{700ms, false}}) {
        const NodePtr button = add(root, "AXPopUpButton");
        // Set by the press and read by the menu's getter, so the delay counts from the press and
        // not from the building of the tree.
        std::optional<platform::Clock::TimePoint> pressedAt;
        button->addAction("AXPress", [&](Node&) {
            pressedAt = clock.now();
            return Error::Success;
        });
        const NodePtr late = add(button, "AXMenu");
        const NodePtr item = Node::make("AXMenuItem");
        // The menu exists from the start but reports no children until the delay has passed. The
        // driver has to wait for the items, not merely for the menu.
        late->setGetter("AXChildren", [&, delay = delay](const Node&) -> std::optional<Value> {
            if (pressedAt && clock.now() >= *pressedAt + delay)
                return Value(Value::List{item->element()});
            return Value(Value::List{});
        });
        const auto found = driver().menuSearch().pressForMenu(ax(button));
        EXPECT_EQ(found, taken ? std::optional(ax(late)) : std::nullopt) << delay.count();
        // The getter and the press refer to variables of this pass of the loop, so the button must
        // leave the tree before they go out of scope.
        button->removeFromParent();
    }
}

TEST_F(LogicProDriverMenusTest, TheLegacyActionIsTheCustomActionNamingItElseTheOnlyOne) {
    const NodePtr root = scriptedRoot();
    // The standard AX actions are not candidates. Of two custom actions with neither naming the
    // legacy menu none is taken, while a single one is taken whatever its name. The result is the
    // full action text with its target line, since that is the name to perform it by.
    const struct {
        QStringList actions;
        const char* expected;
    } cases[] = {
        {{"AXPress", "AXShowMenu"}, nullptr},
        {{"AXPress", "Name:Reset\nTarget:0x1", "Name:Copy\nTarget:0x2"}, nullptr},
        {{"AXPress", "Name:Reset\nTarget:0x1"}, "Name:Reset\nTarget:0x1"},
        {{"Name:Reset", "Name:Ancien menu\nTarget:0x3"}, "Name:Ancien menu\nTarget:0x3"},
        // The name is read on its first line only.
        {{"\nlegacy", "Name:Reset"}, nullptr},
    };
    for (const auto& c : cases) {
        const NodePtr slot = add(root, "AXGroup");
        for (const QString& action : c.actions)
            slot->addAction(action);
        EXPECT_EQ(legacyMenuActionName(ax(slot)),
                  c.expected ? std::optional(QString::fromUtf8(c.expected)) : std::nullopt)
            << c.actions.join(" | ").toStdString();
    }
}

TEST_F(LogicProDriverMenusTest, AClickIsLeftDownAndUpFortyMillisecondsApartAndPutsThePointerBack) {
    scriptedRoot();
    const QPointF point(300, 200);
    synth.warpPointer(QPointF(10, 10));
    const auto start = clock.now();
    driver().postMouseClick(point);
    // The up event follows after 40 ms, and another 40 ms pass before the pointer returns, which
    // makes the 80 ms below.
    EXPECT_EQ(synth.log(),
              (QList<InputSynth::Entry>{{InputSynth::Kind::LeftDown, 0, 0, point, std::nullopt, start},
                                        {InputSynth::Kind::LeftUp, 0, 0, point, std::nullopt, start + 40ms}}));
    EXPECT_EQ(clock.now() - start, 80ms);
    EXPECT_EQ(synth.pointer(), QPointF(10, 10));

    // An unreadable pointer is not put back.
    synth.setPointerReadable(false);
    driver().postMouseClick(QPointF(50, 60));
    synth.setPointerReadable(true);
    EXPECT_EQ(synth.pointer(), QPointF(50, 60));

    // Events that cannot be made are skipped, their pauses kept.
    synth.setEventsCreated(false);
    driver().postMouseClick(point);
    // The two earlier clicks left two events each and this one left none. Three clicks of 80 ms
    // still add up to 240.
    EXPECT_EQ(synth.log().size(), 4);
    EXPECT_EQ(clock.now() - start, 240ms);
}

TEST_F(LogicProDriverMenusTest, EscapeIsSentAgainOnlyWhileAMenuStaysOpen) {
    using Kind = InputSynth::Kind;
    startLogic();
    const QList<Kind> once{Kind::KeyDown, Kind::KeyUp};
    const QList<Kind> twice = once + once;
    // The empty name stands for no open menu: Escape is sent all the same, once. One Escape costs
    // 50 ms when it is enough.
    const struct {
        const char* opened;
        platform::Clock::Duration elapsed;
        QList<Kind> keys;
    } cases[] = {
        {"", 50ms, once},
        {"menu/edit", 50ms, once},
        // The first Escape closes the submenu only, the second at 0.45 s the menu.
        {"menu/file/openRecent", 500ms, twice},
    };
    for (const auto& c : cases) {
        const QString opened = QString::fromUtf8(c.opened);
        if (!opened.isEmpty()) {
            // A submenu is opened step by step. For "menu/file/openRecent" the first two parts
            // give "menu/file", and the second slash then has the whole path opened as well.
            openInLogic(opened.section(u'/', 0, 1));
            if (opened.count(u'/') > 1)
                openInLogic(opened);
            ASSERT_FALSE(logic->openMenus().isEmpty());
        }
        // The synthesiser's log grows over all cases, so each one looks only at what was added
        // since this point.
        const qsizetype before = synth.log().size();
        const auto start = clock.now();
        driver().sendEscape();
        EXPECT_EQ(clock.now() - start, c.elapsed) << c.opened;
        EXPECT_EQ(kinds().mid(before), c.keys) << c.opened;
        EXPECT_TRUE(logic->openMenus().isEmpty()) << c.opened;
    }
    for (const InputSynth::Entry& entry : synth.log()) {
        // Every key event of the three cases must be Escape and must go to Logic's process, not to
        // whichever application is in front.
        EXPECT_EQ(entry.keyCode, platform::MacKeyCodes::escape);
        EXPECT_EQ(entry.target, pid);
    }
    EXPECT_TRUE(journal.lines.isEmpty()) << journal.lines.join("\n").toStdString();
}

TEST_F(LogicProDriverMenusTest, AMenuEscapeDoesNotCloseGetsTwoEscapesAndAWarningAtEightTenths) {
    // This tree has no receiver for the keys, so the menu stays open whatever is sent.
    const NodePtr root = scriptedRoot();
    add(add(root, "AXMenu"), "AXMenuItem", "Un");
    const auto start = clock.now();
    driver().sendEscape();
    EXPECT_EQ(clock.now() - start, 800ms);
    const QList<InputSynth::Entry> keys = synth.log();
    // Two presses of down and up make four entries. The check also guards the indexes used below.
    ASSERT_EQ(keys.size(), 4);
    EXPECT_EQ(keys[1].time, start);
    EXPECT_EQ(keys[2].time, start + 450ms);
    EXPECT_EQ(journal.lines, QStringList{"warning: Menu de Logic toujours ouvert après Échap."});
}

TEST_F(LogicProDriverMenusTest, TheOpenMenuIsAPopulatedMenuOfTheApplicationOrTheFocusedElementsMenu) {
    const NodePtr root = scriptedRoot();
    EXPECT_EQ(driver().openMenu(), std::nullopt);
    // A menu directly under the application counts only once it has items, and this one stays
    // empty.
    add(root, "AXMenu");
    EXPECT_EQ(driver().openMenu(), std::nullopt);

    // The focused element or one of its first five ancestors.
    const NodePtr window = add(root, "AXWindow");
    const NodePtr menu = add(window, "AXMenu");
    NodePtr deepest = menu;
    // The groups are nested below the menu one by one and the focus follows the deepest. At level
    // 1 the menu is the focused element's parent, at level 5 its fifth ancestor, and at level 6 it
    // is out of reach.
    for (int level = 1; level <= 6; ++level) {
        deepest = add(deepest, "AXGroup");
        root->set("AXFocusedUIElement", Value(deepest->element()));
        EXPECT_EQ(driver().openMenu(), level <= 5 ? std::optional(ax(menu)) : std::nullopt) << level;
    }

    // The focus is still on the sixth group, which leads to no menu, so the result can only come
    // from this populated menu of the application.
    const NodePtr popUp = add(root, "AXMenu");
    add(popUp, "AXMenuItem", "Un");
    EXPECT_EQ(driver().openMenu(), ax(popUp));
}

// Logic's windows: the project window, a second project document, two plug-in windows and an
// untitled floating window without a close button.
class LogicWindowsTest : public LogicProDriverMenusTest {
protected:
    void SetUp() override {
        // The base must run first, since it sets the French preference that the expected texts
        // depend on.
        LogicProDriverMenusTest::SetUp();
        root = scriptedRoot();
        window("AXStandardWindow", "Démo - Pistes");
        window("AXStandardWindow", "Autre.logicx");
        window("AXFloatingWindow", "Channel EQ");
        window("AXFloatingWindow", "Compressor");
        window("AXFloatingWindow", {}, false);
    }
    NodePtr window(const QString& subrole, const std::optional<QString>& title, bool closable = true) {
        const NodePtr made = add(root, "AXWindow", title);
        made->set("AXSubrole", subrole);
        if (closable) {
            const NodePtr close = add(made, "AXButton");
            const QString name = title.value_or("?");
            // The press records the name but leaves the window in place. A later call in the same
            // test therefore meets the same windows again, and tests clear the list in between.
            close->addAction("AXPress", [this, name](Node&) {
                closed << name;
                return Error::Success;
            });
            made->set("AXCloseButton", Value(close->element()));
        }
        windows.push_back(made->element());
        // AXWindows is set anew with each window, in the order they were made. The names are
        // expected to be closed in that order.
        root->set("AXWindows", Value(windows));
        return made;
    }

    NodePtr root;
    Value::List windows;
    QStringList closed;
};

TEST_F(LogicWindowsTest, PluginWindowsCloseAndProjectsAndLogicsQuestionsStayOpen) {
    // Of the five windows the two standard ones are projects and the untitled one has no close
    // button, which leaves two.
    EXPECT_EQ(driver().closePluginWindows(), 2);
    EXPECT_EQ(closed, (QStringList{"Channel EQ", "Compressor"}));

    // Every kind of question, each in a window with a close button.
    const NodePtr defaultButton = window("AXDialog", "Enregistrer ?");
    defaultButton->set("AXDefaultButton", Value(add(defaultButton, "AXButton")->element()));
    const NodePtr cancelButton = window("AXDialog", "Remplacer ?");
    cancelButton->set("AXCancelButton", Value(add(cancelButton, "AXButton")->element()));
    add(window("AXStandardWindow", "Réglages"), "AXSheet");
    window("AXSystemDialog", "Accès");
    closed.clear();
    EXPECT_EQ(driver().closePluginWindows(), 2);
    EXPECT_EQ(closed, (QStringList{"Channel EQ", "Compressor"}));

    // A plug-in window Logic shows as a dialog (Drum Machine Designer's) is closed.
    window("AXDialog", "Drum Machine Designer");
    closed.clear();
    EXPECT_EQ(driver().closePluginWindows(), 3);
    EXPECT_EQ(closed, (QStringList{"Channel EQ", "Compressor", "Drum Machine Designer"}));
    EXPECT_TRUE(journal.lines.isEmpty());
}

TEST_F(LogicWindowsTest, AMenuLeftOpenGetsEscapeTwiceAtMostBeforeTheWindowsClose) {
    // With no menu open the windows are closed straight away, and no Escape is sent. The result is
    // the number of windows closed, not of menus.
    EXPECT_EQ(driver().closeOpenMenu(), 2);
    EXPECT_TRUE(journal.lines.isEmpty());
    EXPECT_TRUE(synth.log().isEmpty());

    // A context menu that nothing closes.
    add(add(root, "AXMenu"), "AXMenuItem", "Copier");
    closed.clear();
    const auto start = clock.now();
    EXPECT_EQ(driver().closeOpenMenu(), 2);
    EXPECT_EQ(closed, (QStringList{"Channel EQ", "Compressor"}));
    // Each of the two attempts takes the 800 ms of a failed sendEscape and a pause of 150 ms, 1900
    // ms in all. Each also sends Escape twice, which as downs and ups gives the eight entries
    // below. The windows are closed even though the menu is still there.
    EXPECT_EQ(clock.now() - start, 2 * (800ms + 150ms));
    EXPECT_EQ(synth.log().size(), 8);
    EXPECT_EQ(journal.lines, (QStringList{"info: Menu de Logic resté ouvert : fermeture (Échap).",
                                          "warning: Menu de Logic toujours ouvert après Échap.",
                                          "warning: Menu de Logic toujours ouvert après Échap."}));
}

TEST_F(LogicProDriverMenusTest, AMenuOfLogicLeftOpenIsClosedWithOneEscapeStep) {
    startLogic();
    openInLogic("menu/file");
    openInLogic("menu/file/openRecent");
    const auto start = clock.now();
    // No plug-in window is open, hence 0. The first sendEscape closes both levels with its two
    // keys in 500 ms, and a single pause of 150 ms follows.
    EXPECT_EQ(driver().closeOpenMenu(), 0);
    EXPECT_TRUE(logic->openMenus().isEmpty());
    EXPECT_EQ(clock.now() - start, 500ms + 150ms);
    EXPECT_EQ(journal.lines, QStringList{"info: Menu de Logic resté ouvert : fermeture (Échap)."});
    EXPECT_TRUE(logic->log().contains("menu close menu/file"));
}

TEST_F(LogicProDriverMenusTest, MenuBarCommandsArePressedByLabelAndEveryRefusalIsWorded) {
    startLogic();
    // The menu title has a typographic apostrophe, which the expected journal line must repeat.
    const QString newTrack = QStringLiteral("Nouvelle piste d’instrument logiciel");
    // No value means the command was pressed. Any text returned is the reason it was not, ready to
    // be shown.
    EXPECT_EQ(driver().pressTrackMenuItem(LogicLabel::newSoftwareInstrumentTrack), std::nullopt);
    EXPECT_EQ(driver().pressMenuBarItem(LogicLabel::windowMenu, LogicLabel::openMainWindow), std::nullopt);
    EXPECT_EQ(journal.lines, (QStringList{"info: Menu Piste › « " + newTrack + " ».",
                                          "info: Menu Fenêtre › « Ouvrir la fenêtre principale »."}));
    EXPECT_TRUE(logic->log().contains("press menu/track/newSoftwareInstrumentTrack AXPress"));
    EXPECT_TRUE(logic->log().contains("press menu/window/openMainWindow AXPress"));
    // The driver limits how long a call on the item may block to one second.
    EXPECT_EQ(logic->node("menu/track/newSoftwareInstrumentTrack")->messagingTimeout(), 1.0f);

    // A busy Logic still took the press; any other refusal is given with its number.
    journal.lines.clear();
    // CannotComplete counts as success because the press may have reached Logic all the same, and
    // a second try could delete another track.
    logic->refuseAction("menu/track/deleteTrack", "AXPress", Error::CannotComplete);
    EXPECT_EQ(driver().pressTrackMenuItem(LogicLabel::deleteTrack), std::nullopt);
    EXPECT_EQ(driver().pressMenuBarItem(LogicLabel::trackMenu, LogicLabel::deleteTrack), std::nullopt);
    EXPECT_EQ(journal.lines, (QStringList{"info: Menu Piste › « Supprimer la piste ».",
                                          "info: Menu Piste › « Supprimer la piste »."}));
    logic->refuseAction("menu/track/deleteTrack", "AXPress", Error::Failure);
    const QString refused = QStringLiteral("AXPress refusé sur « Supprimer la piste » (erreur -25200)");
    EXPECT_EQ(driver().pressTrackMenuItem(LogicLabel::deleteTrack), refused);
    EXPECT_EQ(driver().pressMenuBarItem(LogicLabel::trackMenu, LogicLabel::deleteTrack), refused);

    // A disabled command is never pressed.
    logic->node("menu/track/deleteTrack")->set("AXEnabled", Value::boolean(false));
    logic->node("menu/window/openMainWindow")->set("AXEnabled", Value::boolean(false));
    // The log holds all that Logic has been asked to do so far. An unchanged size after both calls
    // shows that nothing was pressed.
    const qsizetype pressesBefore = logic->log().size();
    // The two routines word this refusal differently: the one for track commands also names the
    // menu.
    EXPECT_EQ(driver().pressTrackMenuItem(LogicLabel::deleteTrack),
              "« Supprimer la piste » est désactivé dans le menu Piste");
    EXPECT_EQ(driver().pressMenuBarItem(LogicLabel::windowMenu, LogicLabel::openMainWindow),
              "« Ouvrir la fenêtre principale » est désactivé");
    EXPECT_EQ(logic->log().size(), pressesBefore);

    // A command the menu lacks.
    journal.lines.clear();
    const QString language = driver().labels().language().summary;
    EXPECT_EQ(driver().pressMenuBarItem(LogicLabel::windowMenu, LogicLabel::deleteTrack),
              "« Supprimer la piste » introuvable dans le menu « Fenêtre »");
    // Rebuilds the list of titles the warning should contain from the menu itself. Items without a
    // title are dropped, as the driver does, and the label is quoted there by its English key.
    QStringList windowItems;
    for (const AXNode& item : menuItems(ax(logic->node("menu/window/menu"))))
        windowItems << item.title().value_or("");
    windowItems.removeAll("");
    EXPECT_EQ(journal.lines, QStringList{"warning: Libellé « Delete Track » introuvable : langue de Logic = " +
                                         language + " ? Éléments vus : " + windowItems.join(" · ") + "."});
}

TEST_F(LogicProDriverMenusTest, ATrackMenuTitledInAnotherLanguageIsTheFifthItemOfTheBar) {
    startLogic();
    // No label matches this title, so only the item's position in the bar can identify the menu.
    logic->rename("menu/track", "Ścieżka");
    const QString language = driver().labels().language().summary;
    EXPECT_EQ(driver().pressTrackMenuItem(LogicLabel::deleteTrack), std::nullopt);
    // Pressed twice on purpose: the note about the structural match is written once, the command's
    // own line each time.
    EXPECT_EQ(driver().pressTrackMenuItem(LogicLabel::deleteTrack), std::nullopt);
    const QString structural = "info: « Track » reconnu par la structure, libellé « Ścieżka » absent de LogicLabels "
                               "(langue de Logic = " +
                               language + ").";
    const QString pressed = QStringLiteral("info: Menu Piste › « Supprimer la piste ».");
    EXPECT_EQ(journal.lines, (QStringList{structural, pressed, pressed}));

    // The bar's own commands have no such fallback.
    journal.lines.clear();
    // This routine goes by the title alone. It fails here and lists the titles of the bar in its
    // warning.
    EXPECT_EQ(driver().pressMenuBarItem(LogicLabel::trackMenu, LogicLabel::deleteTrack), "menu « Piste » introuvable");
    QStringList titles;
    for (const AXNode& item : ax(logic->node("menuBar")).children())
        titles << item.title().value_or("");
    titles.removeAll("");
    EXPECT_EQ(journal.lines, QStringList{"warning: Libellé « Track » introuvable : langue de Logic = " + language +
                                         " ? Éléments vus : " + titles.join(" · ") + "."});
}

TEST_F(LogicProDriverMenusTest, TrackCommandsAreFoundOneSubmenuDownAndWindowCommandsOnlyAtTheTop) {
    const NodePtr root = scriptedRoot();
    const NodePtr bar = add(root, "AXMenuBar");
    // Four titles, one too few for the rule of the fifth item, and none of them is the track menu.
    for (const char* title : {"Pomme", "Logic Pro", "Fichier", "Édition"})
        add(bar, "AXMenuBarItem", title);
    root->set("AXMenuBar", Value(bar->element()));
    const QString language = driver().labels().language().summary;
    EXPECT_EQ(driver().trackMenuBarItem(), std::nullopt);
    // With no menu to read, the message falls back on the English keys, and the warning lists no
    // items at all.
    EXPECT_EQ(driver().pressTrackMenuItem(LogicLabel::newSoftwareInstrumentTrack),
              "« New Software Instrument Track » introuvable dans le menu Track");
    EXPECT_EQ(journal.lines, QStringList{"warning: Libellé « Track » introuvable : langue de Logic = " + language +
                                         " ? Éléments vus : (aucun)."});

    QStringList pressed;
    // Adds an item that records its title when pressed, so the test can tell which commands were
    // really carried out.
    const auto command = [&](const NodePtr& menu, const QString& title) {
        const NodePtr item = add(menu, "AXMenuItem", title);
        item->addAction("AXPress", [&pressed, title](Node&) {
            pressed << title;
            return Error::Success;
        });
        return item;
    };
    const NodePtr track = add(add(bar, "AXMenuBarItem", "Piste"), "AXMenu");
    // Three places to look: the first command is one submenu below the track menu, the second two
    // submenus below, and the last one submenu below the window menu. Only the first is within
    // reach of its routine.
    command(add(add(track, "AXMenuItem", "Autres"), "AXMenu"), QStringLiteral("Nouvelle piste d’instrument logiciel"));
    command(add(add(add(add(track, "AXMenuItem", "Plus"), "AXMenu"), "AXMenuItem", "Encore"), "AXMenu"),
            "Supprimer la piste");
    const NodePtr window = add(add(bar, "AXMenuBarItem", "Fenêtre"), "AXMenu");
    command(add(add(window, "AXMenuItem", "Disposition"), "AXMenu"), "Ouvrir la fenêtre principale");

    journal.lines.clear();
    EXPECT_EQ(driver().pressTrackMenuItem(LogicLabel::newSoftwareInstrumentTrack), std::nullopt);
    EXPECT_EQ(driver().pressTrackMenuItem(LogicLabel::deleteTrack), "« Delete Track » introuvable dans le menu Track");
    EXPECT_EQ(driver().pressMenuBarItem(LogicLabel::windowMenu, LogicLabel::openMainWindow),
              "« Ouvrir la fenêtre principale » introuvable dans le menu « Fenêtre »");
    EXPECT_EQ(pressed, QStringList{"Nouvelle piste d’instrument logiciel"});
    // The warnings list the top-level titles only, even when the search also went into the
    // submenus.
    EXPECT_EQ(journal.lines,
              (QStringList{"info: Menu Piste › « Nouvelle piste d’instrument logiciel ».",
                           "warning: Libellé « Delete Track » introuvable : langue de Logic = " + language +
                               " ? Éléments vus : Autres · Plus.",
                           "warning: Libellé « Open Main Window » introuvable : langue de Logic = " + language +
                               " ? Éléments vus : Disposition."}));

    // A missing menu bar is reported in words of its own, so that it is not mistaken for a missing
    // label. No warning about the language is expected to explain it.
    root->remove("AXMenuBar");
    EXPECT_EQ(driver().pressMenuBarItem(LogicLabel::windowMenu, LogicLabel::openMainWindow),
              "barre des menus de Logic illisible");
    EXPECT_EQ(driver().trackMenuBarItem(), std::nullopt);
}

TEST_F(LogicProDriverMenusTest, ASlotsActionsAreListedWithThoseOfItsChildren) {
    const NodePtr root = scriptedRoot();
    const NodePtr slot = add(root, "AXGroup");
    // The second line of a custom action names its target and is left out of the journal, which
    // shows "Name:Ancien menu" only.
    slot->addAction("AXPress").addAction("Name:Ancien menu\nTarget:0x1");
    const NodePtr open = add(slot, "AXButton", "ouvrir");
    // The description "open" is shown rather than the title "ouvrir".
    open->set("AXDescription", "open").addAction("AXPress");
    // From here on the labels fall back step by step: an empty description gives way to the title,
    // a child without either is shown by its role, and one without a role by "?".
    add(slot, "AXCheckBox", "Bypass")->set("AXDescription", "");
    add(slot, "AXGroup");
    add(slot, {});
    driver().logSlotActions(ax(slot), "Channel EQ");
    driver().logSlotActions(ax(add(root, "AXGroup")), "Vide");
    EXPECT_EQ(journal.lines,
              (QStringList{"info: Actions AX du slot « Channel EQ » — groupe : AXPress, Name:Ancien menu · open "
                           "[AXButton] : AXPress · Bypass [AXCheckBox] : (aucune) · AXGroup [AXGroup] : (aucune) · ? "
                           "[?] : (aucune)",
                           "info: Actions AX du slot « Vide » — groupe : (aucune)"}));
}

} // namespace

TEST_F(LogicProDriverMenusTest, ASlotsMenuButtonIsASmallButtonAtItsRightEndInsideItsFrame) {
    const NodePtr root = scriptedRoot();
    // The slot spans 100 to 200 by 200 to 220, so the zone grown by 2 pt reaches from 98 to 202
    // and from 198 to 222. A 16 pt button at 186 ends exactly at 202 and passes; at 187 it ends at
    // 203 and does not. The width must stay below 0.4 of 100, so 40 is already too wide.
    const QRectF slotFrame(100, 200, 100, 20);
    const auto framed = [](const NodePtr& node, const QRectF& frame) {
        node->set("AXPosition", Value::point(frame.topLeft())).set("AXSize", Value::size(frame.size()));
        return node;
    };
    // The slot carries its own frame, which the button is measured against. Role, frame and node
    // are what these cases vary or need; the rest stays empty.
    const auto slotAt = [&](const NodePtr& node) {
        return Slot{ax(node), std::nullopt, slotFrame, "AXButton", {}, {}, std::nullopt};
    };
    const struct {
        const char* name;
        const char* role;
        const char* description;
        QRectF frame;
        bool taken;
    } cases[] = {
        {"a menu button at the right end", "AXMenuButton", "", {180, 202, 16, 16}, true},
        {"a pop-up button", "AXPopUpButton", "", {180, 202, 16, 16}, true},
        {"a button worded as the arrow", "AXButton", "flèche", {180, 202, 16, 16}, true},
        {"a plain button", "AXButton", "Ouvrir", {180, 202, 16, 16}, false},
        {"just inside the zone grown by 2 pt", "AXMenuButton", "", {186, 198, 16, 24}, true},
        {"just outside it", "AXMenuButton", "", {187, 202, 16, 16}, false},
        {"as wide as 0.4 of the slot", "AXMenuButton", "", {160, 202, 40, 16}, false},
        {"at the left end", "AXMenuButton", "", {102, 202, 16, 16}, false},
    };
    for (const auto& c : cases) {
        // Each case gets a strip of its own, because siblings of the slot are candidates too and a
        // button from another case could be found.
        const NodePtr strip = add(root, "AXGroup");
        const NodePtr slotNode = framed(add(strip, "AXButton"), slotFrame);
        const NodePtr button = framed(add(slotNode, c.role), c.frame);
        button->set("AXDescription", QString::fromUtf8(c.description));
        const auto found = slotMenuButton(slotAt(slotNode));
        EXPECT_EQ(found, c.taken ? std::optional(ax(button)) : std::nullopt) << c.name;
    }

    // A grandchild, then a sibling, when no child passes; the first passing candidate wins.
    const NodePtr strip = add(root, "AXGroup");
    const NodePtr slotNode = framed(add(strip, "AXButton"), slotFrame);
    const NodePtr sibling = framed(add(strip, "AXMenuButton"), {182, 202, 16, 16});
    // A group as large as the slot is no button itself, but its children are searched. While it is
    // empty the sibling wins, and the grandchild added next takes precedence over that sibling.
    const NodePtr group = framed(add(slotNode, "AXGroup"), slotFrame);
    EXPECT_EQ(slotMenuButton(slotAt(slotNode)), ax(sibling));
    const NodePtr grandchild = framed(add(group, "AXPopUpButton"), {180, 202, 16, 16});
    EXPECT_EQ(slotMenuButton(slotAt(slotNode)), ax(grandchild));
}
