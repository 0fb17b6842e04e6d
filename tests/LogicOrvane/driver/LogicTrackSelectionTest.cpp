// The arrow-key selection of a track against the simulated Logic in process, on a virtual clock:
// the keys InputSynth posted, the journal lines word for word, every guard that keeps an arrow
// from going out (Browser, ambiguous or missing name, no selection, focus elsewhere) or stops the
// run (an arrow without effect, a moved region, the arrow limit, the inspector disagreeing), the
// hold after it, and the header reads around it.

#include "tests/LogicOrvane/driver/LogicSelectionFixture.h"
#include "tests/LogicOrvane/driver/LogicTreeFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace orvane;
using namespace orvane::logic;
using namespace std::chrono_literals;
using orvane::logic::testing::LogicSelectionFixture;
using orvane::logic::testing::LogicTreeFixture;
using orvane::sim::logic::LogicProject;
using orvane::sim::logic::SimulatedLogic;
using Language = orvane::sim::logic::LogicTexts::Language;

namespace {

// The selection tests start a simulated Logic from the demo project, sometimes altered, call the
// driver's selection and compare what it left behind: posted keys, journal lines and the track the
// project ends up on. Faults and change callbacks act on the running simulator, so they are
// installed after startWith. Delays elapse on the virtual clock, which lets waits be checked to
// the millisecond. One arrow press counts as two key entries, a down and an up. The last tests
// leave the simulator aside and read headers and regions from values and small trees built by
// hand.
const QStringList twoDownArrows{"down 125 0", "up 125 0", "down 125 0", "up 125 0"};

class LogicTrackSelectionTest : public ::testing::Test, protected LogicSelectionFixture {
protected:
    bool select(const QString& name) { return driver->selection().selectTrack(name, window(), frame()); }
    // Logic takes the selection back to track 1 `delay` after any other track is selected.
    void selectionReturnsToTheFirstTrack(platform::Clock::Duration delay) {
        // The press on track 1 is itself a change and calls this again, so the test on 1 ends the
        // chain. An arrow run from 1 to 3 passes 2, so each of its moves plans its own return to
        // track 1.
        logic->setOnChange([this, delay](const LogicProject& project) {
            if (project.selected != 1)
                logic->after(delay, [this] { ax("track/1/radio").perform("AXPress"); });
        });
    }
};

TEST_F(LogicTrackSelectionTest, ArrowsGoTowardTheTargetEachLoggedWithTheSelectionBeforeAndAfter) {
    struct Case {
        const char* name;
        int selectedFirst;
        QStringList keys;
        QStringList lines;
    };
    const Case cases[] = {
        {"Batterie",
         1,
         twoDownArrows,
         {"info: Flèche ↓ n°1 vers « Batterie » (position 3) : avant « Basse » (position 1 sur 7) ; après « Voix » "
          "(position 2 sur 7).",
          "info: Flèche ↓ n°2 vers « Batterie » (position 3) : avant « Voix » (position 2 sur 7) ; après « Batterie » "
          "(position 3 sur 7).",
          "info: Piste « Batterie » sélectionnée (2 flèches)."}},
        {"Voix",
         3,
         {"down 126 0", "up 126 0"},
         {"info: Flèche ↑ n°1 vers « Voix » (position 2) : avant « Batterie » (position 3 sur 7) ; après « Voix » "
          "(position 2 sur 7).",
          "info: Piste « Voix » sélectionnée (1 flèche)."}},
        // The inspector already shows it: nothing sent, nothing checked, even with the Browser open.
        {"Basse", 1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogicProject project = LogicProject::demo(Language::fr);
        project.selected = c.selectedFirst;
        // The already selected track is the one case without keys, so it alone runs with the
        // Browser open. In the other two an open Browser would refuse the run before the first
        // arrow.
        project.browserShown = c.keys.isEmpty();
        startWith(project);
        EXPECT_TRUE(select(c.name));
        // Looks at the simulator's own state, so a success reported while the project stayed on
        // another track would fail here.
        EXPECT_EQ(logic->project().track(logic->project().selected)->name, c.name);
        // Batterie from track 1 takes two presses, hence four entries; Voix from track 3 takes one
        // upward press, hence two.
        EXPECT_EQ(keys(), c.keys);
        EXPECT_EQ(joined(lines()), joined(c.lines));
    }
}

TEST_F(LogicTrackSelectionTest, LogicBehindWithAnEditorFocusedIsBroughtFrontAndGivenTheTracksFocusFirst) {
    startWith(LogicProject::demo(Language::fr));
    // Arrow keys go to the application in front and to the element holding its focus, so both have
    // to be put right before the first one is posted.
    logic->sendToBackground();
    logic->setFocus("editor");
    EXPECT_TRUE(select("Batterie"));
    // The same four entries as in the undisturbed run: bringing Logic forward and moving the focus
    // post no key of their own.
    EXPECT_EQ(keys(), twoDownArrows);
    EXPECT_TRUE(logic->log().contains("frontmost true"));
    EXPECT_EQ(joined(lines().mid(0, 2)),
              joined({"info: Focus clavier à déplacer : focus clavier hors de la zone Pistes (AXGroup « Éditeur "
                      "Piano Roll »).",
                      "info: Focus clavier redonné au volet Pistes."}));
    EXPECT_EQ(lines().last().toStdString(), "info: Piste « Batterie » sélectionnée (2 flèches).");
}

TEST_F(LogicTrackSelectionTest, RefusalsSendNoArrow) {
    struct Case {
        const char* what;
        // Changes the project before the simulator starts with it; empty when the demo will do.
        std::function<void(LogicProject&)> project;
        // Acts on the simulator once it runs, for states such as a hidden element or a refused
        // focus.
        std::function<void(SimulatedLogic&)> fault;
        const char* name;
        QStringList lines;
    };
    const QString editor = "focus clavier hors de la zone Pistes (AXGroup « Éditeur Piano Roll »)";
    const Case cases[] = {
        {"Browser open",
         [](LogicProject& project) { project.browserShown = true; },
         {},
         "Batterie",
         {"warning: Sélection de la piste « Batterie » non faite : Browser de Logic ouvert (ou état inconnu)."}},
        {"Browser state unknown",
         {},
         [](SimulatedLogic& logic) {
             // With the window renamed and its tracks pane hidden, the driver cannot tell whether
             // the Browser is open. The unknown state is refused with the same line as an open
             // Browser.
             logic.rename("window/main", "Sans titre");
             logic.hide("tracksPane");
         },
         "Batterie",
         {"warning: Sélection de la piste « Batterie » non faite : Browser de Logic ouvert (ou état inconnu)."}},
        {"name borne by two tracks",
         [](LogicProject& project) { project.track(5)->name = "Batterie"; },
         {},
         "Batterie",
         {"warning: Piste « Batterie » : nom porté par 2 pistes, sélection non faite."}},
        {"two default names with one key",
         [](LogicProject& project) {
             // The two spellings differ as text yet share one key, so the target counts as borne
             // by two tracks although "Inst 3" itself appears once. Taking the first match could
             // select the wrong one.
             project.track(2)->name = "Inst 3";
             project.track(5)->name = "Instrument 3";
         },
         {},
         "Inst 3",
         {"warning: Piste « Inst 3 » : nom porté par 2 pistes, sélection non faite."}},
        {"no header", {}, {}, "Absente", {"warning: Piste « Absente » : en-tête introuvable, sélection non faite."}},
        {"no header selected",
         [](LogicProject& project) { project.selected = 0; },
         {},
         "Batterie",
         {"warning: Sélection de la piste « Batterie » : aucune piste sélectionnée parmi les en-têtes (sous-piste "
          "repliée ?) : aucune flèche envoyée."}},
        {"focus kept by an editor",
         {},
         [](SimulatedLogic& logic) {
             // The attempt to move the focus is journalled first; the pane then refuses it and the
             // run stops, since the arrows would land in the editor.
             logic.setFocus("editor");
             logic.setTracksPaneRefusesFocus(true);
         },
         "Batterie",
         {"info: Focus clavier à déplacer : " + editor + ".",
          "error: Sélection de la piste « Batterie » arrêtée : " + editor +
              " (même après AXFocused sur le volet Pistes). Aucune flèche envoyée (elles pourraient modifier des notes "
              "dans un éditeur)."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogicProject project = LogicProject::demo(Language::fr);
        // Calling an empty std::function throws, so both hooks are tested before use.
        if (c.project)
            c.project(project);
        startWith(project);
        if (c.fault)
            c.fault(*logic);
        EXPECT_FALSE(select(c.name));
        EXPECT_EQ(keys(), QStringList());
        EXPECT_EQ(joined(lines()), joined(c.lines));
        // Compared with the project as it was started, so the case without a selection expects 0
        // to stay 0.
        EXPECT_EQ(logic->project().selected, project.selected);
    }
}

TEST_F(LogicTrackSelectionTest, AnArrowWithoutEffectOrThatMovedARegionStopsTheRun) {
    // The selection still reads Basse after the arrow in both cases, so this line is shared. A
    // moved region must therefore be reported ahead of the missing effect, or the second case
    // would end with the first one's warning.
    const QString firstArrow =
        "info: Flèche ↓ n°1 vers « Batterie » (position 3) : avant « Basse » (position 1 sur 7) ; "
        "après « Basse » (position 1 sur 7).";
    struct Case {
        SimulatedLogic::ArrowEffect effect;
        QString stop;
    };
    const Case cases[] = {
        {SimulatedLogic::ArrowEffect::none,
         "warning: Sélection de la piste « Batterie » : la flèche ↓ n'a pas changé la piste sélectionnée (raccourci "
         "modifié, ou Logic pas au premier plan ?)."},
        {SimulatedLogic::ArrowEffect::moveRegion,
         "error: Sélection de la piste « Batterie » arrêtée : la position des régions a changé après la flèche ↓. "
         "Vérifiez vos régions dans Logic (Édition › Annuler si l'une a été déplacée)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stop.toStdString());
        LogicProject project = LogicProject::demo(Language::fr);
        // Regions on tracks 1 and 3 give the position check something to compare before and after
        // the arrow.
        project.regions = {{1, {1, 5}}, {3, {2}}};
        startWith(project);
        logic->setArrowEffect(c.effect);
        const auto start = clock.now();
        EXPECT_FALSE(select("Batterie"));
        // One press: the first down and up of the four entries a full run would post.
        EXPECT_EQ(keys(), twoDownArrows.mid(0, 2));
        EXPECT_EQ(joined(lines()), joined(QStringList{firstArrow, c.stop}));
        // The watch gave up after its second of polls.
        EXPECT_LE(clock.now() - start, 200ms + 1s + 120ms);
    }
}

TEST_F(LogicTrackSelectionTest, AfterTheArrowLimitTheInspectorDecides) {
    startWith(LogicProject::demo(Language::fr));
    // Voix never stays selected: Logic goes on to Batterie coming from Basse, and back to Basse
    // coming from Batterie, so every arrow changes the selection and none reaches the target.
    int last = 1;
    // From track 1 the down arrow lands on 2 with last at 1, and the press goes on to 3. The
    // driver then needs an up arrow, which lands on 2 with last at 3 and is sent on to 1. The two
    // directions alternate until the limit.
    logic->setOnChange([this, &last](const LogicProject& project) {
        if (project.selected == 2)
            logic->after(0ms,
                         [this, next = last == 1 ? "track/3/radio" : "track/1/radio"] { ax(next).perform("AXPress"); });
        // Must stay after the choice above, where next is computed while last still names the
        // track being left. Updated first, last would be 2 and the very first arrow would end back
        // on track 1, looking as if it had no effect.
        last = project.selected;
    });
    const auto start = clock.now();
    EXPECT_FALSE(select("Voix"));
    // Seven headers, so eleven arrows at most, then the confirmation.
    EXPECT_EQ(keys().size(), 2 * (7 + 4));
    EXPECT_EQ(lines().size(), 11 + 1);
    EXPECT_EQ(lines().last().toStdString(),
              "warning: Sélection de la piste « Voix » non confirmée par l'inspecteur (11 flèches).");
    // The bound is 200 + 11 × 1120 + 1500 + 200 = 14220 ms of virtual time.
    EXPECT_LE(clock.now() - start, 200ms + 11 * (1s + 120ms) + 1500ms + 200ms);

    // Without any arrow: the header is the target, the inspector names another track.
    journal.clear();
    // Removes the callback that would push the selection off track 2 again at the next press.
    logic->setOnChange({});
    ax("track/2/radio").perform("AXPress");
    ASSERT_EQ(logic->project().selected, 2);
    // The headers still show Voix selected, so no arrow is due; the strip's name alone disagrees
    // and makes the call fail.
    logic->rename("inspector/strip", "Autre");
    EXPECT_FALSE(select("Voix"));
    EXPECT_EQ(joined(lines()),
              joined({"warning: Sélection de la piste « Voix » non confirmée par l'inspecteur (0 flèche)."}));
}

TEST_F(LogicTrackSelectionTest, TheHoldFailsWhenLogicTakesTheSelectionBack) {
    startWith(LogicProject::demo(Language::fr));
    // Without interference the hold succeeds, so the failure below comes from the callback.
    EXPECT_TRUE(driver->selection().selectTrackAndHold("Batterie", window(), frame()));
    EXPECT_EQ(logic->project().selected, 3);

    // Back to Basse 400 ms after any move; the stable reading then names Basse.
    ax("track/1/radio").perform("AXPress");
    selectionReturnsToTheFirstTrack(400ms);
    EXPECT_FALSE(driver->selection().selectTrackAndHold("Batterie", window(), frame()));
    EXPECT_EQ(logic->project().selected, 1);
}

TEST_F(LogicTrackSelectionTest, TheStripNameIsReadUntilTwoReadsAgree) {
    startWith(LogicProject::demo(Language::fr));
    auto start = clock.now();
    // 1200 ms is a ceiling, not a delay: the second read comes 150 ms after the first, names Basse
    // again and ends the wait.
    EXPECT_EQ(driver->selection().stableStripName(window(), frame(), 1200ms), "Basse");
    EXPECT_EQ(clock.now() - start, 150ms);
    // No time at all: the first reading.
    EXPECT_EQ(driver->selection().stableStripName(window(), frame(), 0ms), "Basse");

    // A name that changes at every read: the last one read once the time is up.
    int flips = 0;
    // Each change plans a press on the other track 150 ms later, the same step as the reads, so
    // neighbouring reads differ. The count ends the chain: 49 planned presses last 7350 ms, well
    // beyond the reading.
    logic->setOnChange([&](const LogicProject& project) {
        if (++flips < 50)
            logic->after(150ms, [this, next = project.selected == 1 ? "track/2/radio" : "track/1/radio"] {
                ax(next).perform("AXPress");
            });
    });
    ax("track/2/radio").perform("AXPress");
    start = clock.now();
    EXPECT_EQ(driver->selection().stableStripName(window(), frame(), 1200ms), "Basse");
    // Nine steps of 150 ms, the first read past the 1200 ms limit. The flips start on Voix, so an
    // odd number of them ends on Basse, the name expected above.
    EXPECT_EQ(clock.now() - start, 1350ms);
}

TEST_F(LogicTrackSelectionTest, TheSettledPositionWaitsForTwoAgreeingReads) {
    struct Case {
        const char* what;
        std::function<void(SimulatedLogic&)> meanwhile;
        const char* name;
        // The index counts from 0, so track 2 is expected at 1.
        HeaderPosition expected;
        // Reads are 500 ms apart: nothing found at the first read costs 0 ms, two reads cost 500
        // and three cost 1000. The renamed case reads "Inst 2", then "Instrument 2" twice, so the
        // change at 300 ms costs one more round.
        platform::Clock::Duration waited;
    };
    const Case cases[] = {
        {"unchanged", {}, "Voix", {"Voix", 1}, 500ms},
        {"renamed to the same default name",
         [](SimulatedLogic& logic) { logic.after(300ms, [&logic] { logic.rename("track/2/name", "Instrument 2"); }); },
         "Inst 2",
         {"Instrument 2", 1},
         1000ms},
        {"not found: the name and index given", {}, "Absente", {"Absente", 9}, 0ms},
        {"gone after the first read: that read",
         [](SimulatedLogic& logic) { logic.after(200ms, [&logic] { logic.hide("track/2/header"); }); },
         "Inst 2",
         {"Inst 2", 1},
         500ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogicProject project = LogicProject::demo(Language::fr);
        project.track(2)->name = "Inst 2";
        // std::string makes this a comparison of text, where two char pointers would be compared
        // by address.
        if (std::string(c.what) == "unchanged")
            project.track(2)->name = "Voix";
        startWith(project);
        if (c.meanwhile)
            c.meanwhile(*logic);
        const auto start = clock.now();
        // 9 is beyond the demo's seven headers, so it comes back when the name was not found and
        // in no other case.
        EXPECT_EQ(driver->selection().settledHeaderPosition(c.name, 9, window()), c.expected);
        EXPECT_EQ(clock.now() - start, c.waited);
    }
}

class LogicTrackHeaderReadsTest : public ::testing::Test, protected LogicTreeFixture {};

TEST_F(LogicTrackHeaderReadsTest, TheNumberIsTheFirstRunOfAsciiDigits) {
    // "a007b9" gives 7: leading zeros drop out and the second run is ignored. 2147483647 is the
    // largest 32-bit int; one more does not fit and gives no number instead of a wrapped one.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"Piste 12 « Voix 3 »", 12}, {"Voix", std::nullopt},         {"a007b9", 7},
        {"2147483647", 2147483647},  {"2147483648 x", std::nullopt}, {"Piste ١٢", std::nullopt},
    };
    for (const auto& [description, number] : cases) {
        TrackHeader header;
        header.axDescription = QString::fromUtf8(description);
        EXPECT_EQ(header.number(), number) << description;
    }
}

TEST_F(LogicTrackHeaderReadsTest, TheRegionSignatureListsTheLanesFramedElementsRelativeToTheirLane) {
    const auto main = window("Démo - Pistes");
    const auto area = add("AXGroup", {}, QRectF(240, 80, 1300, 900), main);
    // The header's description, "Piste Basse", is what ties the lane below to it.
    header(area, "Basse", QRectF(248, 88, 260, 46), true);
    const auto lane = add("AXLayoutArea", {{"AXDescription", "Piste Basse"}}, QRectF(524.5, 88, 1000, 46), area);
    const auto region = add("AXLayoutItem", {{"AXDescription", "Région 1"}}, QRectF(534.9, 90.2, 40.7, 42), lane);
    // Depth 2 and 3 are read; depth 4 and elements without a frame add nothing.
    const auto label = add("AXStaticText", {}, QRectF(524, 91, 20.5, 10), region);
    const auto inner = add("AXGroup", {{"AXDescription", "note"}}, QRectF(530, 92, 2, 2), label);
    add("AXGroup", {{"AXDescription", "trop profond"}}, QRectF(530, 92, 1, 1), inner);
    add("AXGroup", {{"AXDescription", "sans cadre"}}, {}, region);
    // A lane described as no header is not read.
    add("AXLayoutArea", {{"AXDescription", "Piste Autre"}}, QRectF(524, 140, 1000, 46), area);
    const auto headers = driver().trackList().trackHeaders(ax(main));
    // An entry reads lane, role, description, then position and size, with fractions dropped: x
    // 534.9 against the lane's 524.5 gives 10, 524 gives 0, and a width of 40.7 gives 40. A
    // missing description leaves its field empty. Entries come sorted, not in tree order, so the
    // group nested deepest is first.
    EXPECT_EQ(driver().selection().regionLayoutSignature(ax(main), headers),
              (QStringList{"Piste Basse|AXGroup|note|5,4 2×2", "Piste Basse|AXLayoutItem|Région 1|10,2 40×42",
                           "Piste Basse|AXStaticText||0,3 20×10"}));
}

} // namespace
