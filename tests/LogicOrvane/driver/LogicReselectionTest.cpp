// Whether the driver may reselect a created track by itself, and the reselection of the capture's
// test track and of an insertion's new track when Logic went back to the start track, against
// the simulated Logic in process on a virtual clock: journal lines word for word, the strip
// handed on, the errors.

#include "LogicOrvane/driver/InsertionError.h"
#include "tests/LogicOrvane/driver/LogicGuardFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace orvane;
using namespace orvane::logic;
using namespace std::chrono_literals;
using orvane::logic::testing::LogicGuardFixture;
using orvane::sim::logic::LogicProject;
using Language = orvane::sim::logic::LogicTexts::Language;

namespace {

// The capture started on Basse (position 1) and created Voix (position 2) among 7 headers.
const CaptureTestTrack::Layout fromBasseToVoix{"Basse", 0, 1, 7, 2};

// Starts the simulated Logic with a chosen track selected, hands the driver the strip the
// inspector shows, and checks the strip, error and journal that come back. The two keep helpers
// turn a thrown InsertionError into a value, so a table row can state success or refusal in the
// same way.
class LogicReselectionTest : public ::testing::Test, public LogicGuardFixture {
protected:
    // `change` edits the demo project before the program starts and after the selection is set, so
    // it can override that too. Selections count from 1 as the track paths do: 1 is Basse, 2 is
    // Voix, and 0 leaves no header selected.
    void startOn(int selected, const std::function<void(LogicProject&)>& change = {}) {
        LogicProject project = LogicProject::demo(Language::fr);
        project.selected = selected;
        if (change)
            change(project);
        startWith(project);
    }
    // Looks the strip up afresh at each call, so a result compared with inspector() is compared
    // with what Logic shows at that moment, not with what it showed when the driver was called.
    // Gives none when the inspector has no strip.
    std::optional<AXNode> inspector() const {
        const auto strip = logic->node("inspector/strip");
        return strip ? std::optional<AXNode>(AXNode(strip->element())) : std::nullopt;
    }
    // "none" stands for no strip at all and "?" for a strip that has no description, so a failed
    // comparison tells the two apart.
    static QString nameOf(const std::optional<AXNode>& strip) {
        return strip ? strip->stringAttribute("AXDescription").value_or("?") : QStringLiteral("none");
    }
    // Logic takes the selection back to Basse `delay` after any other track is selected.
    void selectionReturnsToBasse(platform::Clock::Duration delay) {
        // The test on `selected` ends the chain: pressing Basse's header is itself a change, and
        // without the test it would schedule another press, and so on without end.
        logic->setOnChange([this, delay](const LogicProject& project) {
            if (project.selected != 1)
                logic->after(delay, [this] { ax("track/1/radio").perform("AXPress"); });
        });
    }
    // The journal without the arrows' own lines.
    QStringList guardLines() const {
        // Drops lines by their first words. The guard's own lines survive because they begin
        // otherwise: "info: Pas de resélection", "warning: Logic est revenu" or "warning: Piste de
        // test" match none of the three prefixes.
        QStringList kept;
        for (const QString& line : lines())
            if (!line.startsWith("info: Flèche") && !line.startsWith("info: Piste « ") &&
                !line.startsWith("warning: Sélection de la piste « "))
                kept << line;
        return kept;
    }
    // `error` is written when the driver throws and is not cleared otherwise, so pass an empty
    // one. A result of none can come from a throw or from the driver itself; `error` tells which.
    std::optional<AXNode> keepTestTrack(std::optional<InsertionError>& error) {
        try {
            return driver->keepTestTrackSelected(inspector(), window(), frame());
        } catch (const InsertionError& thrown) {
            error = thrown;
        }
        return std::nullopt;
    }
    // Works as keepTestTrack does, but the wanted name and layout travel in `target` instead of
    // being set on `testTrack` beforehand.
    std::optional<AXNode> keepNewTrack(const NewTrackTarget& target, std::optional<InsertionError>& error) {
        try {
            return driver->keepNewTrackSelected(inspector(), target, window(), frame());
        } catch (const InsertionError& thrown) {
            error = thrown;
        }
        return std::nullopt;
    }
};

// Asks for the decision alone, without any reselection. Two things must hold: the inspector shows
// the start track, by name or by position, and the wanted track can be told with certainty from
// the number of headers and its name. A refusal writes one line with its reason; a permission
// writes nothing.
TEST_F(LogicReselectionTest, OnlyAReturnToTheStartTrackWithTheWantedTrackCertainIsReselected) {
    struct Case {
        const char* name;
        int selected;
        QString inspectorName;
        CaptureTestTrack::Layout layout;
        // Applied to the running program after startOn, unlike startOn's own `change`, which edits
        // the project beforehand.
        std::function<void(LogicGuardFixture&)> change;
        bool allowed;
        QStringList lines;
    };
    // With no start index the position cannot settle the matter, so the permission has to come
    // from "Inst 1" and "Instrument 1" being taken as the same default name.
    CaptureTestTrack::Layout renamedStart = fromBasseToVoix;
    renamedStart.original = "Inst 1";
    renamedStart.originalIndex = std::nullopt;
    // The demo project shows 7 headers. Expecting 6 means the tracks are not those the layout was
    // noted for, so position 2 no longer proves which one is Voix.
    CaptureTestTrack::Layout oneHeaderLess = fromBasseToVoix;
    oneHeaderLess.headerCount = 6;
    const Case cases[] = {
        {"the start track", 1, "Basse", fromBasseToVoix, {}, true, {}},
        {"the start track under another default name", 1, "Instrument 1", renamedStart, {}, true, {}},
        {"another name, the start position", 1, "Autre", fromBasseToVoix, {}, true, {}},
        {"another name, another position",
         4,
         "Kick",
         fromBasseToVoix,
         {},
         false,
         {"info: Pas de resélection automatique : l'inspecteur montre « Kick » (sélection : « Kick » (position 4 sur "
          "7)), pas la piste de départ « Basse » (position 1)."}},
        {"no header selected",
         0,
         "Autre",
         fromBasseToVoix,
         {},
         false,
         {"info: Pas de resélection automatique : l'inspecteur montre « Autre » (sélection : aucun en-tête "
          "sélectionné (7 en-têtes)), pas la piste de départ « Basse » (position 1)."}},
        {"one header more than expected",
         1,
         "Basse",
         oneHeaderLess,
         {},
         false,
         {"info: Pas de resélection automatique : la piste de test « Voix » n'est pas identifiable avec certitude "
          "(en-têtes : 7, 6 attendus ; position 2 attendue)."}},
        {"two headers named as the wanted track",
         1,
         "Basse",
         fromBasseToVoix,
         [](LogicGuardFixture& t) { t.logic->rename("track/6/name", "Voix"); },
         false,
         {"info: Pas de resélection automatique : la piste de test « Voix » n'est pas identifiable avec certitude "
          "(en-têtes : 7, 7 attendus ; position 2 attendue)."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOn(c.selected);
        if (c.change)
            c.change(*this);
        // The inspector's name is passed as text and not read from the window, which lets a row
        // pair "Autre" with the start track's position, a mix the project itself would not show.
        EXPECT_EQ(driver->mayReselectAutomatically(c.inspectorName, "Voix", "piste de test", c.layout, window()),
                  c.allowed);
        EXPECT_EQ(joined(lines()), joined(c.lines));
    }
}

TEST_F(LogicReselectionTest, TheTestTrackUnderAnotherDefaultNameIsKeptAsItIs) {
    // `tracks` counts from 0 while the selection counts from 1, so tracks[1] is the selected track
    // 2. It now reads "Instrument 2" where the capture noted "Inst 2".
    startOn(2, [](LogicProject& project) { project.tracks[1].name = "Instrument 2"; });
    testTrack.setValue("Inst 2");
    testTrack.setLayout(fromBasseToVoix);
    std::optional<InsertionError> error;
    // The strip given is handed back, with no error and no journal line: the two default names
    // count as one track, so nothing needs reselecting.
    EXPECT_EQ(keepTestTrack(error), inspector());
    EXPECT_EQ(error, std::nullopt);
    EXPECT_EQ(lines(), QStringList());
}

// Each row starts on Basse, as if Logic had just gone back there, with some of the two
// reselections already used. With one used, the next is journalled as (2/2); with two used, the
// driver gives up and throws without trying. In the unstable row one attempt fails and the error
// follows at once, although a second reselection was still left.
TEST_F(LogicReselectionTest, LogicsReturnToTheStartTrackIsUndoneTwiceACaptureAtMost) {
    struct Case {
        const char* name;
        int taken; // reselections already made in this capture
        bool unstable;
        QString handedOn;
        std::optional<InsertionError> error;
        QStringList lines;
    };
    const Case cases[] = {
        {"the first return",
         0,
         false,
         "Voix",
         std::nullopt,
         {"warning: Logic est revenu tout seul sur la piste de départ « Basse » : resélection de la piste de test "
          "« Voix » (1/2)…",
          "success: Piste de test « Voix » resélectionnée et stable (1/2)."}},
        {"the second return",
         1,
         false,
         "Voix",
         std::nullopt,
         {"warning: Logic est revenu tout seul sur la piste de départ « Basse » : resélection de la piste de test "
          "« Voix » (2/2)…",
          "success: Piste de test « Voix » resélectionnée et stable (2/2)."}},
        {"the third return",
         2,
         false,
         "none",
         InsertionError::captureTrackNotSelected("Voix"),
         {"warning: Logic est revenu sur la piste de départ « Basse », mais les 2 resélections automatiques de cette "
          "capture sont épuisées.",
          "error: Tranche de l'inspecteur « Basse » au lieu de la piste de test « Voix »."}},
        {"a reselection that does not hold",
         0,
         true,
         "none",
         InsertionError::captureTrackNotSelected("Voix"),
         {"warning: Logic est revenu tout seul sur la piste de départ « Basse » : resélection de la piste de test "
          "« Voix » (1/2)…",
          "warning: Piste de test « Voix » non resélectionnée, ou sélection instable (1/2).",
          "error: Tranche de l'inspecteur « Basse » au lieu de la piste de test « Voix »."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOn(1);
        // The count of reselections belongs to the capture, so it is cleared before the name and
        // layout are set; otherwise those taken for an earlier row would use up this one's two.
        testTrack.reset();
        testTrack.setValue("Voix");
        testTrack.setLayout(fromBasseToVoix);
        for (int taken = 0; taken < c.taken; ++taken)
            testTrack.takeReselection();
        // Logic goes back to Basse 200 ms after the driver selects Voix, so the selection does
        // happen but does not last, and the driver must report it as unstable rather than as a
        // success.
        if (c.unstable)
            selectionReturnsToBasse(200ms);
        std::optional<InsertionError> error;
        const std::optional<AXNode> strip = keepTestTrack(error);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(nameOf(strip), c.handedOn);
        if (strip) {
            // The strip must be the one shown after the reselection; the strip passed in was read
            // while Basse was selected.
            EXPECT_EQ(strip, inspector());
        }
        EXPECT_EQ(joined(guardLines()), joined(c.lines));
    }
}

TEST_F(LogicReselectionTest, TheStripHandedOnIsTheOneTheGuardApprovedNotTheOneGiven) {
    // Read on Basse; the test track is selected while the driver reads the headers, too late to be
    // Logic's return. A slow part of the window makes the header read take time: a first run
    // measures when it happens.
    CaptureTestTrack::Layout oneHeaderLess = fromBasseToVoix;
    oneHeaderLess.headerCount = 6;
    // Both runs must begin from the same state with the same slowness, or the times measured in
    // the first would not fit the second.
    const auto slowStart = [&] {
        startOn(1);
        logic->setResponseTime("regions", 20ms);
    };
    slowStart();
    // Repeats the two reads the test counts on the guard making first, in the same order and with
    // the same 1200 ms. If the guard's reads change, this measurement has to follow.
    const auto begin = clock.now();
    driver->selection().stableStripName(window(), frame(), 1200ms);
    const auto named = clock.now();
    driver->trackList().trackHeaders(window());
    const auto headersRead = clock.now();
    // Were the header read to take no time, its midpoint would fall on its start and the press
    // below would not land inside it.
    ASSERT_GT(headersRead, named);

    slowStart();
    testTrack.setValue("Voix");
    testTrack.setLayout(oneHeaderLess);
    const std::optional<AXNode> given = inspector();
    // Falls halfway through the header read: if the name took 300 ms and the headers 40 ms, the
    // press comes at 320 ms. By then the guard has read Basse, so it still weighs a return to the
    // start track and refuses it for the header count.
    logic->after(named - begin + (headersRead - named) / 2, [this] { ax("track/2/radio").perform("AXPress"); });
    const std::optional<AXNode> strip = driver->keepTestTrackSelected(given, window(), frame());
    EXPECT_EQ(nameOf(strip), "Voix");
    EXPECT_EQ(strip, inspector());
    // The refusal does not end in an error, because the strip read afterwards is Voix's. Handing
    // on `given` would send the work to Basse.
    EXPECT_NE(strip, given);
    EXPECT_EQ(joined(lines()),
              joined({"info: Pas de resélection automatique : la piste de test « Voix » n'est pas identifiable avec "
                      "certitude (en-têtes : 7, 6 attendus ; position 2 attendue)."}));
}

// Three ways to lose the new track that are not repaired: another track shown, no strip shown, and
// a return once both reselections are used. All end in the same kind of error, whose text names
// what is shown instead and says the new track stays in the project.
TEST_F(LogicReselectionTest, ANewTrackLostOtherwiseThanByAReturnFailsAtOnce) {
    struct Case {
        const char* name;
        int selected;
        int reselections; // already made in this insertion
        QString shown;
        QStringList lines;
    };
    const Case cases[] = {
        {"another track",
         4,
         0,
         "Kick",
         {"info: Pas de resélection automatique : l'inspecteur montre « Kick » (sélection : « Kick » (position 4 sur "
          "7)), pas la piste de départ « Basse » (position 1).",
          "error: Tranche de l'inspecteur « Kick » au lieu de la nouvelle piste « Voix »."}},
        {"no strip",
         0,
         0,
         "aucune tranche",
         {"error: Tranche de l'inspecteur « introuvable » au lieu de la nouvelle piste « Voix »."}},
        {"a third return",
         1,
         2,
         "Basse",
         {"warning: Logic est revenu sur « Basse », mais les 2 resélections automatiques sont épuisées."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOn(c.selected);
        // These count on the driver's own tally for new tracks, separate from the one `testTrack`
        // keeps for a capture.
        for (int taken = 0; taken < c.reselections; ++taken)
            driver->newTrackReselections().take();
        std::optional<InsertionError> error;
        EXPECT_EQ(keepNewTrack({"Voix", fromBasseToVoix}, error), std::nullopt);
        EXPECT_EQ(error, InsertionError::instrumentTrackRequired(
                             QStringLiteral("La nouvelle piste « Voix » n'est plus la piste sélectionnée (« %1 » à la "
                                            "place) : rien n'a été inséré. Elle reste dans le projet.")
                                 .arg(c.shown)));
        // No key was sent, so the driver refused before trying to move the selection.
        EXPECT_EQ(keys(), QStringList());
        EXPECT_EQ(joined(guardLines()), joined(c.lines));
    }
}

TEST_F(LogicReselectionTest, ANewTrackLeftByLogicsReturnIsSelectedAgain) {
    startOn(2);
    std::optional<InsertionError> error;
    // With Voix still selected the strip comes straight back and the journal stays empty.
    EXPECT_EQ(keepNewTrack({"Voix", fromBasseToVoix}, error), inspector());
    EXPECT_EQ(lines(), QStringList());

    startOn(1);
    EXPECT_EQ(nameOf(keepNewTrack({"Voix", fromBasseToVoix}, error)), "Voix");
    EXPECT_EQ(error, std::nullopt);
    // A reselection that succeeds still uses one of the two.
    EXPECT_EQ(driver->newTrackReselections().count(), 1);
    EXPECT_EQ(joined(guardLines()),
              joined({"warning: Logic est revenu tout seul sur la piste de départ « Basse » : resélection de la "
                      "nouvelle piste « Voix » (1/2)…",
                      "success: Nouvelle piste « Voix » resélectionnée et stable (1/2)."}));

    startOn(1);
    selectionReturnsToBasse(200ms);
    EXPECT_EQ(keepNewTrack({"Voix", fromBasseToVoix}, error), std::nullopt);
    // Stops the test here when nothing was thrown, since the next line reads through the optional.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), InsertionError::Case::instrumentTrackRequired);
    EXPECT_EQ(guardLines().last().toStdString(),
              "error: Nouvelle piste « Voix » non resélectionnée (ou sélection instable).");
}

} // namespace
