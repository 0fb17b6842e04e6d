// Undo through the Edit menu against the simulated Logic in process, on a virtual clock: the two
// undo loops with their journal lines and their bounded waits, the Undo item found by its ⌘Z or
// by its title, and ⌘Z posted (key 6 with Command) whenever the menu cannot be used, but never
// when Undo is disabled.

#include "LogicOrvane/driver/LogicProDriver.h"
#include "platform/ax/Node.h"
#include "tests/LogicOrvane/driver/LogicSelectionFixture.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace orvane;
using namespace orvane::logic;
using namespace std::chrono_literals;
using orvane::logic::testing::LogicSelectionFixture;
using orvane::sim::logic::LogicProject;
using Language = orvane::sim::logic::LogicTexts::Language;
using Kind = orvane::sim::logic::LogicProject::Kind;

namespace {

// The tests start the simulated Logic on a project whose undo history is known, disturb the menu
// where the case asks for it, call the driver and compare its answer with the journal, the posted
// keys and the simulator's log. changedProject builds the history, and start() marks where a
// case's own lines and keys begin. An undo made through the menu shows in the log without any key;
// one made by shortcut shows there with the two entries below.
const QStringList commandZ{"down 6 1048576", "up 6 1048576"};

// The demo with its first track changed by `change`, and a history whose oldest step undoes that
// change, followed by `laterSteps` steps that change nothing the strip shows.
LogicProject changedProject(const std::function<void(LogicProject::Track&)>& change, int laterSteps,
                            Language language = Language::fr) {
    LogicProject project = LogicProject::demo(language);
    // A copy taken before the change runs; it is the state that the oldest step brings back.
    const QList<LogicProject::Track> before = project.tracks;
    change(project.tracks[0]);
    // Steps are undone from the end of the list. With laterSteps = 1 the list is Alchemy, Nom 1:
    // the first undo takes Nom 1 and leaves the track changed, the second takes Alchemy and
    // restores it.
    project.undoHistory = {{"Alchemy", before}};
    // These steps store the tracks as they are after the change, so undoing one does not bring the
    // goal any closer.
    for (int step = 1; step <= laterSteps; ++step)
        project.undoHistory.append({QStringLiteral("Nom %1").arg(step), project.tracks});
    return project;
}

// An audio track with an empty instrument slot does not meet the Instrument goal, so the loop has
// to reach the Alchemy step.
void becomesAudio(LogicProject::Track& track) {
    track.kind = Kind::audio;
    track.strip.instrument.clear();
}

// One MIDI FX is above a limit of 0 and within a limit of 1; the table below uses both.
void getsArpeggiator(LogicProject::Track& track) {
    track.strip.midiFx = {"Arpeggiator"};
}

class LogicUndoTest : public ::testing::Test, protected LogicSelectionFixture {
protected:
    void start(const LogicProject& project) {
        startWith(project);
        // Cleared, and the keys counted, after the start, so that nothing written or posted while
        // starting is taken for the case's own output.
        journal.clear();
        keysBefore = keys().size();
    }
    // The keys posted since the start.
    QStringList posted() const { return keys().mid(keysBefore); }
    // The sim's log entries that undid something.
    QStringList undone() const { return logic->log().filter(QRegularExpression("^undo ")); }

    // Length of keys() when the case began; posted() returns what follows it.
    qsizetype keysBefore = 0;
};

TEST_F(LogicUndoTest, TheLoopsUndoUntilTheGoalHoldsWithinTheirBoundedWaits) {
    const QString instrumentSuccess = "Piste rétablie : slot Instrument normal retrouvé";
    const QString instrumentFailure = "La piste n'a pas retrouvé de slot Instrument normal";
    const struct {
        const char* name;
        LogicProject project;
        // A MIDI FX limit; none for the Instrument goal.
        std::optional<int> limit;
        // The most undos the loop may make, and the second figure in "Annuler (1/3)".
        int maximum;
        bool reached;
        QStringList lines;
        // Counted in the simulator's log, independently of the number the driver announces.
        int undos;
    } cases[] = {
        {"the goal already holds",
         LogicProject::demo(),
         {},
         3,
         true,
         {"success: Piste rétablie : slot Instrument normal retrouvé (0 annulation)."},
         0},
        {"reached during the wait of the second undo",
         changedProject(becomesAudio, 1),
         {},
         3,
         true,
         {"info: Menu Édition › « Annuler Nom 1 ».", "info: Annuler (1/3)…",
          "info: Menu Édition › « Annuler Alchemy ».", "info: Annuler (2/3)…",
          "success: Piste rétablie : slot Instrument normal retrouvé (2 annulations)."},
         2},
        {"not reached after every undo allowed",
         changedProject(becomesAudio, 2),
         {},
         2,
         false,
         {"info: Menu Édition › « Annuler Nom 2 ».", "info: Annuler (1/2)…", "info: Menu Édition › « Annuler Nom 1 ».",
          "info: Annuler (2/2)…", "error: La piste n'a pas retrouvé de slot Instrument normal après 2 annulations."},
         2},
        {"Undo disabled before the goal holds",
         [] {
             // A changed track without history: the goal is unmet and Undo is disabled, so the
             // loop ends on the warning, without the failure text.
             LogicProject project = changedProject(becomesAudio, 0);
             project.undoHistory.clear();
             return project;
         }(),
         {},
         3,
         false,
         {"warning: « Annuler » est désactivé dans le menu Édition."},
         0},
        {"a MIDI FX removed by the first undo",
         changedProject(getsArpeggiator, 0),
         0,
         2,
         true,
         {"info: Menu Édition › « Annuler Alchemy ».", "info: Annuler (1/2)…",
          "success: MIDI FX retiré de la piste test (1 annulation)."},
         1},
        {"one MIDI FX is within a limit of one",
         changedProject(getsArpeggiator, 0),
         1,
         2,
         true,
         {"success: MIDI FX retiré de la piste test (0 annulation)."},
         0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        start(each.project);
        // From here on the name means this time point and hides the method, so the case has to be
        // started above.
        const auto start = clock.now();
        // The choice depends on whether a limit exists, not on its value: a limit of 0 still picks
        // the MIDI FX loop.
        const bool reached =
            each.limit ? driver->undoUntilMIDIFXCount(each.maximum, "MIDI FX retiré de la piste test",
                                                      "Le MIDI FX est toujours chargé sur la piste test", *each.limit)
                       : driver->undoUntilInstrumentSlot(each.maximum, instrumentSuccess, instrumentFailure);
        EXPECT_EQ(reached, each.reached);
        EXPECT_EQ(lines(), each.lines);
        EXPECT_EQ(undone().size(), each.undos);
        EXPECT_TRUE(posted().isEmpty());
        // Each allowed undo may take 2500 + 300 ms, so a maximum of 3 gives at most 200 + 3 × 2800
        // = 8600 ms.
        EXPECT_LE(clock.now() - start, 200ms + each.maximum * (2500ms + 300ms));
        if (each.undos == 2 && each.reached) {
            // The first of the two undos does not reach the goal, so its 2500 ms wait runs out
            // before the second one is made.
            EXPECT_GT(clock.now() - start, 2500ms);
        }
    }
}

TEST_F(LogicUndoTest, WithoutAProjectWindowTheLoopsStopSilently) {
    // The history holds two steps, so Undo could be used; it is the hidden window that stops the
    // loop.
    start(changedProject(becomesAudio, 1));
    logic->hide("window/main");
    EXPECT_FALSE(driver->undoUntilInstrumentSlot(3, "ok", "échec"));
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_TRUE(undone().isEmpty());
}

TEST_F(LogicUndoTest, AnUndoIsPressedInTheEditMenuOrSentAsCommandZ) {
    const struct {
        const char* name;
        std::function<void(sim::logic::SimulatedLogic&)> fault;
        // True when an undo went out, whether by the menu or by keys.
        bool sent;
        QStringList lines;
        // Empty for a press that Logic acknowledges late as well: adding ⌘Z to it could undo a
        // second step.
        QStringList keys;
    } cases[] = {
        {"pressed", [](auto&) {}, true, {"info: Menu Édition › « Annuler Alchemy »."}, {}},
        {"pressed, Logic slow to acknowledge",
         [](auto& logic) { logic.acknowledgeLate("menu/edit/undo", "AXPress"); },
         true,
         {"info: Menu Édition › « Annuler Alchemy »."},
         {}},
        {"press refused",
         [](auto& logic) { logic.refuseAction("menu/edit/undo", "AXPress", platform::ax::Error::Failure); },
         true,
         {"warning: AXPress refusé sur « Annuler Alchemy » (erreur -25200) : envoi de ⌘Z."},
         commandZ},
        {"no Edit menu among three items",
         [](auto& logic) {
             // Hides eight menus, Edit among them, so the search meets a short menu bar in which
             // nothing fits.
             for (const char* menu : {"edit", "track", "navigate", "record", "mix", "view", "window", "help"})
                 logic.hide(QStringLiteral("menu/") + menu);
         },
         true,
         {"warning: menu Édition introuvable : envoi de ⌘Z."},
         commandZ},
        {"no Undo in the Edit menu",
         [](auto& logic) {
             // Redo goes too, which leaves the history item as the one element listed as seen. It
             // must not be taken for Undo.
             logic.hide("menu/edit/undo");
             logic.hide("menu/edit/redo");
         },
         true,
         {"warning: Libellé « Undo » introuvable : langue de Logic = %1 ? Éléments vus : Historique des annulations.",
          "warning: « Annuler » absent du menu Édition : envoi de ⌘Z."},
         commandZ},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        start(changedProject(becomesAudio, 0));
        each.fault(*logic);
        EXPECT_EQ(driver->performUndo(), each.sent);
        // The table is const and the language summary comes from the driver, so %1 is filled in on
        // a copy after the call.
        QStringList expected = each.lines;
        for (QString& line : expected)
            line.replace("%1", driver->labels().language().summary);
        EXPECT_EQ(lines(), expected);
        EXPECT_EQ(posted(), each.keys);
        // Pressed or typed, Logic undid the insertion.
        EXPECT_EQ(undone(), QStringList{"undo Alchemy"});
    }
}

TEST_F(LogicUndoTest, ADisabledUndoSendsNothing) {
    // The demo comes without undo steps, which leaves its Undo item disabled.
    start(LogicProject::demo());
    EXPECT_FALSE(driver->performUndo());
    EXPECT_EQ(lines(), QStringList{"warning: « Annuler » est désactivé dans le menu Édition."});
    EXPECT_TRUE(posted().isEmpty());
    // The disabled item is not pressed either; its state is read beforehand.
    EXPECT_FALSE(logic->log().contains("press menu/edit/undo AXPress"));
}

TEST_F(LogicUndoTest, TheUndoItemByItsShortcutElseByItsTitle) {
    // With the shortcuts gone from all three items, titles are what is left to tell them apart.
    const auto withoutShortcuts = [](sim::logic::SimulatedLogic& logic) {
        for (const char* item : {"undo", "redo", "undoHistory"})
            logic.node(QStringLiteral("menu/edit/") + item)
                ->remove("AXMenuItemCmdChar")
                .remove("AXMenuItemCmdModifiers");
    };
    const auto first = [](sim::logic::SimulatedLogic& logic, const char* item) {
        const auto node = logic.node(QStringLiteral("menu/edit/") + item);
        // Read while the item is still attached, since the removal below takes it out of its
        // parent. The local node then holds it until it is put back in first place.
        const auto menu = node->parent();
        menu->removeChild(node);
        menu->insertChild(0, node);
    };
    const struct {
        const char* name;
        std::function<void(sim::logic::SimulatedLogic&)> change;
        // Empty when the title is a listed one; recognition by shortcut under an unlisted title
        // leaves one line.
        QStringList lines;
    } cases[] = {
        {"Undo History first, no shortcuts: passed over",
         [&](auto& logic) {
             // "Undo History" begins with the word Undo and now comes first, so a match on the
             // start of a title would pick it.
             withoutShortcuts(logic);
             first(logic, "undoHistory");
         },
         {}},
        {"Redo's Shift-⌘Z first, Undo without shortcut: Redo never taken",
         [&](auto& logic) {
             // Redo keeps its Z with Shift, so a search for the letter that ignored the modifiers
             // would stop at Redo.
             logic.node("menu/edit/undo")->remove("AXMenuItemCmdChar");
             first(logic, "redo");
         },
         {}},
        {"⌘Z under an unlisted title",
         [](auto& logic) { logic.rename("menu/edit/undo", "Ongedaan maken"); },
         {"info: « Undo » reconnu par la structure, libellé « Ongedaan maken » absent de LogicLabels (langue de "
          "Logic = %1)."}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        start(changedProject(becomesAudio, 0, Language::en));
        each.change(*logic);
        const auto menu = ax("menu/edit/menu");
        // Compares elements, not titles, and presses nothing, so the history stays as it was.
        EXPECT_EQ(driver->undoMenuItem(menu), ax("menu/edit/undo"));
        QStringList expected = each.lines;
        for (QString& line : expected)
            line.replace("%1", driver->labels().language().summary);
        EXPECT_EQ(lines(), expected);
    }
}

} // namespace
