// A new software-instrument track created against the simulated Logic in process, on a virtual
// clock: the record it returns, the capture's start and foreign track, the journal lines word for
// word, and each way Logic shows the track (under a taken name, with the selection gone back,
// renamed, late, only in the Mixer, not at all).

#include "LogicOrvane/capture/CaptureTestTrack.h"
#include "LogicOrvane/capture/LogicCaptureGuard.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/InstrumentTrackCreation.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/TrackCreationFailure.h"
#include "tests/LogicOrvane/driver/LogicSelectionFixture.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace orvane;
using namespace orvane::logic;
using namespace std::chrono_literals;
using orvane::logic::testing::LogicSelectionFixture;
using orvane::sim::logic::LogicProject;
using orvane::sim::logic::SimulatedLogic;
using Look = orvane::sim::logic::SimulatedLogic::NewTrackLook;

namespace {

// The demo's tracks in list order, as a creation must record them before it adds its own. The
// Mixer shows six strips for these seven tracks, since Batterie has none there.
const QStringList demoNames{"Basse", "Voix", "Batterie", "Kick", "Caisse claire", "Réverbe", "Stereo Out"};
// The first journal line when the track is created for an insertion, that is with create(true). A
// capture words it differently, so the capture tests spell out their own.
const QString startLine = "info: Piste sélectionnée au départ : « Basse » (elle ne sera pas modifiée) ; 7 en-têtes de "
                          "piste visibles, piste de départ en position 1.";
const QString pressLine = "info: Menu Piste › « Nouvelle piste d’instrument logiciel ».";

// Each test starts the simulated Logic through start(), runs a creation, then compares the record
// or failure, the journal and the simulated project. The guard given to the driver is built on
// testTrack, which lets a test read what a capture recorded.
class LogicTrackCreationTest : public ::testing::Test, protected LogicSelectionFixture {
protected:
    // The simulated Logic on the project, and a driver whose capture record is the test's own.
    void start(const LogicProject& project, const Look& look = {}) {
        // startWith comes first because it provides the simulated Logic that receives the look.
        // The driver is then replaced by one that carries the test's guard. Neither step clears
        // testTrack, which therefore lives through several calls to start() in one test.
        startWith(project);
        logic->setNewTrackLook(look);
        driver.emplace(
            pid, [this](LogLevel level, const QString& text) { journal << level.rawValue() + ": " + text; },
            LogicServices{defaults, queue, clock, workspace, paths, prompter, synth, OncePerProcess::shared(), &guard});
    }
    // The failure of a creation that was to fail.
    TrackCreationFailure failure(bool forInsertion = true) {
        // Only TrackCreationFailure is caught. An InsertionError passes through, so a test that
        // expects one has to call create itself.
        try {
            InstrumentTrackCreation(*driver).create(forInsertion);
        } catch (const TrackCreationFailure& failed) {
            return failed;
        }
        // A creation that succeeds is marked as a test failure here, and the empty reason returned
        // below only lets the caller's comparison finish.
        ADD_FAILURE() << "the creation succeeded";
        return TrackCreationFailure::notCreated({});
    }
    // The track found is dereferenced unchecked, so a track must be selected: not for use on a
    // project whose selected number is 0.
    QString selectedName() const { return logic->project().track(logic->project().selected)->name; }
    bool exists(const QString& name) const {
        const auto& tracks = logic->project().tracks;
        return std::any_of(tracks.cbegin(), tracks.cend(), [&](const auto& track) { return track.name == name; });
    }

    // Declared before the guard because members are initialised in order of declaration and the
    // guard is constructed from both.
    CaptureTestTrack testTrack;
    LegacyMenuDumpOnce legacyDump;
    LogicCaptureGuard guard{testTrack, legacyDump};
};

TEST_F(LogicTrackCreationTest, ANewTrackIsCreatedBelowTheStartTrackAndStaysSelected) {
    start(LogicProject::demo());
    const auto begin = clock.now();
    const CaptureTracks created = InstrumentTrackCreation(*driver).create(true);
    // Indexes in the record count from 0 while the journal counts from 1: index 1 of 8 headers
    // here is "position 2 sur 8" below. The closing 0 and 7 are the start track's index and the
    // header count before the creation.
    EXPECT_EQ(created, (CaptureTracks{"Inst 8", "Basse", demoNames, 1, 8, 0, 7}));
    EXPECT_EQ(lines(), (QStringList{startLine, pressLine,
                                    "success: Nouvelle piste d'instrument logiciel « Inst 8 » créée et sélectionnée "
                                    "(position 2 sur 8)."}));
    EXPECT_EQ(selectedName(), "Inst 8");
    // Confirmed at the first poll, then watched for 1.5 s.
    EXPECT_LT(clock.now() - begin, 3s);
    // An insertion records no capture start.
    EXPECT_EQ(testTrack.start(), std::nullopt);
}

TEST_F(LogicTrackCreationTest, ACaptureRecordsItsStartAndTheTrackLogicShowedInstead) {
    start(LogicProject::demo());
    const CaptureTracks created = InstrumentTrackCreation(*driver).create(false);
    EXPECT_EQ(created.test, "Inst 8");
    EXPECT_EQ(testTrack.start(), (CaptureTestTrack::Start{"Basse", 0, 7, demoNames}));
    EXPECT_EQ(lines().first(), "info: Piste sélectionnée avant la capture : « Basse » (elle ne sera pas modifiée) ; 7 "
                               "en-têtes de piste visibles, piste de départ en position 1.");
    EXPECT_EQ(lines().last(), "success: Piste de test « Inst 8 » créée et sélectionnée (position 2 sur 8).");

    // Logic selects Voix instead: no return to the start track, so no reselection.
    start(LogicProject::demo());
    // Once track 8, the new one, is selected, Logic moves to track 2 (Voix) after 400 ms, one
    // time. Only a move back to the start track, Basse, is corrected by selecting again, so the
    // creation must fail here.
    logic->returnSelection(8, 2, 400ms, 1);
    journal.clear();
    EXPECT_EQ(failure(false), TrackCreationFailure::notSelected("Inst 8"));
    EXPECT_EQ(lines().last(),
              "error: Après la création, l'inspecteur montre « Voix » (sélection : « Voix » (position 3 "
              "sur 8)) au lieu de la piste de test « Inst 8 » (position 2) ; piste de départ « Basse » "
              "(position 1) : ce n'est pas un retour de Logic sur la piste de départ, pas de "
              "resélection automatique.");
    // The name of the track shown instead is kept in the capture record, and the created track
    // stays in the project.
    EXPECT_EQ(testTrack.foreign(), "Voix");
    EXPECT_TRUE(exists("Inst 8"));
}

TEST_F(LogicTrackCreationTest, TheStartPositionFallsBackToTheSelectedHeaderAndIsLeftOutWithoutOne) {
    for (const bool selected : {true, false}) {
        SCOPED_TRACE(selected);
        // The strip still says Basse while the header says Bass, so looking for the start track's
        // header by name finds nothing. The selected header then gives index 0, and without a
        // selected header the index stays empty and the position is left out of the line.
        start(LogicProject::demo());
        // The start track's header shows another name than its strip.
        logic->rename("track/1/name", "Bass");
        if (!selected)
            logic->node("track/1/header")->set("AXSelected", platform::ax::Value::boolean(false));
        InstrumentTrackCreation(*driver).create(false);
        EXPECT_EQ(lines().first(),
                  QStringLiteral("info: Piste sélectionnée avant la capture : « Basse » (elle ne sera pas modifiée) ; "
                                 "7 en-têtes de piste visibles%1.")
                      .arg(selected ? ", piste de départ en position 1" : ""));
        EXPECT_EQ(testTrack.start()->index, selected ? std::optional<qsizetype>(0) : std::nullopt);
    }
}

TEST_F(LogicTrackCreationTest, TwoReturnsToTheStartTrackAreUndoneAndAThirdEndsThePasses) {
    for (const int returns : {2, 3}) {
        SCOPED_TRACE(returns);
        // The look's second value is the track's name, the third how often the selection goes back
        // to the start track, the fifth when Logic renames the track and the last when the track
        // list shows it. An empty last value means that the list never does.
        start(LogicProject::demo(), {200ms, {}, returns, 400ms, {}, 0ms});
        // Only the keys sent by the creation itself are compared, so those already logged are
        // counted first.
        const qsizetype keysBefore = keys().size();
        const QStringList reselections{
            "warning: Logic est revenu sur la piste de départ « Basse » juste après la création (essai 1/2) : nouvelle "
            "sélection de la nouvelle piste « Inst 8 »…",
            "warning: Logic est revenu sur la piste de départ « Basse » juste après la création (essai 2/2) : nouvelle "
            "sélection de la nouvelle piste « Inst 8 »…"};
        if (returns == 2) {
            EXPECT_EQ(InstrumentTrackCreation(*driver).create(true).test, "Inst 8");
            EXPECT_EQ(lines().last(), "success: Nouvelle piste d'instrument logiciel « Inst 8 » créée et sélectionnée "
                                      "(position 2 sur 8).");
        } else {
            EXPECT_EQ(failure(), TrackCreationFailure::notSelected("Inst 8"));
            EXPECT_EQ(lines().last(), "error: La nouvelle piste « Inst 8 » n'est pas restée sélectionnée (sélection : "
                                      "« Basse » (position 1 sur 8)).");
        }
        // The same two lines are expected for both counts: a third return is reported as a failure
        // and starts no third attempt.
        EXPECT_EQ(lines().filter("Logic est revenu"), reselections);
        // Each reselection is one Down arrow from the start track.
        EXPECT_EQ(keys().mid(keysBefore), (QStringList{"down 125 0", "up 125 0", "down 125 0", "up 125 0"}));
    }
}

TEST_F(LogicTrackCreationTest, ARenameByLogicIsFollowedAndATakenNameIsRefused) {
    // The rename comes at 800 ms, inside the 1.5 s during which the new track is watched after it
    // is confirmed. The record must carry the later name, or a later search by name would miss the
    // track.
    start(LogicProject::demo(), {200ms, {}, 0, 400ms, 800ms, 0ms});
    const CaptureTracks created = InstrumentTrackCreation(*driver).create(true);
    EXPECT_EQ(created.test, "Instrument 8");
    EXPECT_EQ(lines().mid(2),
              (QStringList{"info: Nouvelle piste « Inst 8 » renommée « Instrument 8 » par Logic (nom par défaut "
                           "équivalent) : référence « Instrument 8 ».",
                           "success: Nouvelle piste d'instrument logiciel « Instrument 8 » créée et sélectionnée "
                           "(position 2 sur 8)."}));

    // The new track appears under a name that Voix already has. The name can no longer single it
    // out, so the creation is refused and the journal shows neither a reselection nor a deletion.
    start(LogicProject::demo(), {200ms, QString("Voix"), 0, 400ms, {}, 0ms});
    journal.clear();
    EXPECT_EQ(failure(), TrackCreationFailure::notCreated(
                             "la nouvelle piste « Voix » porte le même nom qu'une autre piste existante ; elle est "
                             "restée dans le projet (deux pistes portent ce nom : vérifiez laquelle a été créée par "
                             "l'app avant d'en supprimer une)"));
    EXPECT_EQ(lines(), (QStringList{startLine, pressLine}));
}

TEST_F(LogicTrackCreationTest, NoTrackInTheListAfterFourSecondsTheMixerTellsWhatToDo) {
    const QString none = "aucune nouvelle piste n'est apparue dans la liste des pistes";
    const struct {
        const char* name;
        // The delays are set against the 4 s wait for the list. A track listed at 4200 ms misses
        // the wait but has a header in time to be deleted, and one due after 1 h is never created
        // within the test.
        Look look;
        // Without an open Mixer there are no strips to compare, so the driver can neither confirm
        // nor rule out a creation and the message asks the user to look.
        bool mixer;
        QString reason;
        // The first entry is the line expected right after the start and press lines, and the
        // others are the end of the journal.
        QStringList tail;
        // Whether the project ends with eight tracks, the demo's seven and the new one. False
        // means either that the new track was deleted or that it was never created.
        bool kept;
    } cases[] = {
        {"listed too late: one new strip, deleted",
         {200ms, {}, 0, 400ms, {}, 4200ms},
         true,
         none + " ; la piste « Inst 8 » créée malgré tout par Logic a été supprimée, aucune autre piste n'a été "
                "modifiée",
         {"warning: La nouvelle piste « Inst 8 » a été créée par Logic (nouvelle tranche dans le Mixer) sans "
          "apparaître "
          "dans la liste des pistes : suppression…",
          "info: Menu Piste › « Supprimer la piste ».", "success: Piste de test « Inst 8 » supprimée.",
          "info: Piste « Inst 8 », créée malgré l'échec, supprimée."},
         false},
        {"only in the Mixer: its header cannot be found to delete it",
         {200ms, {}, 0, 400ms, {}, {}},
         true,
         none + " ; la piste « Inst 8 » créée malgré tout par Logic est restée dans le projet : supprimez-la à la main",
         {"warning: La nouvelle piste « Inst 8 » a été créée par Logic (nouvelle tranche dans le Mixer) sans "
          "apparaître "
          "dans la liste des pistes : suppression…",
          "warning: Piste de test « Inst 8 » non supprimée (en-tête introuvable) : supprimez la piste « Inst 8 » à la "
          "main (Piste › Supprimer la piste)."},
         true},
        {"a second strip of a taken name: nothing deleted",
         {200ms, QString("Basse"), 0, 400ms, {}, {}},
         true,
         none + ", mais le Mixer montre de nouvelles tranches (« Basse ») : vérifiez dans Logic et supprimez à la main "
                "celle créée par l'app",
         {"error: Nouvelles tranches dans le Mixer malgré l'échec : « Basse » ; pas de suppression automatique (piste "
          "créée par l'app incertaine)."},
         true},
        {"no Mixer open",
         {200ms, {}, 0, 400ms, {}, {}},
         false,
         none + " ; aucune piste n'a été modifiée (vérifiez dans Logic qu'aucune piste « Inst » n'a été ajoutée)",
         {"info: Aucun Mixer ouvert : création non vérifiable dans un Mixer."},
         true},
        {"nothing created",
         {1h, {}, 0, 400ms, {}, 0ms},
         true,
         none + " ni dans le Mixer ; aucune piste n'a été modifiée",
         {"info: Mixer vérifié : aucune nouvelle tranche (6 tranches)."},
         false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        LogicProject project = LogicProject::demo();
        project.mixerShown = each.mixer;
        start(project, each.look);
        // Cleared before the creation so that its start and press lines are entries 0 and 1, which
        // the slices below rely on.
        journal.clear();
        const auto begin = clock.now();
        EXPECT_EQ(failure(), TrackCreationFailure::notCreated(each.reason));
        // The failure may not come before the full 4 s of virtual time, or a track that is merely
        // slow would be taken for a missing one.
        EXPECT_GE(clock.now() - begin, 4s);
        const QStringList seen = lines();
        EXPECT_EQ(seen.mid(2, 1), each.tail.mid(0, 1));
        // With a tail of four entries the last three lines are compared, and whatever lies between
        // them and the third line is left open. With a tail of one entry both sides are empty.
        EXPECT_EQ(seen.mid(seen.size() - each.tail.size() + 1), each.tail.mid(1));
        EXPECT_EQ(logic->project().tracks.size() == 8, each.kept);
    }
}

TEST_F(LogicTrackCreationTest, ARefusedPressOrNoSelectedStripCreatesNothing) {
    start(LogicProject::demo());
    // The menu item is found but its press returns an error, and the item's name and the error
    // code must both reach the failure's reason.
    logic->refuseAction("menu/track/newSoftwareInstrumentTrack", "AXPress", platform::ax::Error::Failure);
    EXPECT_EQ(failure(), TrackCreationFailure::notCreated(
                             "AXPress refusé sur « Nouvelle piste d’instrument logiciel » (erreur -25200)"));

    LogicProject project = LogicProject::demo();
    // Number 0 leaves no track selected, so there is no strip to start from. The creation then
    // ends with an InsertionError, which failure() would not catch.
    project.selected = 0;
    start(project);
    EXPECT_THROW(
        {
            try {
                // The inner try compares the error's value, then throws it again so that
                // EXPECT_THROW can still check its type.
                InstrumentTrackCreation(*driver).create(true);
            } catch (const InsertionError& error) {
                EXPECT_EQ(error, InsertionError::slotsNotFound(InsertionSlot::instrument));
                throw;
            }
        },
        InsertionError);
    // The missing strip must be noticed before the menu is used, so the project gains no track.
    EXPECT_FALSE(logic->log().contains("command track/newSoftwareInstrumentTrack"));
}

} // namespace
