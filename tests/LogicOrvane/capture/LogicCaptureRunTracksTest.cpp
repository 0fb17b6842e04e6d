// The capture run's track bookkeeping against the simulated Logic in process, on a virtual clock:
// the test track followed through Logic's renames only when it is certain, the start track
// reselected by name or by its unchanged place, and the start window and strip brought back.

#include "LogicOrvane/capture/LogicCaptureTracks.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "tests/LogicOrvane/driver/LogicSelectionFixture.h"

#include "platform/ax/Node.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <chrono>
#include <functional>

using namespace orvane;
using namespace orvane::logic;
using namespace std::chrono_literals;
using orvane::logic::testing::LogicSelectionFixture;
using orvane::sim::logic::LogicProject;
using orvane::sim::logic::SimulatedLogic;

namespace {

// Exercises LogicCaptureTracks against a simulated Logic and reads back three things: the returned
// value, the journal's exact French wording and the simulated selection. The tests follow a
// capture in order: record the start window and strip, follow the test track through a rename,
// reselect the start track, return to the start window. Many are tables that restart the
// simulation for each case and change one condition at a time. The layout kept by
// CaptureTestTrack::shared() outlives a single call, so the fixture resets it around each test.
const QString mainTitle = "Démo - Pistes";

class LogicCaptureRunTracksTest : public ::testing::Test, protected LogicSelectionFixture {
protected:
    // The shared test track outlives the fixture, so a layout left by one test would show up in
    // the next. One test expects no layout at all after a follow, which holds only from a clean
    // state.
    void SetUp() override { CaptureTestTrack::shared().reset(); }
    void TearDown() override { CaptureTestTrack::shared().reset(); }

    // These are the names known before the capture. A candidate for the renamed test track, or for
    // the renamed start track, is refused when its name is already in this list, because it may be
    // an older track that slid into the place.
    static QStringList demoNames() {
        QStringList names;
        for (const LogicProject::Track& track : LogicProject::demo().tracks)
            names << track.name;
        return names;
    }
    // The demo with a software-instrument test track 8 named `name` below Voix (position 3 of 8),
    // selected.
    static LogicProject withTestTrack(const QString& name) {
        LogicProject project = LogicProject::demo();
        LogicProject::Track track;
        track.number = 8;
        track.name = name;
        track.kind = LogicProject::Kind::softwareInstrument;
        // Index 2 is the third place, while the track's number stays 8: places and numbers differ
        // here. The code under test takes places counted from 0, its messages count them from 1,
        // and project.selected holds a number.
        project.tracks.insert(2, track);
        project.selected = 8;
        return project;
    }
    // Each call builds a new object on the same driver, so what carries over between two calls
    // lies in the simulated Logic, the journal and the shared test track.
    LogicCaptureTracks tracks() { return LogicCaptureTracks(*driver); }
    // The defaults describe a creation that matches withTestTrack: third place, 8 headers. A case
    // passes other values to make the recorded creation disagree with the list Logic shows.
    std::optional<TestTrackIdentity> follow(qsizetype index = 2, qsizetype headerCount = 8) {
        return tracks().followTestTrackRename("Inst 8", index, demoNames(), headerCount);
    }
    QStringList warnings() const { return lines().filter(QRegularExpression("^(warning|error): ")); }
};

TEST_F(LogicCaptureRunTracksTest, TheTestTrackIsFollowedUnderAnEquivalentDefaultNameOnceSettled) {
    startWith(withTestTrack("Instrument 8"));
    // The recorded test index 5 is wrong on purpose, since the track really stands at index 2;
    // otherwise the update checked at the end could not be seen.
    CaptureTestTrack::shared().setLayout(CaptureTestTrack::Layout{"Voix", 1, 5, 8});
    // Uses up one reselection, which appears as the final 1 in the layout expected below.
    // Rebuilding the layout from scratch would lose it.
    CaptureTestTrack::shared().takeReselection();
    const auto begin = clock.now();
    EXPECT_EQ(follow(), (TestTrackIdentity{"Instrument 8", 2}));
    // The time passes on the virtual clock, so the wait costs the test nothing. It proves that the
    // new name had to hold for a while before being accepted.
    EXPECT_GE(clock.now() - begin, 500ms);
    EXPECT_EQ(lines().value(lines().size() - 1),
              "info: Piste de test « Inst 8 » renommée « Instrument 8 » par Logic (nom par défaut "
              "équivalent, position 3) : suivie sous ce nom.");
    // Only the test index moves: the reselection already taken stays taken.
    EXPECT_EQ(CaptureTestTrack::shared().layout(), (CaptureTestTrack::Layout{"Voix", 1, 2, 8, 1}));
}

TEST_F(LogicCaptureRunTracksTest, TheTestTrackUnderItsOwnNameIsFollowedSilentlyWhereverItIs) {
    startWith(withTestTrack("Inst 8"));
    journal.clear();
    // Both the place (5) and the header count (9) are wrong here. The track's own name is enough,
    // and the index returned is the one found in the list, 2.
    EXPECT_EQ(tracks().followTestTrackRename("Inst 8", 5, demoNames(), 9), (TestTrackIdentity{"Inst 8", 2}));
    EXPECT_TRUE(warnings().isEmpty()) << joined(journal);
    // No layout was set beforehand, and following the track must not create one.
    EXPECT_FALSE(CaptureTestTrack::shared().layout());
}

TEST_F(LogicCaptureRunTracksTest, ANewUniqueNameAtTheCreationPlaceIsFollowedWhenSelectedAndShown) {
    // Logic names the track after the instrument it receives.
    startWith(withTestTrack("Inst 8"));
    // With this set, inserting Alchemy also renames the track, so the new name is not a default
    // name and needs the stricter proof: same place, selected, new and unique.
    logic->setRenamedToInstrument(true);
    ASSERT_TRUE(logic->insertPlugin("inspector/strip/instrument", "Alchemy"));
    journal.clear();
    EXPECT_EQ(follow(), (TestTrackIdentity{"Alchemy", 2}));
    EXPECT_EQ(lines().value(lines().size() - 1),
              "info: Piste de test « Inst 8 » renommée « Alchemy » par Logic (même position 3, "
              "sélectionnée, nom nouveau et unique) : suivie sous ce nom.");
}

// Each case breaks one of the conditions for following a renamed track, and the journal must give
// that condition as the reason. Doubt has to end in no track at all, because the followed track is
// later used and deleted, and a wrong guess would delete one of the user's.
TEST_F(LogicCaptureRunTracksTest, ATestTrackThatCannotBeToldForCertainIsNotFollowed) {
    const struct {
        const char* name;
        std::function<LogicProject()> project;
        // Counted from 0, while the reasons count from 1: index 3 is reported as position 4, and
        // index 8, past the 8 tracks, as position 9.
        qsizetype index;
        // Headers counted at creation. With 7 expected and 8 shown, a track has been added since,
        // so the place alone no longer identifies the test track.
        qsizetype headerCount;
        QString reason;
        std::function<void(SimulatedLogic&)> fault;
    } cases[] = {
        {"a second track bearing the new name",
         [] {
             LogicProject project = withTestTrack("Piano");
             project.track(4)->name = "Piano";
             return project;
         },
         2,
         8,
         "le nom « Piano » est porté par plusieurs pistes",
         {}},
        {"a track added since the creation",
         [] { return withTestTrack("Piano"); },
         2,
         7,
         "8 en-têtes au lieu de 7 à la création",
         {}},
        {"two tracks bearing the test name",
         [] {
             // "Instrument 8" counts as an equivalent of "Inst 8", so two tracks now answer to the
             // test name and neither can be chosen.
             LogicProject project = withTestTrack("Inst 8");
             project.track(4)->name = "Instrument 8";
             return project;
         },
         2,
         8,
         "nom porté par 2 pistes",
         {}},
        {"a name that existed before the capture",
         [] { return withTestTrack("Piano"); },
         3,
         8,
         "la piste en position 4 porte un nom qui existait avant la capture",
         {}},
        {"the new name not selected",
         [] {
             LogicProject project = withTestTrack("Piano");
             project.selected = 1;
             return project;
         },
         2,
         8,
         "la piste en position 3 n'est pas sélectionnée",
         {}},
        {"a creation place past the list", [] { return withTestTrack("Piano"); }, 8, 8, "position 9 absente", {}},
        {"the strip shown of another track",
         [] {
             // The Mixer lets the fault select strip 1 while the track list keeps track 8
             // selected, so the inspector shows a strip other than Piano's.
             LogicProject project = withTestTrack("Piano");
             project.mixerShown = true;
             return project;
         },
         2, 8, "l'inspecteur ne montre pas « Piano »",
         [](SimulatedLogic& logic) { logic.setMixerSelection(QList<int>{1}); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        startWith(each.project());
        // Most cases leave the fault empty, and calling an empty std::function throws.
        if (each.fault)
            each.fault(*logic);
        EXPECT_EQ(follow(each.index, each.headerCount), std::nullopt);
        EXPECT_EQ(lines().value(lines().size() - 1),
                  "warning: Piste de test « Inst 8 » introuvable sous son nom et non identifiable avec "
                  "certitude (" +
                      each.reason + ") : elle ne sera ni utilisée ni supprimée.");
        // Giving up must also leave the user's selection alone; the project is built afresh to get
        // its starting value.
        EXPECT_EQ(logic->project().selected, each.project().selected);
    }
}

TEST_F(LogicCaptureRunTracksTest, TheStartTrackIsReselectedByNameWithTheBrowserClosedMeanwhile) {
    LogicProject project = LogicProject::demo();
    project.selected = 2;
    project.browserShown = true;
    startWith(project);
    EXPECT_TRUE(tracks().reselectOriginalTrack("Basse", 0, 7, demoNames()));
    EXPECT_EQ(logic->project().selected, 1);
    // Shown again at the end: closing the Browser is only a temporary step of the reselection.
    EXPECT_TRUE(logic->project().browserShown);
    const QStringList seen = lines();
    EXPECT_TRUE(seen.contains("info: Browser de Logic fermé le temps de resélectionner « Basse » (rouvert à la fin)."))
        << joined(seen);
    EXPECT_TRUE(seen.contains("success: Piste « Basse » resélectionnée.")) << joined(seen);
}

TEST_F(LogicCaptureRunTracksTest, TheStartTrackIsReselectedOnlyWhenItIsCertain) {
    // %1 receives the header count found. Deleting Voix leaves 6 of 7, and the next track, whose
    // name is old, slides into position 2. Renaming Voix to Kick keeps 7, but the name is old too.
    // Either way nothing is selected.
    const QString unsure = "warning: Piste de départ « Voix » introuvable sous son nom (renommée par Logic ?) ; "
                           "position 2 et nombre d'en-têtes (%1, 7 au départ) ne concordent pas avec certitude : "
                           "aucune piste n'est resélectionnée.";
    const struct {
        const char* name;
        int start;
        std::function<void(SimulatedLogic&)> user;
        std::optional<qsizetype> index;
        bool reselected;
        int selected;
        // Each of these lines must appear in the journal, and the last of them must also close it.
        QStringList last;
    } cases[] = {
        {"renamed at its place, the count unchanged",
         1,
         [](SimulatedLogic& logic) { logic.renameTrack(2, "Chant"); },
         1,
         true,
         2,
         {"info: Piste de départ « Voix » renommée « Chant » par Logic (même position 2, même nombre d'en-têtes) : "
          "retour sur « Chant ».",
          "success: Piste « Chant » resélectionnée."}},
        {"deleted, a track of an old name at its place",
         1,
         [](SimulatedLogic& logic) { logic.deleteTrackNow(2); },
         1,
         false,
         1,
         {unsure.arg(6)}},
        {"renamed to a name that existed before",
         1,
         [](SimulatedLogic& logic) { logic.renameTrack(2, "Kick"); },
         1,
         false,
         1,
         {unsure.arg(7)}},
        {"renamed, its place unknown",
         1,
         [](SimulatedLogic& logic) { logic.renameTrack(2, "Chant"); },
         std::nullopt,
         false,
         1,
         {"warning: Piste « Voix » introuvable (renommée ?) et position de départ inconnue : aucune piste n'est "
          "resélectionnée."}},
        {"already selected",
         2,
         [](SimulatedLogic&) {},
         1,
         true,
         2,
         {"info: Piste de départ « Voix » déjà sélectionnée (rien à faire)."}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        LogicProject project = LogicProject::demo();
        project.selected = each.start;
        startWith(project);
        // The user acts while the run goes on: at its next request of Logic.
        logic->after(0ms, [&] { each.user(*logic); });
        EXPECT_EQ(tracks().reselectOriginalTrack("Voix", each.index, 7, demoNames()), each.reselected);
        const QStringList seen = lines();
        for (const QString& line : each.last)
            EXPECT_TRUE(seen.contains(line)) << line.toStdString() << "\n" << joined(seen);
        EXPECT_EQ(seen.value(seen.size() - 1), each.last.last());
        EXPECT_EQ(logic->project().selected, each.selected);
    }
}

TEST_F(LogicCaptureRunTracksTest, TheStartIsRecordedWithTheSelectedStrip) {
    startWith(LogicProject::demo());
    EXPECT_EQ(tracks().recordCaptureStart(), (StripStart{mainTitle, "Basse"}));
    EXPECT_EQ(lines(), QStringList{"info: Départ de la capture : fenêtre « Démo - Pistes », tranche « Basse »."});

    LogicProject empty = LogicProject::demo();
    // Zero selects no track. The window is still recorded, with no strip, unlike after Logic
    // quits, when there is no start to record at all.
    empty.selected = 0;
    startWith(empty);
    EXPECT_EQ(tracks().recordCaptureStart(), (StripStart{mainTitle, std::nullopt}));
    EXPECT_EQ(lines().value(lines().size() - 1),
              "info: Départ de la capture : fenêtre « Démo - Pistes », tranche « aucune ».");

    logic->quit();
    EXPECT_EQ(tracks().recordCaptureStart(), std::nullopt);
}

TEST_F(LogicCaptureRunTracksTest, TheStartWindowComesBackWithItsStripReselectedInTheMixer) {
    // Shared by two cases: a window without a Mixer and a Mixer that hides the strip give the same
    // message, and the selection stays on track 2.
    const QString absent = "warning: Fenêtre « Démo - Pistes » remise au premier plan, mais la tranche « Basse » est "
                           "introuvable dans son Mixer : resélectionnez-la à la main.";
    const struct {
        const char* name;
        bool mixerShown;
        int selected;
        // When false, only the window comes back to the front, and track 2 stays selected although
        // the start strip was Basse.
        bool reselect;
        std::function<void(SimulatedLogic&)> fault;
        QString last;
        int selectedAfter;
    } cases[] = {
        {"the strip still selected", false, 1, true, [](SimulatedLogic&) {},
         "success: Retour à la fenêtre « Démo - Pistes », tranche « Basse » sélectionnée.", 1},
        {"no reselection asked", true, 2, false, [](SimulatedLogic&) {},
         "info: Fenêtre de départ « Démo - Pistes » remise au premier plan.", 2},
        {"reselected in the Mixer", true, 2, true, [](SimulatedLogic&) {},
         "success: Retour à la fenêtre « Démo - Pistes », tranche « Basse » resélectionnée dans le Mixer.", 1},
        {"no Mixer", false, 2, true, [](SimulatedLogic&) {}, absent, 2},
        {"the strip filtered out of its Mixer", true, 2, true, [](SimulatedLogic& logic) { logic.hideFromMixer(1); },
         absent, 2},
        {"the write refused", true, 2, true,
         [](SimulatedLogic& logic) { logic.setMixerSelectionRefused(platform::ax::Error::CannotComplete); },
         "warning: Tranche « Basse » non resélectionnée dans le Mixer (erreur AX -25204, sélection : Voix) : "
         "resélectionnez-la à la main.",
         2},
        {"the write refused, the selection unnamed", true, 2, true,
         [](SimulatedLogic& logic) {
             logic.setMixerSelectionRefused(platform::ax::Error::Failure);
             // The refusal does not stop the test's own change of selection. The message then
             // lists strip 4 as Kick and strip 6 as a question mark, its description having been
             // removed.
             logic.setMixerSelection(QList<int>{4, 6});
             logic.node("mixer/strip/6")->remove("AXDescription");
         },
         "warning: Tranche « Basse » non resélectionnée dans le Mixer (erreur AX -25200, sélection : Kick, ?) : "
         "resélectionnez-la à la main.",
         2},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        LogicProject project = LogicProject::demo();
        project.mixerShown = each.mixerShown;
        project.selected = each.selected;
        startWith(project);
        logic->after(0ms, [&] { each.fault(*logic); });
        tracks().returnToCaptureStart(StripStart{mainTitle, "Basse"}, each.reselect);
        EXPECT_EQ(journal.value(journal.size() - 1), each.last) << joined(journal);
        EXPECT_EQ(logic->project().selected, each.selectedAfter);
    }
}

TEST_F(LogicCaptureRunTracksTest, AStartWindowClosedDuringTheRunIsLeftAlone) {
    startWith(LogicProject::demo());
    logic->after(0ms, [&] { logic->closeMainWindow(); });
    // Marks the end of the log so that only what the return itself causes is examined; no entry
    // after it may mention the main window.
    const qsizetype before = logic->log().size();
    tracks().returnToCaptureStart(StripStart{mainTitle, "Basse"}, true);
    EXPECT_EQ(lines(), QStringList{"info: Fenêtre de départ « Démo - Pistes » fermée : pas de retour sur elle."});
    EXPECT_FALSE(logic->mainWindowShown());
    EXPECT_TRUE(logic->log().mid(before).filter("main").isEmpty()) << joined(logic->log().mid(before));
}

} // namespace
