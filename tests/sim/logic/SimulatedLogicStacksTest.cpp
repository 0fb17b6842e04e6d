// The simulated Logic's Track Stacks on virtual time: a collapsed Drum Machine Designer stack and
// its strip, where a new track goes beside it, Track › Delete Track on it with Logic's question
// as a dialog or a sheet that the project's user answers, Drum Machine Designer's window, and the
// stack it makes of the track it is loaded on, which one undo takes back unless set otherwise.

#include "tests/sim/logic/SimulatedLogicFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

using namespace orvane;
using namespace orvane::platform;
using namespace orvane::platform::ax;
using namespace orvane::sim::logic;
using namespace std::chrono_literals;
using orvane::sim::logic::testing::SimulatedLogicFixture;
using Form = LogicProject::DeletionQuestion::Form;
using Place = SimulatedLogic::NewTrackLook::Place;

namespace {

// Marks track 2, the Drum Machine stack, as the one whose deletion raises a question. An answer of
// true confirms and false cancels once afterMs of virtual time have passed, while std::nullopt
// leaves the question open until a test presses one of its buttons.
LogicProject withQuestion(Form form, std::optional<bool> answer, int afterMs) {
    LogicProject project = LogicProject::drumStack();
    project.deletionQuestion = {{2}, form, answer, afterMs};
    return project;
}

class SimulatedLogicStacksTest : public ::testing::Test {
protected:
    // Each call destroys the previous simulator and builds a fresh one, so a test can run several
    // projects in turn. Both logic and app must be taken again here, because the old logic pointer
    // dangles after emplace().
    void start(const LogicProject& project) {
        sim.emplace(project);
        logic = &sim->logic;
        app = sim->app;
    }
    Error press(const QString& handle) { return sim->press(handle); }
    void wait(platform::Clock::Duration duration) { sim->wait(duration); }
    // Reads what the pane shows, from top to bottom, so tracks hidden in a collapsed stack are
    // missing from the list although project().tracks still holds them.
    QStringList listed() const {
        QStringList shown;
        for (const auto& header : logic->node("tracksPane")->children())
            shown << header->value("AXDescription")->asString().value_or("");
        return shown;
    }
    // Gives each child as its role, a space and its description. A child without a description
    // keeps the trailing space.
    QStringList roles(const QString& handle) const {
        QStringList found;
        for (const auto& child : logic->node(handle)->children())
            found << child->value("AXRole")->asString().value_or("") + " " +
                         child->value("AXDescription").value_or(Value("")).asString().value_or("");
        return found;
    }
    // The application lists the question among its windows.
    bool questionListed() const {
        // AXWindows holds elements, not nodes, so the dialog is compared through its element
        // wrapped in a Value.
        const Value::List windows = *app->root()->value("AXWindows")->asList();
        return std::find(windows.begin(), windows.end(), Value(logic->node("dialog")->element())) != windows.end();
    }
    // The wait gives the new track time to appear before a test looks at the pane. A failed
    // assertion here leaves this helper only, not the calling test.
    void createTrack() {
        ASSERT_EQ(press("menu/track/newSoftwareInstrumentTrack"), Error::Success);
        wait(300ms);
    }

    // Empty until start() is called, so no test may use press(), wait() or logic before that.
    std::optional<SimulatedLogicFixture> sim;
    SimulatedLogic* logic = nullptr;
    std::shared_ptr<Application> app;
};

TEST_F(SimulatedLogicStacksTest, ACollapsedDrumMachineDesignerStackShowsItsMainStripAndCountsItsHiddenSubTracks) {
    start(LogicProject::drumStack());
    // The numbers jump from 2 to 5 because the hidden Kick and Snare keep 3 and 4.
    EXPECT_EQ(listed(), (QStringList{"Piste 1 « Basse »", "Piste 2 « Drum Machine »", "Piste 5 « Voix »",
                                     "Piste 6 « Stereo Out »"}));
    EXPECT_EQ(logic->node("track/2/triangle")->value("AXValue"), Value("0"));
    // Its instrument group and the Audio FX slots, no MIDI FX slot.
    EXPECT_EQ(roles("inspector/strip"), (QStringList{"AXGroup Drum Machine Designer", "AXButton module audio"}));
    // Its regions lie on the main lane, described as its header.
    EXPECT_EQ(logic->node("track/2/lane")->value("AXDescription"), Value("Piste 2 « Drum Machine »"));
    EXPECT_EQ(logic->node("track/2/lane")->children().size(), 2);

    // Once opened, the stack shows its two sub-tracks straight after it. mid(1, 3) skips the bass
    // and takes the stack with both of them.
    press("track/2/triangle");
    EXPECT_EQ(listed().mid(1, 3), (QStringList{"Piste 2 « Drum Machine »", "Piste 3 « Kick »", "Piste 4 « Snare »"}));

    // The same stack without an instrument loses the instrument group in the inspector and has no
    // strip in the mixer. The mixer is shown in both projects, so the instrument alone makes the
    // difference.
    LogicProject plain = LogicProject::drumStack();
    plain.track(2)->strip.instrument.clear();
    plain.mixerShown = true;
    start(plain);
    EXPECT_EQ(roles("inspector/strip"), QStringList{"AXButton module audio"});
    EXPECT_FALSE(logic->node("mixer/strip/2"));
    LogicProject mixed = LogicProject::drumStack();
    mixed.mixerShown = true;
    start(mixed);
    EXPECT_TRUE(logic->node("mixer/strip/2/instrument"));
}

// Below the stack means below its hidden sub-tracks: the stack is 2, they keep 3 and 4, and the
// new track is 5. Above, the new track takes 2, the stack moves to 3 and its sub-tracks to 4 and
// 5, so « Voix » becomes 6 either way.
TEST_F(SimulatedLogicStacksTest, ANewTrackComesBelowTheStackSubTracksAboveItOrNotAtAll) {
    const struct {
        Place place;
        QStringList listed;
    } cases[] = {
        {Place::below,
         {"Piste 1 « Basse »", "Piste 2 « Drum Machine »", "Piste 5 « Inst 7 »", "Piste 6 « Voix »",
          "Piste 7 « Stereo Out »"}},
        {Place::above,
         {"Piste 1 « Basse »", "Piste 2 « Inst 7 »", "Piste 3 « Drum Machine »", "Piste 6 « Voix »",
          "Piste 7 « Stereo Out »"}},
        {Place::none, {"Piste 1 « Basse »", "Piste 2 « Drum Machine »", "Piste 5 « Voix »", "Piste 6 « Stereo Out »"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(int(each.place));
        start(LogicProject::drumStack());
        SimulatedLogic::NewTrackLook look;
        look.place = each.place;
        // The look must be set before the track is created, and again in each case, since start()
        // has replaced the simulator.
        logic->setNewTrackLook(look);
        createTrack();
        EXPECT_EQ(listed(), each.listed);
        // The selection holds a track's own number, not the position shown in its header: the new
        // track is 7 whether it is listed as « Piste 5 » or « Piste 2 ». When no track comes, the
        // stack stays selected.
        EXPECT_EQ(logic->project().selected, each.place == Place::none ? 2 : 7);
    }
}

TEST_F(SimulatedLogicStacksTest, DeletingAStackAsksAsDialogOrSheetAndTheUserAnswersAfterASetTime) {
    const struct {
        Form form;
        bool confirms;
    } cases[] = {{Form::dialog, true}, {Form::sheet, true}, {Form::dialog, false}, {Form::sheet, false}};
    for (const auto& each : cases) {
        // Doubling the form leaves room for the answer, so each of the four cases gets a number of
        // its own.
        SCOPED_TRACE(int(each.form) * 2 + int(each.confirms));
        start(withQuestion(each.form, each.confirms, 2000));
        createTrack();
        // Creating the track selected it, so the stack must be selected again for Delete Track to
        // act on it.
        press("track/2/radio");
        ASSERT_EQ(press("menu/track/deleteTrack"), Error::Success);
        ASSERT_TRUE(logic->dialogShown());
        const auto question = logic->node("dialog");
        EXPECT_EQ(question->value("AXDefaultButton"), Value(logic->node("dialog/ok")->element()));
        EXPECT_EQ(question->value("AXCancelButton"), Value(logic->node("dialog/cancel")->element()));
        // A sheet belongs to the main window and is found as its child, so the application does
        // not list it. A dialog is a window of its own and is listed.
        if (each.form == Form::sheet) {
            EXPECT_EQ(question->value("AXRole"), Value("AXSheet"));
            EXPECT_EQ(question->parent(), logic->node("window/main"));
            EXPECT_FALSE(questionListed());
        } else {
            EXPECT_EQ(question->value("AXSubrole"), Value("AXDialog"));
            EXPECT_TRUE(questionListed());
        }
        EXPECT_TRUE(logic->scene().dialog);
        // The answer is due at 2000 ms: the question still stands at 1900 ms and is gone 100 ms
        // later.
        wait(1900ms);
        EXPECT_TRUE(logic->dialogShown());
        wait(100ms);
        EXPECT_FALSE(logic->dialogShown());
        // Confirmed, the stack goes with its sub-tracks and the new track takes its number.
        const QStringList kept{"Piste 1 « Basse »", "Piste 2 « Drum Machine »", "Piste 5 « Inst 7 »",
                               "Piste 6 « Voix »", "Piste 7 « Stereo Out »"};
        const QStringList replaced{"Piste 1 « Basse »", "Piste 2 « Inst 7 »", "Piste 3 « Voix »",
                                   "Piste 4 « Stereo Out »"};
        EXPECT_EQ(listed(), each.confirms ? replaced : kept);
        // Six tracks and the new one make seven. Confirming removes the stack and its two
        // sub-tracks, which leaves four.
        EXPECT_EQ(logic->project().tracks.size(), each.confirms ? 4 : 7);
        // With the stack gone the selection passes to the new track, number 7. After a cancel it
        // stays on the stack.
        EXPECT_EQ(logic->project().selected, each.confirms ? 7 : 2);
    }
}

TEST_F(SimulatedLogicStacksTest, NobodyAnswersWithoutAUserAndAnUnmarkedStackGoesAtOnce) {
    start(withQuestion(Form::dialog, std::nullopt, 0));
    press("menu/track/deleteTrack");
    // Five minutes of virtual time show that no answer comes by itself, although the delay is set
    // to 0.
    wait(300s);
    EXPECT_TRUE(logic->dialogShown());
    press("dialog/ok");
    EXPECT_FALSE(logic->project().track(3));

    // Without a deletionQuestion the press deletes three of the six tracks at once, and a single
    // undo brings all three back.
    start(LogicProject::drumStack());
    press("menu/track/deleteTrack");
    EXPECT_FALSE(logic->dialogShown());
    EXPECT_EQ(logic->project().tracks.size(), 3);
    press("menu/edit/undo");
    EXPECT_EQ(logic->project().tracks, LogicProject::drumStack().tracks);
}

TEST_F(SimulatedLogicStacksTest, DrumMachineDesignerOpensAsADialogTitledAsItsStackWithAScrollAreaAndACloseButton) {
    start(LogicProject::drumStack());
    ASSERT_EQ(press("inspector/strip/instrument/open"), Error::Success);
    // value(0) gives an empty handle when no window has opened, where indexing an empty list would
    // be out of range.
    const QString handle = logic->windowHandles().value(0);
    const auto window = logic->node(handle);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->value("AXSubrole"), Value("AXDialog"));
    EXPECT_EQ(window->value("AXTitle"), Value("Drum Machine"));
    // The deletion question is an AXDialog too, but it has a default button; this window has none.
    EXPECT_FALSE(window->value("AXDefaultButton"));
    EXPECT_TRUE(logic->node(handle + "/pads"));
    EXPECT_EQ(logic->node(handle + "/pads")->value("AXRole"), Value("AXScrollArea"));
    EXPECT_EQ(logic->scene().windows.value(0).title, "Drum Machine");
    ASSERT_EQ(window->value("AXCloseButton"), Value(logic->node(handle + "/close")->element()));
    press(handle + "/close");
    EXPECT_TRUE(logic->windowHandles().isEmpty());
}

TEST_F(SimulatedLogicStacksTest, DrumMachineDesignerTurnsItsTrackIntoAStackThatOneUndoTakesBackUnlessSetNot) {
    for (const bool undone : {true, false}) {
        SCOPED_TRACE(undone);
        start(LogicProject::demo());
        logic->setStackUndone(undone);
        createTrack();
        const int number = logic->project().selected;
        // Taken once the new track exists, so the undo below must bring back that plain track and
        // not remove it as well.
        const LogicProject before = logic->project();
        ASSERT_TRUE(logic->insertPlugin("inspector/strip/instrument", "Drum Machine Designer"));
        // A copy, so the stack pointer into it stays valid whatever the undo does to the
        // simulator's own project.
        const LogicProject stacked = logic->project();
        const LogicProject::Track* stack = stacked.track(number);
        ASSERT_TRUE(stack);
        EXPECT_EQ(stack->kind, LogicProject::Kind::stack);
        ASSERT_EQ(stack->members.size(), 2);
        EXPECT_EQ(stacked.track(stack->members[0])->name, "Kick");
        // filter() matches part of a text, so a visible sub-track named Kick would make the count
        // 2.
        EXPECT_FALSE(stack->expanded);
        // Collapsed: its header with a triangle, the sub-tracks hidden below it.
        EXPECT_EQ(listed().filter("Kick").size(), 1) << "the demo's own Kick only";
        EXPECT_NE(logic->node(QStringLiteral("track/%1/triangle").arg(number)), nullptr);
        EXPECT_EQ(roles("inspector/strip"), (QStringList{"AXGroup Drum Machine Designer", "AXButton module audio"}));
        // Its window bears the stack's name.
        ASSERT_EQ(logic->windowHandles().size(), 1);
        EXPECT_EQ(logic->node(logic->windowHandles().first())->value("AXTitle"), Value("Inst 8"));

        // The press succeeds in both cases, so its result does not tell whether the stack was
        // taken back. Only the project, the tree and the log do.
        ASSERT_EQ(press("menu/edit/undo"), Error::Success);
        if (undone) {
            EXPECT_EQ(logic->project().tracks, before.tracks);
            EXPECT_EQ(logic->node(QStringLiteral("track/%1/triangle").arg(number)), nullptr);
            // The empty MIDI FX slot is back at the top of the strip, which a Drum Machine
            // Designer stack does not show.
            EXPECT_EQ(roles("inspector/strip").first(), "AXButton Module MIDI");
        } else {
            EXPECT_EQ(logic->project().track(number)->kind, LogicProject::Kind::stack);
            // The stack stays, and so do the two sub-tracks it added.
            EXPECT_EQ(logic->project().tracks.size(), before.tracks.size() + 2);
            EXPECT_TRUE(logic->log().contains("undo stuck Drum Machine Designer"));
        }
    }
}

} // namespace
