// The capture's test track deleted against the simulated Logic in process, on a virtual clock:
// selected with the arrows and pressed only once it is certainly the selected track, counted as
// deleted only when the track list shows it gone, and the Mixer strips the creation compares.

#include "LogicOrvane/driver/LogicProDriver.h"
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

namespace {

// The driver's word is checked against two outside witnesses: the track list of the simulated
// project and the log of commands that the simulated Logic ran. A deletion that is only reported
// therefore fails the test, and so does one that happened without being reported.
class LogicTestTrackDeletionTest : public ::testing::Test, protected LogicSelectionFixture {
protected:
    QStringList names() const {
        QStringList all;
        for (const LogicProject::Track& track : logic->project().tracks)
            all << track.name;
        return all;
    }
    // True once the delete command has run, even if the track stayed: behind an unanswered
    // question the command is logged while Voix is still in the project.
    bool pressed() const { return logic->log().contains("command track/deleteTrack"); }
};

TEST_F(LogicTestTrackDeletionTest, TheTrackIsSelectedWithTheArrowsDeletedAndSeenGone) {
    startWith(LogicProject::demo());
    EXPECT_TRUE(driver->deleteTestTrack("Voix"));
    EXPECT_FALSE(names().contains("Voix"));
    // Basse is selected at the start and Voix comes next in the list, so one Down arrow (key code
    // 125), pressed and released, must be enough.
    EXPECT_EQ(keys(), (QStringList{"down 125 0", "up 125 0"}));
    EXPECT_EQ(lines().mid(1), (QStringList{"info: Piste « Voix » sélectionnée (1 flèche).",
                                           "info: Menu Piste › « Supprimer la piste ».",
                                           "success: Piste de test « Voix » supprimée."}));
}

TEST_F(LogicTestTrackDeletionTest, NothingIsDeletedOrCountedWithoutCertainty) {
    const QString byHand = " : supprimez la piste « Voix » à la main (Piste › Supprimer la piste).";
    const QString unconfirmed = "warning: Suppression de la piste de test « Voix » non confirmée (Logic demande "
                                "peut-être une confirmation) : vérifiez dans Logic.";
    const struct {
        const char* name;
        std::function<LogicProject()> project;
        std::function<void(SimulatedLogic&)> fault;
        QString last;
        // Kept apart from gone because neither implies the other. The four cases cover the four
        // combinations, and deleteTestTrack must return false in each of them.
        bool pressed;
        bool gone;
    } cases[] = {
        {"no header of that name",
         [] {
             // The second demo track is Voix. It loses its name before the driver looks, so gone
             // is true here although nothing was deleted.
             LogicProject project = LogicProject::demo();
             project.tracks[1].name = "Chœurs";
             return project;
         },
         [](SimulatedLogic&) {}, "warning: Piste de test « Voix » non supprimée (en-tête introuvable)" + byHand, false,
         true},
        {"two tracks with the name",
         [] {
             // Caisse claire, the fifth track, becomes a second Voix. The name no longer tells
             // which track is meant, so the driver must give up before pressing.
             LogicProject project = LogicProject::demo();
             project.tracks[4].name = "Voix";
             return project;
         },
         [](SimulatedLogic&) {}, "warning: Piste de test « Voix » non supprimée (nom porté par 2 pistes)" + byHand,
         false, false},
        {"behind Logic's question, left unanswered", [] { return LogicProject::demo(); },
         [](SimulatedLogic& logic) { logic.markToConfirm(2); }, unconfirmed, true, false},
        {"a track list that reads empty once Logic has quit", [] { return LogicProject::demo(); },
         [](SimulatedLogic& logic) {
             // Logic quits as soon as the deletion is recorded. The track has really gone, but a
             // list that reads empty lacks every name, so it must not count as proof that Voix was
             // deleted.
             logic.setOnChange([&logic](const LogicProject& project) {
                 if (project.commands.contains("track/deleteTrack"))
                     logic.quit();
             });
         },
         unconfirmed, true, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        startWith(each.project());
        // The fault acts on the simulated Logic, so it can only be set after startWith has put the
        // project in place.
        each.fault(*logic);
        journal.clear();
        const auto begin = clock.now();
        EXPECT_FALSE(driver->deleteTestTrack("Voix"));
        EXPECT_EQ(lines().last(), each.last);
        EXPECT_EQ(pressed(), each.pressed);
        EXPECT_EQ(!names().contains("Voix"), each.gone);
        // Once the command is pressed, the driver must give the track at least 3 s of virtual time
        // to disappear before it reports the deletion as unconfirmed.
        if (each.pressed) {
            EXPECT_GE(clock.now() - begin, 3s);
        }
    }
}

TEST_F(LogicTestTrackDeletionTest, TheSelectionJumpingBackAfterTheArrowsSucceededPressesNothing) {
    startWith(LogicProject::demo());
    // Once track 2 (Voix) is selected, Logic goes back to track 1 (Basse) 300 ms later, one time.
    // The arrows have succeeded by then, so only a further check just before the press can notice
    // the change.
    logic->returnSelection(2, 1, 300ms, 1);
    EXPECT_FALSE(driver->deleteTestTrack("Voix"));
    const QStringList seen = lines();
    // An assertion rather than an expectation, because the next line indexes the second entry from
    // the end.
    ASSERT_GE(seen.size(), 2);
    EXPECT_EQ(seen[seen.size() - 2], "info: Piste « Voix » sélectionnée (1 flèche).");
    EXPECT_EQ(seen.last(), "warning: Piste de test « Voix » non supprimée (elle n'a pas pu être sélectionnée) : "
                           "supprimez la piste « Voix » à la main (Piste › Supprimer la piste).");
    EXPECT_FALSE(pressed());
    EXPECT_EQ(logic->project().tracks, LogicProject::demo().tracks);
}

TEST_F(LogicTestTrackDeletionTest, TheMixerStripNamesAreThoseOfTheLargestMixer) {
    LogicProject project = LogicProject::demo();
    startWith(project);
    EXPECT_TRUE(driver->mixerStripNames().isEmpty());

    project.mixerShown = true;
    startWith(project);
    // Hiding Voix leaves the main window's Mixer with five strips. The extra Mixer window opened
    // below shows six, and its list must then be the one returned.
    logic->hideFromMixer(2);
    EXPECT_EQ(driver->mixerStripNames(), (QStringList{"Basse", "Kick", "Caisse claire", "Réverbe", "Stereo Out"}));
    logic->showWindow(SimulatedLogic::ExtraWindow::mixer);
    EXPECT_EQ(driver->mixerStripNames(),
              (QStringList{"Basse", "Voix", "Kick", "Caisse claire", "Réverbe", "Stereo Out"}));
}

TEST_F(LogicTestTrackDeletionTest, TwoNewMixerStripsAreListedSortedAndNothingIsDeleted) {
    LogicProject project = LogicProject::demo();
    project.mixerShown = true;
    startWith(project);
    // Voix and Kick are left out, so both look new. The Mixer shows Voix before Kick, while the
    // messages name Kick first because they are sorted. With two candidates the driver cannot tell
    // which one the app created, so it deletes neither.
    const QStringList before{"Basse", "Caisse claire", "Réverbe", "Stereo Out"};
    EXPECT_EQ(driver->verifyMixerAfterFailedCreation(before, "piste de test"),
              ", mais le Mixer montre de nouvelles tranches (« Kick », « Voix ») : vérifiez dans Logic et supprimez à "
              "la main celle créée par l'app");
    EXPECT_EQ(lines(), QStringList{"error: Nouvelles tranches dans le Mixer malgré l'échec : « Kick », « Voix » ; pas "
                                   "de suppression automatique (piste créée par l'app incertaine)."});
    EXPECT_FALSE(pressed());
}

} // namespace
