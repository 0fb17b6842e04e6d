// A Track Stack met by the strip clean-up, against the simulated Logic in process on a virtual
// clock: the stack recognised with its sub-tracks and regions, the stacks left alone and why, a
// collapsed Drum Machine Designer stack replaced by a new empty track with Logic's question
// answered by the user (never by the driver), the new track removed when the user cancels there,
// the checks that stop the replacement, and the Browser put back.

#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/StackReplacement.h"
#include "LogicOrvane/driver/StackReplacementCancelled.h"
#include "tests/LogicOrvane/driver/LogicSelectionFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace orvane;
using namespace orvane::logic;
using namespace std::chrono_literals;
using orvane::logic::testing::LogicSelectionFixture;
using orvane::sim::logic::LogicProject;
using orvane::sim::logic::SimulatedLogic;
using Form = LogicProject::DeletionQuestion::Form;

namespace {

// Drives the stack replacement step by step in process and compares the journal, the simulated
// project and the visible headers with exact expectations. A project is prepared and started,
// faults are set on the running simulation, and the answer to the app's proposal is queued before
// `clear()` runs. `clear()` recognises the selected stack, empties the journal and starts the
// replacement, so the expected lines begin with the proposal or the refusal. Waits advance a
// virtual clock, which lets delays of 20 s or 120 s be checked exactly.
class LogicStackReplacementTest : public ::testing::Test, protected LogicSelectionFixture {
protected:
    // Looks up the selected strip first, then the stack behind it. A missing stack is recorded as
    // a non-fatal failure and an empty SelectedStack is returned, because GoogleTest's fatal
    // assertions cannot be used in a function that returns a value.
    SelectedStack selected() {
        const StripLocation location = driver->strips().selectedStrip(window(), frame());
        const auto stack =
            location.strip ? driver->stackReplacement().selectedStack(*location.strip, window()) : std::nullopt;
        if (!stack)
            ADD_FAILURE() << "no stack selected";
        return stack.value_or(SelectedStack{});
    }
    // The stack recognised, then the journal kept from there.
    QString clear() {
        const SelectedStack stack = selected();
        journal.clear();
        return driver->stackReplacement().clearStack(stack, window(), frame());
    }
    // Gives the header descriptions in the order of the tracks pane. A header without a
    // description becomes an empty string, so the size of the list still equals the number of
    // headers.
    QStringList listed() const {
        QStringList shown;
        for (const auto& header : logic->node("tracksPane")->children())
            shown << header->value("AXDescription")->asString().value_or("");
        return shown;
    }
};

const QString stackName = "Drum Machine";
const QString proposal = "info: Pile Drum Machine Designer « Drum Machine » : il ne reste que Drum Machine Designer, "
                         "qui ne se retire pas seul. Proposition de remplacer la pile par une nouvelle piste "
                         "d'instrument logiciel…";
// The journal from the start of the creation to the delete command. Its numbers follow from the
// drum stack project: 4 visible headers become 5, the new track lands at position 3 just below the
// stack at 2, and one up arrow selects the stack again. The stack must be selected again before
// the delete command, or the new track would be the one deleted.
const QStringList creation{
    "info: Piste sélectionnée au départ : « Drum Machine » (elle ne sera pas modifiée) ; 4 en-têtes de piste "
    "visibles, piste de départ en position 2.",
    "info: Menu Piste › « Nouvelle piste d’instrument logiciel ».",
    "success: Nouvelle piste d'instrument logiciel « Inst 7 » créée et sélectionnée (position 3 sur 5).",
    "info: Flèche ↑ n°1 vers « Drum Machine » (position 2) : avant « Inst 7 » (position 3 sur 5) ; après « Drum "
    "Machine » (position 2 sur 5).",
    "info: Piste « Drum Machine » sélectionnée (1 flèche).",
    "info: Pile « Drum Machine » resélectionnée (position 2, 5 pistes) : suppression…",
    "info: Menu Piste › « Supprimer la piste ».",
};
// Expected only when Logic shows a question; a deletion without one goes straight from the menu
// line to the success line.
const QString asked = "warning: Logic demande une confirmation : répondez dans Logic (l'app ne clique jamais à "
                      "votre place).";
const QStringList before{"Piste 1 « Basse »", "Piste 2 « Drum Machine »", "Piste 5 « Voix »", "Piste 6 « Stereo Out »"};

// Builds the drum stack project with a question on deleting track 2. `answer` is true to confirm,
// false to cancel, and empty when nobody answers; `afterMs` is the delay on the virtual clock, so
// 20000 means 20 s.
LogicProject asking(Form form, std::optional<bool> answer, int afterMs) {
    LogicProject project = LogicProject::drumStack();
    project.deletionQuestion = {{2}, form, answer, afterMs};
    return project;
}

LogicProject withBrowser(LogicProject project) {
    project.browserShown = true;
    return project;
}

// Compares the whole SelectedStack, so a new field in it has to be filled in here too. The index
// counts from zero while the header text counts from one: index 1 goes with "Piste 2". Collapsed,
// the stack hides tracks 3 and 4, which gives 2 sub-tracks and 4 visible headers. Expanded, 6
// headers show and the sub-track count is left empty.
TEST_F(LogicStackReplacementTest, TheSelectedStackIsReadWithItsSubTracksItsRegionsAndItsDesigner) {
    const struct {
        const char* name;
        std::function<void(LogicProject&)> change;
        std::optional<SelectedStack> expected;
    } cases[] = {
        {"collapsed, Drum Machine Designer", [](LogicProject&) {},
         SelectedStack{stackName, "Drum Machine Designer", 1, 4,
                       TrackHeader{stackName, "Piste 2 « Drum Machine »", true, true, false}, 2, 2}},
        {"expanded: no sub-track count", [](LogicProject& p) { p.track(2)->expanded = true; },
         SelectedStack{stackName, "Drum Machine Designer", 1, 6,
                       TrackHeader{stackName, "Piste 2 « Drum Machine »", true, true, true}, std::nullopt, 2}},
        {"plain, last, no regions",
         [](LogicProject& p) {
             // Each move sends the track at index 1 to the end. Three of them take the stack, Kick
             // and Snare there in turn, so the order becomes Basse, Voix, Stereo Out, Drum
             // Machine, Kick, Snare. The collapsed stack is then the last visible header, at index
             // 3 of 4, and its sub-track count is expected empty.
             p.tracks.move(1, 5);
             p.tracks.move(1, 5);
             p.tracks.move(1, 5);
             // Without an instrument the stack counts as a plain one, and the designer field is
             // expected empty.
             p.track(2)->strip.instrument.clear();
             // With no regions at all the expected count is 0, which differs from an empty value
             // meaning that they could not be counted.
             p.regions.clear();
         },
         SelectedStack{stackName, std::nullopt, 3, 4,
                       TrackHeader{stackName, "Piste 4 « Drum Machine »", true, true, false}, std::nullopt, 0}},
        {"a software-instrument track", [](LogicProject& p) { p.selected = 1; }, std::nullopt},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        LogicProject project = LogicProject::drumStack();
        each.change(project);
        startWith(project);
        const StripLocation location = driver->strips().selectedStrip(window(), frame());
        ASSERT_TRUE(location.strip);
        // An ordinary instrument track must give no stack, although its strip is found just as
        // well.
        EXPECT_EQ(driver->stackReplacement().selectedStack(*location.strip, window()), each.expected);
    }
}

// These stacks are refused before the proposal: `clear()` returns a phrase for the summary instead
// of throwing, and writes one journal line.
TEST_F(LogicStackReplacementTest, ThePlainTheStillLoadedAndTheExpandedStacksAreLeftAloneWithoutAQuestion) {
    const struct {
        const char* name;
        std::function<void(LogicProject&)> change;
        QString phrase;
        QString line;
    } cases[] = {
        {"plain", [](LogicProject& p) { p.track(2)->strip.instrument.clear(); },
         "pile de pistes « Drum Machine » : pas d'instrument à retirer",
         "info: Pile de pistes « Drum Machine » : pas de slot Instrument, rien à retirer."},
        {"effects loaded",
         [](LogicProject& p) {
             // The two effects are what the "2 effets audio" in the phrase and in the journal line
             // count. Designer alone must be left on the strip before a replacement is proposed.
             p.track(2)->strip.audioFx = QStringList{"Compressor", "ChromaVerb"};
         },
         "pile Drum Machine Designer « Drum Machine » conservée : 2 effets audio encore chargés (« Tout vider » les "
         "retire, puis propose de remplacer la pile)",
         "info: Pile Drum Machine Designer « Drum Machine » : 2 effets audio encore chargés, pile conservée."},
        {"expanded", [](LogicProject& p) { p.track(2)->expanded = true; },
         "pile Drum Machine Designer « Drum Machine » conservée : repliez-la (triangle à gauche de son nom) puis "
         "recommencez pour la remplacer par une piste vide",
         "info: Pile Drum Machine Designer « Drum Machine » dépliée : remplacement non proposé (la nouvelle piste "
         "pourrait être créée parmi les sous-pistes)."},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        LogicProject project = LogicProject::drumStack();
        each.change(project);
        startWith(project);
        EXPECT_EQ(clear(), each.phrase);
        EXPECT_EQ(lines(), QStringList{each.line});
        EXPECT_TRUE(prompter.alerts.empty());
        // An empty command list shows that no command was sent to Logic, neither to create a track
        // nor to delete one.
        EXPECT_TRUE(logic->project().commands.isEmpty());
    }
}

TEST_F(LogicStackReplacementTest, TheUserRefusingTheReplacementLeavesTheProjectUntouched) {
    startWith(LogicProject::drumStack());
    // Button 1 of the app's proposal declines, button 0 accepts. The answer is queued first
    // because `clear()` asks before it returns.
    prompter.answerButton(1);
    try {
        clear();
        ADD_FAILURE() << "the stack was replaced";
    } catch (const StackReplacementCancelled& cancelled) {
        // The note tells of a new track left behind. Here the refusal comes before any track is
        // created, so there is none.
        EXPECT_EQ(cancelled.note(), std::nullopt);
    }
    EXPECT_EQ(lines(), (QStringList{proposal, "info: Remplacement refusé : pile « Drum Machine » conservée, rien n'a "
                                              "été modifié."}));
    ASSERT_EQ(prompter.alerts.size(), 1u);
    EXPECT_EQ(prompter.alerts[0].title, "La piste « Drum Machine » est une pile Drum Machine Designer (2 sous-pistes). "
                                        "On ne peut pas retirer Drum Machine Designer seul.");
    // Two regions go with the stack: Return cancels.
    EXPECT_EQ(prompter.alerts[0].defaultButton, 1);
    // Comparing the whole project, not just its tracks, also covers the regions, the selection and
    // the recorded commands.
    EXPECT_EQ(logic->project(), LogicProject::drumStack());
}

TEST_F(LogicStackReplacementTest, UncountedRegionsAreSaidSoInTheQuestionWhereReturnCancels) {
    startWith(LogicProject::drumStack());
    SelectedStack stack = selected();
    // The fields are overwritten by hand after recognition, so the question is built from an
    // unknown region count and zero sub-tracks without having to disturb the simulation.
    stack.regions = std::nullopt;
    stack.subtracks = 0;
    prompter.answerButton(1);
    EXPECT_THROW(driver->stackReplacement().clearStack(stack, window(), frame()), StackReplacementCancelled);
    ASSERT_EQ(prompter.alerts.size(), 1u);
    // The line breaks are part of the check: the sentence opens its own paragraph and the text
    // about undoing follows on the next line.
    EXPECT_TRUE(prompter.alerts[0].text.contains("\n\nRégions de la piste principale non comptées.\nVous pourrez"));
    // An unknown count gets the same caution as the two regions of the plain project: the default
    // button is the one that cancels.
    EXPECT_EQ(prompter.alerts[0].defaultButton, 1);
}

TEST_F(LogicStackReplacementTest, TheCollapsedStackIsReplacedOnceLogicsQuestionIsAnsweredByTheUser) {
    // Logic numbers the headers afresh once the two sub-tracks are gone, so "Voix" moves from 5 to
    // 3 and "Stereo Out" from 6 to 4.
    const QStringList after{"Piste 1 « Basse »", "Piste 2 « Inst 7 »", "Piste 3 « Voix »", "Piste 4 « Stereo Out »"};
    const struct {
        const char* name;
        LogicProject project;
        bool asks;
    } cases[] = {
        {"no question", LogicProject::drumStack(), false},
        {"a dialog confirmed after 20 s", asking(Form::dialog, true, 20000), true},
        {"a sheet confirmed after 20 s, the Browser open", withBrowser(asking(Form::sheet, true, 20000)), true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        startWith(each.project);
        // The plug-in window of the stack closes; another window stays.
        logic->openPluginWindow("Drum Machine Designer");
        logic->showWindow(SimulatedLogic::ExtraWindow::palette);
        prompter.answerButton(0);
        const auto begin = clock.now();
        EXPECT_EQ(clear(), "pile Drum Machine Designer « Drum Machine » remplacée par la nouvelle piste « Inst 7 »");
        // The plug-in window is closed before the new track is created, and the count in brackets
        // is the number of windows closed.
        QStringList expected{proposal, "info: Fenêtre Drum Machine Designer fermée (1)."};
        const bool browser = each.project.browserShown;
        // The Browser is hidden after the plug-in window is closed and before the creation begins;
        // its reopening is the last line, after the success.
        if (browser)
            expected << "info: Browser refermé."
                     << "info: Browser de Logic fermé le temps de remplacer la pile (rouvert à la fin).";
        expected << creation;
        if (each.asks)
            expected << asked;
        expected << "success: Pile « Drum Machine » supprimée (2 sous-pistes) et remplacée par « Inst 7 », "
                    "sélectionnée. Édition › Annuler (⌘Z) dans Logic pour revenir en arrière.";
        if (browser)
            expected << "info: Browser rouvert.";
        EXPECT_EQ(lines(), expected) << joined(lines());
        EXPECT_EQ(listed(), after);
        // The new track must end up selected, although the stack was selected again in between so
        // that it could be deleted.
        EXPECT_EQ(logic->project().track(logic->project().selected)->name, "Inst 7");
        // The one window left is the palette.
        EXPECT_EQ(logic->windowHandles().size(), 1);
        // Logic's question was answered by the user alone.
        EXPECT_EQ(logic->log().contains("user answers"), each.asks);
        // The log is joined because `contains` on a list matches whole entries, while here no
        // entry may contain the text of a press in the dialog.
        EXPECT_FALSE(logic->log().join('\n').contains("press dialog/"));
        // Works both ways: with a question the run must last at least the 20 s the user takes, and
        // without one it must finish sooner.
        EXPECT_EQ(clock.now() - begin >= 20s, each.asks);
        EXPECT_EQ(logic->project().browserShown, browser);
        // The flag alone would also match a Browser left open throughout, so the log has to show
        // that it was hidden in between.
        EXPECT_EQ(logic->log().contains("browser hidden"), browser);
    }
}

// After the cancellation the driver undoes its own creation, but deletes the new track only when
// its region count is known and zero. Both refusals leave the track in the project and hand its
// user a note saying so.
TEST_F(LogicStackReplacementTest, ADeletionCancelledInLogicRemovesTheNewTrackOnlyWhileItIsCertainlyEmpty) {
    const QString cancelledLine =
        "info: Suppression de la pile « Drum Machine » annulée dans la boîte de Logic : pile conservée.";
    const QString removal = "info: Retrait de la nouvelle piste vide « Inst 7 » créée par l'app…";
    // The text of the note carried by the exception. Only the reason in brackets differs, and the
    // matching journal line repeats that reason.
    const auto left = [](const QString& reason) {
        return "La nouvelle piste « Inst 7 » est restée dans le projet (" + reason +
               ") : supprimez-la à la main si vous le souhaitez (Piste › Supprimer la piste).";
    };
    // `change` edits the project before the simulation starts, while `fault` acts on the running
    // simulation. Both refer to the new track by its number, 7, before it exists: a region stored
    // under 7 belongs to the track once it is created, and an emptied header name keeps its
    // regions from being counted.
    const struct {
        const char* name;
        std::function<void(LogicProject&)> change;
        std::function<void(SimulatedLogic&)> fault;
        std::optional<QString> note;
        QStringList tail;
    } cases[] = {
        {"empty: removed",
         [](LogicProject&) {},
         [](SimulatedLogic&) {},
         std::nullopt,
         {"info: Flèche ↓ n°1 vers « Inst 7 » (position 3) : avant « Drum Machine » (position 2 sur 5) ; après « Inst "
          "7 » (position 3 sur 5).",
          "info: Piste « Inst 7 » sélectionnée (1 flèche).", "info: Menu Piste › « Supprimer la piste ».",
          "success: Nouvelle piste « Inst 7 » supprimée : le projet est revenu à son état d'avant.",
          "info: Flèche ↑ n°1 vers « Drum Machine » (position 2) : avant « Voix » (position 3 sur 4) ; après « Drum "
          "Machine » (position 2 sur 4).",
          "info: Piste « Drum Machine » sélectionnée (1 flèche).", "info: Pile « Drum Machine » resélectionnée."}},
        {"a region: kept",
         [](LogicProject& p) { p.regions.insert(7, {3}); },
         [](SimulatedLogic&) {},
         left("elle contient 1 région"),
         {"warning: Nouvelle piste « Inst 7 » laissée dans le projet : elle contient 1 région."}},
        {"regions not counted: kept",
         [](LogicProject&) {},
         [](SimulatedLogic& l) { l.rename("track/7/header", ""); },
         left("régions non comptées"),
         {"warning: Nouvelle piste « Inst 7 » laissée dans le projet : régions non comptées."}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        LogicProject project = asking(Form::dialog, false, 2000);
        each.change(project);
        startWith(project);
        each.fault(*logic);
        prompter.answerButton(0);
        try {
            clear();
            ADD_FAILURE() << "the stack was replaced";
        } catch (const StackReplacementCancelled& cancelled) {
            // No note means that the new track is gone. The exception is the same type in each
            // case, so the note is what tells the caller whether something was left.
            EXPECT_EQ(cancelled.note(), each.note);
        }
        QStringList expected{proposal};
        // The lines up to the removal attempt are common to the three cases, since the emptiness
        // check comes after the removal is announced.
        expected << creation << asked << cancelledLine << removal << each.tail;
        EXPECT_EQ(lines(), expected) << joined(lines());
        // Four headers at the start plus the new track make 5 when it is kept, and 4 again when it
        // is removed.
        EXPECT_EQ(listed().size(), each.note ? 5 : 4);
        if (!each.note) {
            EXPECT_EQ(logic->project().tracks, LogicProject::drumStack().tracks);
            // Removing the new track moves the selection to "Voix", so the driver has to go back
            // up to the stack the user had selected.
            EXPECT_EQ(logic->project().selected, 2);
        }
    }
}

// The checks between creation and deletion throw an InsertionError before the delete command is
// sent. The Browser, hidden beforehand, must be open again even when the exception leaves the
// replacement.
TEST_F(LogicStackReplacementTest, ANewTrackOutOfPlaceStopsTheReplacementAndTheBrowserIsOpenAgain) {
    const QString keptBoth = " La nouvelle piste « Inst 7 » reste dans le projet ; supprimez la pile à la main si "
                             "vous le souhaitez.";
    const struct {
        const char* name;
        std::function<void(SimulatedLogic&)> fault;
        QString message;
        qsizetype headers;
    } cases[] = {
        {"above the stack",
         [](SimulatedLogic& l) {
             // A track created above pushes the stack from position 2 to 3. Deleting whatever
             // stands at position 2 would then remove the new track, which is why the stack's
             // identity is checked again.
             SimulatedLogic::NewTrackLook look;
             look.place = SimulatedLogic::NewTrackLook::Place::above;
             l.setNewTrackLook(look);
         },
         "La pile « Drum Machine » n'a pas été supprimée (la pile n'est plus identifiable avec certitude en position "
         "2)." +
             keptBoth,
         5},
        {"one header more",
         [](SimulatedLogic& l) {
             // With one header hidden, 3 are visible at the start and 4 are expected after the
             // creation. The hidden header returns 250 ms later and makes 5, so the count no
             // longer fits and the deletion is held back.
             l.hide("track/5/header");
             l.after(250ms, [&l] { l.unhide("track/5/header"); });
         },
         "La pile « Drum Machine » n'a pas été supprimée (5 pistes visibles au lieu de 4)." + keptBoth, 5},
        {"no new track",
         [](SimulatedLogic& l) {
             // The menu command has no effect here, so the header count stays at 4 and the message
             // reports the creation as failed, not the deletion.
             SimulatedLogic::NewTrackLook look;
             look.place = SimulatedLogic::NewTrackLook::Place::none;
             l.setNewTrackLook(look);
         },
         "Nouvelle piste non créée : aucune nouvelle piste n'est apparue dans la liste des pistes ; aucune piste n'a "
         "été modifiée (vérifiez dans Logic qu'aucune piste « Inst » n'a été ajoutée). La pile « Drum Machine » n'a "
         "pas été modifiée.",
         4},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        LogicProject project = LogicProject::drumStack();
        project.browserShown = true;
        startWith(project);
        each.fault(*logic);
        prompter.answerButton(0);
        try {
            clear();
            ADD_FAILURE() << "the stack was replaced";
        } catch (const InsertionError& error) {
            EXPECT_EQ(error.message(), each.message) << error.message().toStdString();
        }
        EXPECT_TRUE(logic->project().browserShown);
        EXPECT_TRUE(logic->log().contains("browser hidden"));
        EXPECT_EQ(listed().size(), each.headers);
        // The deletion command must be missing in all three cases, including the one where the new
        // track was created.
        EXPECT_FALSE(logic->project().commands.contains("track/deleteTrack"));
    }
}

TEST_F(LogicStackReplacementTest, OnlyTheStackPluginWindowsCloseAndLogicsQuestionsStay) {
    LogicProject project = LogicProject::drumStack();
    // Turns "Basse" into a second stack whose instrument name begins with the first one's, so a
    // loose match on the window title would close both windows.
    project.track(1)->kind = LogicProject::Kind::stack;
    project.track(1)->strip.instrument = "Drum Machine Designer 2";
    startWith(project);
    logic->openPluginWindow("Drum Machine Designer");
    logic->openPluginWindow("Drum Machine Designer 2");
    logic->showDialog("Enregistrer les modifications ?");
    EXPECT_TRUE(driver->stackReplacement().isConfirmationShowing());
    // The result is the number of windows closed; the window of the other stack and the question
    // do not count.
    EXPECT_EQ(driver->stackReplacement().closeStackPluginWindows(stackName), 1);
    // The other stack's window and the question are left.
    EXPECT_EQ(logic->windowHandles().size(), 1);
    EXPECT_TRUE(logic->dialogShown());
    logic->answerDialog(false);
    // The question has been answered, yet the check stays true while the second plug-in window is
    // open and turns false once that closes. An open plug-in window is therefore taken for a
    // question too, which is why the replacement closes the stack's windows before it deletes.
    EXPECT_TRUE(driver->stackReplacement().isConfirmationShowing());
    EXPECT_EQ(driver->stackReplacement().closeStackPluginWindows("Basse"), 1);
    EXPECT_FALSE(driver->stackReplacement().isConfirmationShowing());
}

TEST_F(LogicStackReplacementTest, AQuestionNobodyAnswersIsLeftToTheUserAndTheWaitEndsAfter120Seconds) {
    // An empty answer leaves the question open for good, so the delay of 0 has no effect.
    startWith(asking(Form::sheet, std::nullopt, 0));
    prompter.answerButton(0);
    const auto begin = clock.now();
    try {
        clear();
        ADD_FAILURE() << "the stack was replaced";
    } catch (const InsertionError& error) {
        EXPECT_EQ(error.message(), "La pile « Drum Machine » n'a pas été supprimée (Logic n'a pas supprimé la pile "
                                   "(vérifiez dans Logic)). La nouvelle piste « Inst 7 » reste dans le projet ; "
                                   "supprimez la pile à la main si vous le souhaitez.");
    }
    EXPECT_GE(clock.now() - begin, 120s);
    // The 5 s above the limit leave room for the creation and the selection steps, which also
    // advance the virtual clock.
    EXPECT_LT(clock.now() - begin, 125s);
    EXPECT_TRUE(logic->dialogShown());
    // The error follows the request for an answer directly: on a timeout the driver does not try
    // to remove the new track, unlike after a cancellation.
    EXPECT_EQ(lines().mid(lines().size() - 2),
              (QStringList{asked, "error: Pile « Drum Machine » non supprimée : Logic n'a pas supprimé la pile "
                                  "(vérifiez dans Logic)."}));
}

} // namespace
