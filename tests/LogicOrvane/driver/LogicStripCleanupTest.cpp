// The strip clean-up against the simulated Logic in process, on a virtual clock: each clean-up's
// summary and journal word for word, the removals from the bottom up, a removal Logic shows late
// or never, the no-plug-in item by its words, by its place or absent, and the selection changing
// under the removals.

#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/StripCleaner.h"
#include "platform/ax/Application.h"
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
using Kind = orvane::sim::logic::LogicProject::Kind;
using Duration = orvane::platform::Clock::Duration;

namespace {

// A project of one selected track, "Piste 1", of that kind and strip, with "Voisine" above it.
LogicProject oneTrack(Kind kind, const LogicProject::Strip& strip) {
    // Whatever a project holds besides its tracks and its selection keeps the demo's values. Only
    // those two are replaced here.
    LogicProject project = LogicProject::demo();
    project.tracks.clear();
    LogicProject::Track neighbour;
    neighbour.number = 1;
    neighbour.name = "Voisine";
    neighbour.kind = Kind::audio;
    // The neighbour carries an effect of its own so that a removal landing on the wrong track
    // shows up as a missing Compressor.
    neighbour.strip.audioFx = {"Compressor"};
    LogicProject::Track track;
    track.number = 2;
    track.name = "Piste 1";
    track.kind = kind;
    track.strip = strip;
    project.tracks = {neighbour, track};
    project.selected = 2;
    return project;
}

QStringList effects(int count) {
    // The five names repeat, and the 1-based index keeps repeated ones distinct: index 24 gives
    // names[24 % 5], hence "Chorus 25". A shorter list is therefore a prefix of a longer one, so
    // effects(5) is exactly what is left at the top of effects(25).
    static const QStringList names{"Channel EQ", "Compressor", "ChromaVerb", "Tape Delay", "Chorus"};
    QStringList made;
    for (int index = 0; index < count; ++index)
        made << QStringLiteral("%1 %2").arg(names[index % names.size()]).arg(index + 1);
    return made;
}

// Test cases start a simulated project, run clean-ups through the driver's cleaner, then compare
// the project, the simulation's log and the driver's journal. The clock is virtual, so durations
// are exact and can be compared to the hundredth of a second.
class LogicStripCleanupTest : public ::testing::Test, protected LogicSelectionFixture {
protected:
    // Gives a copy of the track as it is now, so a value taken earlier does not follow later
    // changes. The number has to belong to a track of the project.
    LogicProject::Track track(int number) const { return *logic->project().track(number); }
    // The error of a clean-up that was to fail.
    InsertionError failure(StripCleanup cleanup) {
        // Only InsertionError is caught. Any other exception goes on to the test framework and
        // fails the test there.
        try {
            driver->cleaner().clear(cleanup);
        } catch (const InsertionError& error) {
            return error;
        }
        // ADD_FAILURE records the failure without leaving the function, so an error still has to
        // be returned. No caller below names this case as the one it expects.
        ADD_FAILURE() << "the clean-up succeeded";
        return InsertionError(InsertionError::Case::menuDidNotOpen);
    }
    // The journal without the notes of the walks and of the menu openings.
    QStringList steps() const {
        // Drops three kinds of notes that tell how a menu or window was reached, so the tables
        // below list only what the clean-up decided and did. A line is dropped when it contains
        // one of these texts anywhere.
        QStringList kept;
        for (const QString& line : lines()) {
            if (!line.contains("Actions AX du slot") && !line.contains("Menu ouvert via") &&
                !line.contains(QString::fromUtf8("Fenêtre au premier plan")))
                kept << line;
        }
        return kept;
    }
    // Read from the simulation's own log rather than the driver's journal, so it counts the menus
    // that really opened.
    qsizetype menuOpenings() const { return logic->log().filter("slot menu open ").size(); }
};

TEST_F(LogicStripCleanupTest, EachCleanupSaysWhatItRemovedInTheStripsOrder) {
    using Strip = LogicProject::Strip;
    // The durations add up from two parts: 0.45 s for a removal seen at the first poll, and 0.30 s
    // for the re-read that confirms a list of effects is empty. Three effects take 3 × 0.45 + 0.30
    // = 1.65 s. The full instrument track takes 0.45 for the instrument, 0.75 for one audio effect
    // and 1.20 for two MIDI effects, 2.40 s in all.
    const struct {
        const char* name;
        Kind kind;
        // The braces in the rows give the MIDI effects, the instrument and the audio effects in
        // that order, then a last field left at its default.
        Strip strip;
        StripCleanup cleanup;
        QString summary;
        QStringList steps;
        Strip after;
    } cases[] = {
        {"audio effects of a strip without any: one re-read after 300 ms",
         Kind::audio,
         {},
         StripCleanup::audioFX,
         "Vider tous les effets audio : Aucun effet audio chargé — 0.30 s.",
         {QString::fromUtf8("info: Tranche : « Piste 1 »."), QString::fromUtf8("info: Aucun effet audio chargé.")},
         {}},
        {"the instrument of an empty Instrument slot",
         Kind::softwareInstrument,
         {{}, {}, {"Compressor"}, {}},
         StripCleanup::instrument,
         QString::fromUtf8("Retirer l'instrument : Aucun instrument chargé — 0.00 s."),
         {QString::fromUtf8("info: Tranche : « Piste 1 »."), QString::fromUtf8("info: Slot Instrument déjà vide.")},
         {{}, {}, {"Compressor"}, {}}},
        {"everything on an audio track: no instrument, no MIDI FX",
         Kind::audio,
         {{}, {}, {"Channel EQ"}, {}},
         StripCleanup::all,
         QString::fromUtf8("Tout vider sur la piste : 1 effet audio retiré (Channel EQ) — 0.75 s."),
         {QString::fromUtf8("info: Tranche : « Piste 1 »."),
          QString::fromUtf8("info: Piste sans slot Instrument (audio, aux ou sortie) : aucun instrument à retirer."),
          QString::fromUtf8("info: 1 effet audio chargé : Channel EQ."),
          QString::fromUtf8("info: Retrait de l'effet « Channel EQ » (1/1, en partant du bas)…"),
          QString::fromUtf8("info: Élément cliqué : « Aucun module »")},
         {}},
        {"everything on an instrument track: the MIDI FX named first though removed last",
         Kind::softwareInstrument,
         {{"Arpeggiator", "Chord Trigger"}, "Alchemy", {"Compressor"}, {}},
         StripCleanup::all,
         QString::fromUtf8("Tout vider sur la piste : 2 MIDI FX retirés (Chord Trigger, Arpeggiator), instrument "
                           "« Alchemy » retiré, 1 effet audio retiré (Compressor) — 2.40 s."),
         {QString::fromUtf8("info: Tranche : « Piste 1 »."),
          QString::fromUtf8("info: Retrait de l'instrument « Alchemy »…"),
          QString::fromUtf8("info: Élément cliqué : « Aucun module »"),
          QString::fromUtf8("info: 1 effet audio chargé : Compressor."),
          QString::fromUtf8("info: Retrait de l'effet « Compressor » (1/1, en partant du bas)…"),
          QString::fromUtf8("info: Élément cliqué : « Aucun module »"),
          QString::fromUtf8("info: 2 MIDI FX chargés : Arpeggiator, Chord Trigger."),
          QString::fromUtf8("info: Retrait du MIDI FX « Chord Trigger » (1/2, en partant du bas)…"),
          QString::fromUtf8("info: Élément cliqué : « Aucun module »"),
          QString::fromUtf8("info: Retrait du MIDI FX « Arpeggiator » (2/2, en partant du bas)…"),
          QString::fromUtf8("info: Élément cliqué : « Aucun module »")},
         {}},
        {"a name holding a percent sign and a digit is written as it is",
         Kind::audio,
         {{}, {}, {"Drive %1"}, {}},
         StripCleanup::audioFX,
         "Vider tous les effets audio : 1 effet audio retiré (Drive %1) — 0.75 s.",
         {"info: Tranche : « Piste 1 ».", "info: 1 effet audio chargé : Drive %1.",
          "info: Retrait de l'effet « Drive %1 » (1/1, en partant du bas)…", "info: Élément cliqué : « Aucun module »"},
         {}},
        {"three effects from the lowest up",
         Kind::audio,
         {{}, {}, {"Channel EQ", "Compressor", "ChromaVerb"}, {}},
         StripCleanup::audioFX,
         QString::fromUtf8(
             "Vider tous les effets audio : 3 effets audio retirés (ChromaVerb, Compressor, Channel EQ) — 1.65 s."),
         {QString::fromUtf8("info: Tranche : « Piste 1 »."),
          QString::fromUtf8("info: 3 effets audio chargés : Channel EQ, Compressor, ChromaVerb."),
          QString::fromUtf8("info: Retrait de l'effet « ChromaVerb » (1/3, en partant du bas)…"),
          QString::fromUtf8("info: Élément cliqué : « Aucun module »"),
          QString::fromUtf8("info: Retrait de l'effet « Compressor » (2/3, en partant du bas)…"),
          QString::fromUtf8("info: Élément cliqué : « Aucun module »"),
          QString::fromUtf8("info: Retrait de l'effet « Channel EQ » (3/3, en partant du bas)…"),
          QString::fromUtf8("info: Élément cliqué : « Aucun module »")},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh simulation for each row, so neither the strip nor the journal carries over from
        // the row before.
        startWith(oneTrack(c.kind, c.strip));
        EXPECT_EQ(driver->cleaner().clear(c.cleanup).toStdString(), c.summary.toStdString());
        EXPECT_EQ(steps(), c.steps) << joined(steps());
        Strip after = c.after;
        // The input belongs to the strip but is no plug-in, so a clean-up must leave it alone.
        // Copying it from the starting strip spares the rows from repeating it.
        after.input = c.strip.input;
        EXPECT_EQ(track(2).strip, after);
        EXPECT_EQ(track(1).strip.audioFx, QStringList{"Compressor"});
        // Once clear has returned, the driver no longer holds a window for the insertion. The
        // stalled and refused clean-ups below check the same after an error.
        EXPECT_EQ(driver->windows().insertionWindow(), std::nullopt);
    }
}

TEST_F(LogicStripCleanupTest, TheCountGrowsWhenLogicShowsOneMoreEffect) {
    startWith(oneTrack(Kind::audio, {{}, {}, {"Channel EQ", "Compressor", "ChromaVerb"}, {}}));
    // The strip is empty twice in this run, after Channel EQ and again after Chorus. Without the
    // flag the second time would insert another Chorus, and the clean-up would have one more
    // effect to remove.
    bool added = false;
    logic->setOnChange([&](const LogicProject& project) {
        if (!added && project.track(2)->strip.audioFx.isEmpty()) {
            added = true;
            // The effect arrives 100 ms after the strip became empty, so a clean-up that trusted
            // its first list of three would leave it behind.
            logic->after(100ms, [&] { logic->insertPlugin("inspector/strip/audioFx/0", "Chorus"); });
        }
    });
    // The added effect is removed and named last, and costs 0.75 s more than the 1.65 s that the
    // three effects alone take.
    EXPECT_EQ(driver->cleaner().clear(StripCleanup::audioFX).toStdString(),
              "Vider tous les effets audio : 4 effets audio retirés (ChromaVerb, Compressor, Channel EQ, Chorus) — "
              "2.40 s.");
    // The total in brackets is the one known when the removal begins: three lines say "/3", and
    // the fourth says 4/4 because the list was read again and had grown.
    EXPECT_EQ(journal.filter(QString::fromUtf8("Retrait de l'effet")),
              (QStringList{QString::fromUtf8("info: Retrait de l'effet « ChromaVerb » (1/3, en partant du bas)…"),
                           QString::fromUtf8("info: Retrait de l'effet « Compressor » (2/3, en partant du bas)…"),
                           QString::fromUtf8("info: Retrait de l'effet « Channel EQ » (3/3, en partant du bas)…"),
                           QString::fromUtf8("info: Retrait de l'effet « Chorus » (4/4, en partant du bas)…")}));
}

TEST_F(LogicStripCleanupTest, TwentyEffectsAreRemovedThenTheRestIsNamedInAWarning) {
    // Five effects more than one clean-up removes, so the limit of twenty is reached with
    // something left to report.
    startWith(oneTrack(Kind::audio, {{}, {}, effects(25), {}}));
    const QString summary = driver->cleaner().clear(StripCleanup::audioFX);
    EXPECT_TRUE(summary.startsWith("Vider tous les effets audio : 20 effets audio retirés (Chorus 25, Tape Delay 24"))
        << summary.toStdString();
    // Removal goes from the bottom up, so numbers 25 down to 6 are gone and the five highest
    // effects stay in their old order.
    EXPECT_EQ(track(2).strip.audioFx, effects(5));
    // The count is of the effects loaded, 25, and not of the twenty that will be removed.
    EXPECT_EQ(journal.filter("Retrait de l'effet").first(),
              QString::fromUtf8("info: Retrait de l'effet « Chorus 25 » (1/25, en partant du bas)…"));
    EXPECT_EQ(journal.last(), QString::fromUtf8("warning: Effets restants après nettoyage : Channel EQ 1, Compressor "
                                                "2, ChromaVerb 3, Tape Delay 4, Chorus 5."));
    // The limit holds for the menus too: no twenty-first menu is opened just to find that the
    // limit is reached.
    EXPECT_EQ(menuOpenings(), 20);
}

TEST_F(LogicStripCleanupTest, ARemovalSeenWithinTwoSecondsCountsAndOneNeverSeenStalls) {
    // The strip is polled every 150 ms after the press. A removal shown at 1900 ms is seen by the
    // thirteenth poll, at 1950 ms. With the 0.30 s spent before, that makes the 2.25 s of the
    // summary.
    const LogicProject project = oneTrack(Kind::softwareInstrument, {{}, "Alchemy", {"Compressor"}, {}});
    startWith(project);
    logic->setRemovalDelay(1900ms);
    EXPECT_EQ(driver->cleaner().clear(StripCleanup::instrument).toStdString(),
              "Retirer l'instrument : Instrument « Alchemy » retiré — 2.25 s.");

    // The first delay lets the plug-in go, but only after the last poll. The empty optional means
    // that Logic never shows the removal. The clean-up cannot tell the two apart, so both must end
    // in the same error.
    for (const std::optional<Duration> delay : {std::optional<Duration>(2200ms), std::optional<Duration>()}) {
        startWith(project);
        logic->setRemovalDelay(delay);
        const auto begin = clock.now();
        const InsertionError error = failure(StripCleanup::instrument);
        EXPECT_EQ(error.message().toStdString(),
                  InsertionError::stripCleanupStalled("Alchemy").message().toStdString());
        // The wait ends at the first poll past two seconds, 14 × 150 = 2100 ms after the press,
        // and the 300 ms before it make 2400 ms. The 2200 ms delay is chosen to fall just behind
        // that last poll.
        EXPECT_EQ(clock.now() - begin, 2400ms);
        // The window is let go on the error path as well, so a failed clean-up does not leave it
        // to the next operation.
        EXPECT_EQ(driver->windows().insertionWindow(), std::nullopt);
    }
    // The effects stay where they were.
    EXPECT_EQ(track(2).strip.audioFx, QStringList{"Compressor"});
}

TEST_F(LogicStripCleanupTest, AStalledEffectStopsTheRemovalsAndTheOnesMadeStay) {
    startWith(oneTrack(Kind::audio, {{}, {}, {"Channel EQ", "Compressor"}, {}}));
    int removals = 0;
    // The first change is the removal of Compressor, the lower effect. From then on removals are
    // never shown, so the next one, of Channel EQ, is the one that stalls and is named in the
    // error.
    logic->setOnChange([&](const LogicProject&) {
        if (++removals == 1)
            logic->setRemovalDelay(std::nullopt);
    });
    EXPECT_EQ(failure(StripCleanup::audioFX), InsertionError::stripCleanupStalled("Channel EQ"));
    // Compressor is not put back: an error stops the clean-up without undoing what it has already
    // removed.
    EXPECT_EQ(track(2).strip.audioFx, QStringList{"Channel EQ"});
}

TEST_F(LogicStripCleanupTest, AnotherTrackSelectedDuringTheRemovalsStopsThemBeforeTouchingIt) {
    startWith(oneTrack(Kind::audio, {{}, {}, {"Channel EQ", "Compressor", "ChromaVerb"}, {}}));
    bool moved = false;
    logic->setOnChange([&](const LogicProject& project) {
        // Two effects left means that ChromaVerb has just gone, so the selection moves between the
        // first removal and the second.
        if (!moved && project.track(2)->strip.audioFx.size() == 2) {
            // Set before the keys are sent, because track 2 still holds two effects afterwards. A
            // further change reported in that state must not move the selection again.
            moved = true;
            // A click on the track above, as the user would make it in Logic.
            logic->receiveKey(126, 0, true);
            logic->receiveKey(126, 0, false);
        }
    });
    // The cleaner compares the strip it started on with the one now selected before going on.
    // "Voisine" has an effect too, so without that check the next removal would hit the wrong
    // track.
    const InsertionError error = failure(StripCleanup::audioFX);
    EXPECT_EQ(error.kind(), InsertionError::Case::noStripSelected);
    EXPECT_EQ(error.message(),
              QString::fromUtf8("Sélectionnez une tranche dans le Mixer ou une piste (la piste sélectionnée a changé "
                                "pendant le nettoyage (« Voisine » au lieu de « Piste 1 ») : rien d'autre n'est "
                                "retiré). Rien n'a été modifié."));
    EXPECT_EQ(logic->project().selected, 1);
    EXPECT_EQ(track(1).strip.audioFx, QStringList{"Compressor"});
    EXPECT_EQ(track(2).strip.audioFx, (QStringList{"Channel EQ", "Compressor"}));
    // Only ChromaVerb's menu was opened, so the change of track is noticed before a second menu
    // opens and not merely before an item is pressed.
    EXPECT_EQ(menuOpenings(), 1);
}

TEST_F(LogicStripCleanupTest, EachRemovalOpensOneMenuAndReadsTheStripOncePerPoll) {
    const LogicProject project = oneTrack(Kind::audio, {{}, {}, {"Channel EQ"}, {}});
    // Counts the accessibility requests made while the work runs, as a difference, so requests
    // made earlier do not matter.
    const auto requests = [this](const std::function<void()>& work) {
        const qint64 before = logic->application()->requestCount();
        work();
        return logic->application()->requestCount() - before;
    };
    startWith(project);
    // The first reading is made outside the count, so requests needed only once do not swell the
    // price of a reading. The loop below does the same after each fresh start.
    driver->cleaner().selectedStripEffects(InsertionSlot::audioFX, window(), frame());
    const qint64 reading =
        requests([&] { driver->cleaner().selectedStripEffects(InsertionSlot::audioFX, window(), frame()); });
    // With a reading that cost nothing, the final comparison would become 0 = 0 and prove nothing
    // about the polls.
    ASSERT_GT(reading, 0);
    // Seen at the first poll, then at the fourth (150, 300 and 450 ms find it still there).
    QList<qint64> removals;
    // The two runs differ only in the number of polls, one against four, so their difference
    // leaves just the price of the extra polls.
    for (const Duration delay : {Duration(0ms), Duration(460ms)}) {
        startWith(project);
        logic->setRemovalDelay(delay);
        driver->cleaner().selectedStripEffects(InsertionSlot::audioFX, window(), frame());
        removals << requests(
            [&] { EXPECT_EQ(driver->cleaner().removeAudioEffects(window(), frame()), QStringList{"Channel EQ"}); });
        EXPECT_EQ(menuOpenings(), 1);
    }
    // Three more polls cost exactly three more readings of the strip. A poll that read the strip
    // twice, or reopened the menu, would break this equality.
    EXPECT_EQ(removals[1] - removals[0], 3 * reading);
}

TEST_F(LogicStripCleanupTest, TheNoPluginItemIsFoundByItsWordsOrByItsPlaceAndPressedEvenWhenLogicAnswersLate) {
    const LogicProject project = oneTrack(Kind::audio, {{}, {}, {"Channel EQ"}, {}});
    startWith(project);
    // The item now bears a title that the driver's label table lacks, so it can only be recognised
    // by its place in the menu.
    logic->setNoPluginItem(SimulatedLogic::NoPluginItem::byPosition);
    // The press is carried out but answered late. The clean-up goes by what the strip shows
    // afterwards, so the effect counts as removed and the 0.75 s are the same as with a prompt
    // answer.
    logic->acknowledgeLate("slotMenu/1", "AXPress");
    EXPECT_EQ(driver->cleaner().clear(StripCleanup::audioFX).toStdString(),
              "Vider tous les effets audio : 1 effet audio retiré (Channel EQ) — 0.75 s.");
    // An unknown title is reported so that it can be added to the table. With no such line,
    // value(0) gives an empty string and the check fails instead of reading past the list.
    EXPECT_TRUE(journal.filter("reconnu par la structure")
                    .value(0)
                    .startsWith(QString::fromUtf8(
                        "info: « No Plug-in » reconnu par la structure, libellé « (aucun) » absent de LogicLabels")))
        << joined(journal);
    EXPECT_TRUE(journal.contains(QString::fromUtf8("info: Élément cliqué : « (aucun) »"))) << joined(journal);
}

TEST_F(LogicStripCleanupTest, AMenuWithoutTheItemIsClosedAndItsTitlesAreGiven) {
    startWith(oneTrack(Kind::audio, {{}, {}, {"Channel EQ"}, {}}));
    // Neither the words nor the place can find the item now, so the driver has to give up without
    // pressing something else.
    logic->setNoPluginItem(SimulatedLogic::NoPluginItem::absent);
    const InsertionError error = failure(StripCleanup::audioFX);
    EXPECT_EQ(error.kind(), InsertionError::Case::menuItemNotFound);
    EXPECT_EQ(error.message(), QString::fromUtf8("Élément de menu introuvable : Aucun module / No Plug-in."));
    // The titles read from the menu travel with the error, to show what was offered in place of
    // the item. The assertion guards the first() that follows.
    ASSERT_FALSE(error.menuItems().isEmpty());
    EXPECT_EQ(error.menuItems().first(), QString::fromUtf8("Amplis et pédales"));
    EXPECT_TRUE(logic->openMenus().isEmpty());
    // The driver closes the menu it opened, and does so once. Left open, it would stay in front of
    // the user after the error.
    EXPECT_EQ(logic->log().filter("slot menu close").size(), 1);
    EXPECT_EQ(track(2).strip.audioFx, QStringList{"Channel EQ"});

    // A refused press is no removal either.
    startWith(oneTrack(Kind::audio, {{}, {}, {"Channel EQ"}, {}}));
    // In this look the no-plug-in item is the menu's first entry. Its press is refused outright,
    // and the error carries the accessibility code of Failure, -25200.
    logic->refuseAction("slotMenu/0", "AXPress", platform::ax::Error::Failure);
    EXPECT_EQ(failure(StripCleanup::audioFX), InsertionError::pressFailed(-25200));
    // The menu is also closed after a refused press, since the refusal leaves it open.
    EXPECT_EQ(logic->log().filter("slot menu close").size(), 1);
}

TEST_F(LogicStripCleanupTest, ADrumMachineDesignerStackChosenInTheMixerWindowIsTakenUpInTheMainWindow) {
    LogicProject project = LogicProject::drumStack();
    // The effect gives the clean-up something to remove before it comes to the stack, which the
    // wording of the cancellation below depends on.
    project.track(2)->strip.audioFx = {"Compressor"};
    // Starts the project afresh, opens a Mixer window and makes it the main one, so the strip is
    // chosen there while the tracks are in another window.
    const auto chooseInMixerWindow = [&] {
        startWith(project);
        logic->showWindow(SimulatedLogic::ExtraWindow::mixer);
        logic->makeMain(logic->windowHandles().first());
    };

    // The same track in the main window: the effects go, then the user keeps the stack.
    chooseInMixerWindow();
    // Button 1 is the answer that keeps the stack, as the cancelledByUser error confirms. It is
    // set before the clean-up because the question is asked while clear runs.
    prompter.answerButton(1);
    const InsertionError cancelled = failure(StripCleanup::all);
    EXPECT_EQ(cancelled.kind(), InsertionError::Case::cancelledByUser);
    // The audio effects go before the question about the stack is put, so cancelling cannot mean
    // that nothing changed. The message therefore names the effect already removed.
    EXPECT_EQ(cancelled.message().toStdString(),
              "Remplacement annulé à votre demande : la pile « Drum Machine » est conservée. Effet audio retiré "
              "auparavant : Compressor.");
    const QStringList expected{
        QString::fromUtf8("info: Pile « Drum Machine » : suite dans la fenêtre principale « Rythmes - Pistes »."),
        QString::fromUtf8("info: Tranche : « Drum Machine »."),
        QString::fromUtf8("info: Piste « Drum Machine » : une pile Drum Machine Designer (position 2 sur 4, 2 "
                          "sous-pistes, 2 régions sur la piste principale).")};
    const QStringList shown = steps();
    ASSERT_GE(shown.size(), 3) << joined(shown);
    // The three lines must follow one another, wherever the first of them stands. Lines before or
    // after them are left unchecked.
    EXPECT_EQ(shown.mid(shown.indexOf(expected[0]), 3), expected) << joined(shown);
    EXPECT_EQ(prompter.alerts.size(), 1u);
    EXPECT_TRUE(track(2).strip.audioFx.isEmpty());
    EXPECT_EQ(track(2).strip.instrument, "Drum Machine Designer");

    // Another track shown in the main window: nothing is touched.
    chooseInMixerWindow();
    // The main window now shows another name than the stack chosen in the Mixer. The names are
    // what the driver compares, so it must refuse.
    logic->rename("inspector/strip", "Basse");
    const InsertionError refused = failure(StripCleanup::instrument);
    EXPECT_EQ(refused.message().toStdString(),
              "Sélectionnez une tranche dans le Mixer ou une piste (la fenêtre principale montre « Basse » et non la "
              "pile « Drum Machine » choisie dans le Mixer). Rien n'a été modifié.");
    // The whole list of tracks is compared, so the effect given to the stack above has to be there
    // still.
    EXPECT_EQ(logic->project().tracks, project.tracks);
    EXPECT_EQ(driver->windows().insertionWindow(), std::nullopt);
}

TEST_F(LogicStripCleanupTest, AStacksInstrumentIsLeftToTheStackStepAfterTheLineThatDescribesIt) {
    LogicProject plain = LogicProject::demo();
    // Track 3 of the demo is a plain stack, which has no instrument of its own to take away.
    plain.selected = 3;
    const struct {
        const char* name;
        LogicProject project;
        // Applied once the simulation runs, to spoil one detail of what the driver reads. The
        // second row blanks a track header, after which the regions can no longer be counted.
        std::function<void(SimulatedLogic&)> fault;
        StripCleanup cleanup;
        QString line;
        QString summary;
        std::size_t alerts;
    } cases[] = {
        {"a plain stack: nothing to remove", plain, [](SimulatedLogic&) {}, StripCleanup::instrument,
         "info: Piste « Batterie » : une pile de pistes (Track Stack) (position 3 sur 7, 0 région sur la piste "
         "principale).",
         "Retirer l'instrument : Pile de pistes « Batterie » : pas d'instrument à retirer — 0.00 s.", 0},
        {"regions that could not be counted are said so", LogicProject::drumStack(),
         [](SimulatedLogic& logic) { logic.rename("track/2/header", ""); }, StripCleanup::instrument,
         "info: Piste « Drum Machine » : une pile Drum Machine Designer (position 2 sur 4, régions non comptées sur la "
         "piste principale).",
         "Remplacement annulé à votre demande : la pile « Drum Machine » est conservée.", 1},
        {"the audio effects alone: the stack is not asked about", LogicProject::drumStack(), [](SimulatedLogic&) {},
         StripCleanup::audioFX,
         "info: Piste « Drum Machine » : une pile Drum Machine Designer (position 2 sur 4, 2 sous-pistes, 2 régions "
         "sur la piste principale).",
         "Vider tous les effets audio : Aucun effet audio chargé — 0.30 s.", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startWith(c.project);
        c.fault(*logic);
        // The answer is prepared for all three rows, including those that must not ask anything.
        // The number of alerts tells whether it was used.
        prompter.answerButton(1);
        // Alerts are counted as a difference, so the result does not depend on how many were shown
        // in the rows before.
        const std::size_t asked = prompter.alerts.size();
        QString summary;
        try {
            summary = driver->cleaner().clear(c.cleanup);
        } catch (const InsertionError& error) {
            // A cancelled clean-up throws where the others return, so its message takes the
            // summary's place and one column of the table serves both.
            summary = error.message();
        }
        EXPECT_EQ(summary.toStdString(), c.summary.toStdString());
        EXPECT_EQ(journal.filter(QString::fromUtf8("info: Piste « ")).value(0).toStdString(), c.line.toStdString());
        EXPECT_EQ(prompter.alerts.size() - asked, c.alerts);
        // Nothing changes in any row: the plain stack has no instrument, the second row is
        // cancelled, and the third finds no audio effect loaded.
        EXPECT_EQ(logic->project().tracks, c.project.tracks);
    }
}

} // namespace
