// The simulated Logic's Track menu on virtual time: a new software-instrument track and the ways
// Logic shows it (late, under a taken name, renamed, listed late or only in the Mixer, with the
// selection going back), deleted tracks and Logic's question first, and the history of
// insertions and creations that Edit › Undo walks back.

#include "tests/sim/logic/SimulatedLogicFixture.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace orvane;
using namespace orvane::platform;
using namespace orvane::platform::ax;
using namespace orvane::sim::logic;
using namespace std::chrono_literals;
using orvane::sim::logic::testing::SimulatedLogicFixture;
using Language = LogicTexts::Language;
using Text = LogicTexts::Text;

namespace {

// Track ids follow the order of demoNames, from 1 for Basse to 7 for Stereo Out, so the first
// track a test creates gets id 8. The node paths used below, such as track/5/radio, carry these
// ids and not positions in the list.
class SimulatedLogicTracksTest : public ::testing::Test, protected SimulatedLogicFixture {
protected:
    // French by default, which is why most expected menu titles and descriptions below are in
    // French.
    explicit SimulatedLogicTracksTest(Language language = Language::fr)
        : SimulatedLogicFixture(LogicProject::demo(language)) {}

    QStringList names() const {
        QStringList shown;
        for (const LogicProject::Track& track : logic.project().tracks)
            shown << track.name;
        return shown;
    }
    // The names of the headers in the tree.
    QStringList listed() const {
        // Reads what the accessibility tree shows, where names() reads the project itself. The two
        // can differ while a track exists but is not yet listed. A header with no description text
        // counts as an empty string, so it still takes its place in the list.
        QStringList shown;
        for (const auto& header : logic.node("tracksPane")->children())
            shown << header->value("AXDescription")->asString().value_or("");
        return shown;
    }
    // The selected id must belong to a track of the project, because the lookup's result is
    // dereferenced directly.
    QString selectedName() const { return logic.project().track(logic.project().selected)->name; }
};

const QStringList demoNames{"Basse", "Voix", "Batterie", "Kick", "Caisse claire", "Réverbe", "Stereo Out"};

TEST_F(SimulatedLogicTracksTest, ANewTrackComesBelowTheSelectedOneAfterItsDelaySelectedAndUndoable) {
    ASSERT_EQ(press("menu/track/newSoftwareInstrumentTrack"), Error::Success);
    // Nothing may have happened after 150 ms, and the track must be there after 200 ms, so the two
    // waits pin the default delay between those bounds.
    wait(150ms);
    EXPECT_EQ(names(), demoNames);
    wait(50ms);
    EXPECT_EQ(names(),
              (QStringList{"Basse", "Inst 8", "Voix", "Batterie", "Kick", "Caisse claire", "Réverbe", "Stereo Out"}));
    EXPECT_EQ(selectedName(), "Inst 8");
    EXPECT_EQ(logic.project().track(8)->kind, LogicProject::Kind::softwareInstrument);
    // The number in the description is the track's id, 8, although the track stands second in the
    // list.
    EXPECT_TRUE(listed().contains("Piste 8 « Inst 8 »"));
    EXPECT_EQ(logic.node("inspector/strip")->value("AXDescription"), Value("Inst 8"));
    EXPECT_EQ(logic.node("menu/edit/undo")->value("AXTitle"), Value("Annuler Nouvelle piste d’instrument logiciel"));

    // Undo must bring back the earlier selection as well as the list. The creation was the only
    // step in the history, so the menu item is then disabled.
    ASSERT_EQ(press("menu/edit/undo"), Error::Success);
    EXPECT_EQ(names(), demoNames);
    EXPECT_EQ(selectedName(), "Basse");
    EXPECT_EQ(logic.node("menu/edit/undo")->value("AXEnabled"), Value::boolean(false));
}

TEST_F(SimulatedLogicTracksTest, TheDefaultNameInEachLanguageAndItsLongerForm) {
    const struct {
        Language language;
        const char* created;
        const char* renamed;
    } cases[] = {{Language::en, "Inst 8", "Instrument 8"},
                 {Language::de, "Inst 8", "Instrument 8"},
                 {Language::es, "Instr 8", "Instrumento 8"},
                 {Language::it, "Strum. 8", "Strumento 8"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.created);
        SimulatedLogic other(LogicProject::demo(each.language), 4322, clock);
        // The values are, in order: the delay before the track appears, a name to use instead of
        // the default, how often the selection goes back, after how long it does, when the longer
        // name comes, and when the header is listed. With a delay of 0 ms the track is due without
        // any sleep.
        other.setNewTrackLook({0ms, {}, 0, 400ms, 500ms, 0ms});
        other.application()->performAction(*other.node("menu/track/newSoftwareInstrumentTrack"), "AXPress", {});
        other.runDueReactions();
        EXPECT_EQ(other.project().track(8)->name, each.created);
        // The other simulation was built on the fixture's clock, so sleeping here moves its time
        // too. Its reactions still have to be run by hand.
        clock.sleep(500ms);
        other.runDueReactions();
        EXPECT_EQ(other.project().track(8)->name, each.renamed);
        // The rename must reach the tree as well as the project, since a client reads the name
        // there.
        EXPECT_EQ(other.node("track/8/name")->value("AXDescription"), Value(QString(each.renamed)));
    }
}

TEST_F(SimulatedLogicTracksTest, TheSelectionGoesBackToTheStartTrackAsOftenAsAsked) {
    // Two goings back are asked for, each 400 ms after the new track is selected.
    logic.setNewTrackLook({200ms, {}, 2, 400ms, {}, 0ms});
    press("menu/track/newSoftwareInstrumentTrack");
    wait(200ms);
    EXPECT_EQ(selectedName(), "Inst 8");
    wait(400ms);
    EXPECT_EQ(selectedName(), "Basse");
    // Selected again (here by its header), it is left again once more, then stays.
    press("track/8/radio");
    wait(400ms);
    EXPECT_EQ(selectedName(), "Basse");
    press("track/8/radio");
    // Two seconds is five times the 400 ms delay, so a third going back would have shown by now.
    wait(2s);
    EXPECT_EQ(selectedName(), "Inst 8");
}

TEST_F(SimulatedLogicTracksTest, ATrackListedLateOrOnlyInTheMixer) {
    LogicProject project = LogicProject::demo();
    // The mixer has to be shown for the new track's strip to be found in the tree while its header
    // is missing.
    project.mixerShown = true;
    // The first pass lists the header after 4 s. The second has no value, which means that it is
    // never listed.
    for (const std::optional<platform::Clock::Duration> listedAfter :
         {std::optional<platform::Clock::Duration>(4s), std::optional<platform::Clock::Duration>()}) {
        SimulatedLogic other(project, 4323, clock);
        other.setNewTrackLook({200ms, QString("Basse"), 0, 400ms, {}, listedAfter});
        other.application()->performAction(*other.node("menu/track/newSoftwareInstrumentTrack"), "AXPress", {});
        clock.sleep(200ms);
        other.runDueReactions();
        EXPECT_TRUE(other.node("mixer/strip/8"));
        // The new track bears the same name as track 1, so only its id, 8, tells the two apart.
        EXPECT_EQ(other.node("mixer/strip/8")->value("AXDescription"), Value("Basse"));
        EXPECT_FALSE(other.node("track/8/header"));
        clock.sleep(4s);
        other.runDueReactions();
        // Compares presence only: a header is expected exactly when a delay was given, whatever
        // its length.
        EXPECT_EQ(bool(other.node("track/8/header")), bool(listedAfter));
    }
}

TEST_F(SimulatedLogicTracksTest, DeleteTrackDeletesTheSelectedTrackOrAsksFirstForOneMarkedToConfirm) {
    press("track/2/radio");
    ASSERT_EQ(press("menu/track/deleteTrack"), Error::Success);
    EXPECT_FALSE(names().contains("Voix"));
    // The selection passes to the track that followed the deleted one.
    EXPECT_EQ(selectedName(), "Batterie");
    // The remaining tracks keep their ids, so no other track takes over id 2.
    EXPECT_FALSE(logic.node("track/2/header"));
    EXPECT_EQ(logic.node("menu/edit/undo")->value("AXTitle"), Value("Annuler Supprimer la piste"));
    press("menu/edit/undo");
    EXPECT_EQ(names(), demoNames);

    // The mark belongs to one track: Voix was deleted above without a question.
    logic.markToConfirm(5);
    press("track/5/radio");
    press("menu/track/deleteTrack");
    EXPECT_TRUE(logic.dialogShown());
    EXPECT_EQ(logic.scene().dialog->message, "La piste « Caisse claire » contient des régions. Voulez-vous la "
                                             "supprimer ?");
    // Time alone must not answer the question, so the track is still there after 10 s.
    wait(10s);
    EXPECT_TRUE(names().contains("Caisse claire"));
    logic.answerDialog(false);
    EXPECT_TRUE(names().contains("Caisse claire"));
    // Refusing left track 5 selected and still marked, so the menu asks again without a new
    // selection.
    press("menu/track/deleteTrack");
    logic.answerDialog(true);
    EXPECT_FALSE(names().contains("Caisse claire"));
    // Deleting track 5 must also take it out of the members of track 3, Batterie, or that list
    // would name a track that is gone.
    EXPECT_EQ(logic.project().track(3)->members, QList<int>{4});
}

TEST_F(SimulatedLogicTracksTest, AnInsertionIsUndoneAsTheLastStepOfTheHistory) {
    ASSERT_TRUE(logic.insertPlugin("inspector/strip/audioFx/1", "ChromaVerb"));
    EXPECT_EQ(logic.node("menu/edit/undo")->value("AXTitle"), Value("Annuler ChromaVerb"));
    press("menu/edit/undo");
    // The plug-in went into slot 1, behind the Compressor in slot 0, and undoing it must leave
    // that first effect in place.
    EXPECT_EQ(logic.project().track(1)->strip.audioFx, QStringList{"Compressor"});
    EXPECT_TRUE(logic.project().undoHistory.isEmpty());
}

} // namespace
