// The guarded mouse clicks on a strip's slots, the check after a slot menu opened during a
// capture, and the opening of a slot's plug-in window, against the simulated Logic in process
// on a virtual clock: every refusal sends no mouse event (InputSynth's log), journal lines word
// for word.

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

// Handles of nodes in the simulated Logic. The same string serves to read an element and to aim a
// fault at it, so both halves of a case are sure to mean the same node.
const QString instrument = QStringLiteral("inspector/strip/instrument");
const QString openButton = QStringLiteral("inspector/strip/instrument/open");

// Joins GoogleTest's life cycle to LogicGuardFixture, whose driver, simulated Logic, journal and
// test track the tests share. The click tests read the slot first, then change the simulated
// Logic, then click: the driver thus receives a reading that may be out of date, which is what the
// guards have to notice.
class LogicGuardedClickTest : public ::testing::Test, public LogicGuardFixture {
protected:
    // The French project sets the language of the journal lines expected below. A test that needs
    // the Mixer, or a new state for each case, calls startWith again.
    void SetUp() override { startWith(LogicProject::demo(Language::fr)); }
    // The error the click threw; none when it went out.
    std::optional<InsertionError> clickFails(const Slot& target, bool hover = false) {
        try {
            // The conditional is there only to choose the call. An exception of another type is
            // not caught here and fails the test.
            hover ? driver->guardedHoverClick(target) : driver->guardedClick(target);
        } catch (const InsertionError& error) {
            return error;
        }
        return std::nullopt;
    }
    // An unreadable title gives "?", so a comparison fails on visible text and no empty value is
    // opened.
    QString mainTitle() const { return window().title().value_or("?"); }
};

TEST_F(LogicGuardedClickTest, ARefusedClickSendsNothingAndSaysWhy) {
    struct Case {
        const char* name;
        // Runs between the reading of the slot and the click.
        std::function<void(LogicGuardedClickTest&)> fault;
        QString handle;
        InsertionError error;
        QStringList lines;
    };
    // The four refusals throw this same error, and the journal line is the finer evidence of which
    // guard stopped the click; hence both are compared.
    const InsertionError menuDidNotOpen(InsertionError::Case::menuDidNotOpen);
    const Case cases[] = {
        {"strip redrawn",
         [](LogicGuardedClickTest& t) { t.logic->redrawStrip(); },
         instrument,
         menuDidNotOpen,
         {"warning: Clic souris annulé : cadre du slot illisible (tranche redessinée ?)."}},
        {"no window",
         [](LogicGuardedClickTest& t) {
             t.logic->node("window/main")->setError("AXSize", platform::ax::Error::CannotComplete);
         },
         instrument,
         menuDidNotOpen,
         {"warning: Clic souris annulé : partie visible de la fenêtre illisible."}},
        {"window frame unreadable",
         [](LogicGuardedClickTest& t) {
             // workIn comes before the size starts to fail, so here the driver has already been
             // given its window, unlike in the case above. Both must end in the same refusal.
             t.driver->windows().workIn(t.window());
             t.logic->node("window/main")->setError("AXSize", platform::ax::Error::CannotComplete);
         },
         instrument,
         menuDidNotOpen,
         {"warning: Clic souris annulé : partie visible de la fenêtre illisible."}},
        {"scrolled out of the Mixer",
         [](LogicGuardedClickTest& t) {
             // The slot still has a readable frame, 400 pt lower; it is its place outside the
             // Mixer's visible part that stops the click.
             t.logic->moveElement("mixer/strip/1/instrument", {0, 400});
         },
         "mixer/strip/1/instrument",
         menuDidNotOpen,
         {"warning: Clic souris annulé : le slot est hors de la partie visible de « %1 » (faites défiler le Mixer "
          "jusqu'à la tranche)."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Faults stay in the simulated Logic once set, so each case starts from a new project. The
        // Mixer has to be shown for the "mixer/strip/1" handle of the last case.
        LogicProject project = LogicProject::demo(Language::fr);
        project.mixerShown = true;
        startWith(project);
        const QString title = mainTitle();
        const Slot target = slot(c.handle);
        c.fault(*this);
        EXPECT_EQ(clickFails(target), c.error);
        EXPECT_EQ(mouse(), QStringList());
        QStringList expected = c.lines;
        // Only a line with %1 goes through arg(), because Qt prints a warning when a string has no
        // place left for the argument.
        for (QString& line : expected)
            line = line.contains("%1") ? line.arg(title) : line;
        EXPECT_EQ(joined(lines()), joined(expected));
    }
}

TEST_F(LogicGuardedClickTest, AMovedSlotIsClickedAtItsNewCentreEvenJustOutsideTheMixersVisiblePart) {
    LogicProject project = LogicProject::demo(Language::fr);
    project.mixerShown = true;
    startWith(project);
    const QString handle = "mixer/strip/1/instrument";
    const Slot target = slot(handle);
    const QRectF area = ax("mixer/strips").frame().value();
    // The centre 1.5 pt left of the Mixer's visible part.
    const double offset = area.left() - 1.5 - target.frame.center().x();
    // With a visible part starting at x = 1000 and a slot centred at 1100, the offset is 1000 -
    // 1.5 - 1100 = -101.5 and the centre lands at 998.5: outside, but near enough for the click to
    // go out.
    logic->moveElement(handle, {offset, 0});
    // Worked out from the first reading, since target.frame keeps the old place; a driver that
    // clicked there would miss this centre.
    const QRectF moved = target.frame.translated(offset, 0);
    EXPECT_EQ(clickFails(target), std::nullopt);
    EXPECT_EQ(mouse(), click(moved.center()));
    // qint64() drops the fraction, so 998.5 is journaled as 998, while the click above is compared
    // at the unrounded centre.
    EXPECT_EQ(joined(lines()), joined({QStringLiteral("info: Cadre du slot relu avant le clic : (%1,%2 %3×%4), lu au "
                                                      "début : (%5,%6).")
                                           .arg(qint64(moved.x()))
                                           .arg(qint64(moved.y()))
                                           .arg(qint64(moved.width()))
                                           .arg(qint64(moved.height()))
                                           .arg(qint64(target.frame.x()))
                                           .arg(qint64(target.frame.y()))}));
}

TEST_F(LogicGuardedClickTest, TheHoverClickRestsOnTheArrowForTwoHundredMillisecondsFirst) {
    const Slot target = slot(instrument);
    // The arrow is aimed at 7 pt inside the right edge, at mid-height: a slot from x = 20 to 120
    // gives x = 113.
    const QPointF arrow(target.frame.right() - 7, target.frame.center().y());
    EXPECT_EQ(clickFails(target, true), std::nullopt);
    // mid(5) cuts the first word and its space from the click's first entry and keeps the
    // coordinates, so the move is expected at exactly the point then pressed.
    EXPECT_EQ(mouse(), QStringList{"move " + click(arrow).first().mid(5)} + click(arrow));
    const auto events = synth.log().mid(eventsBefore);
    // Stops the test before events[1] is read from a list too short to hold it.
    ASSERT_GE(events.size(), 2);
    // The pause lies between the move and the press. Exact equality is possible because the clock
    // is virtual.
    EXPECT_EQ(events[1].time - events[0].time, platform::Clock::Duration(200ms));
    EXPECT_EQ(lines(), QStringList());
}

TEST_F(LogicGuardedClickTest, DuringACaptureOnlyASlotOfTheTestTracksStripIsClicked) {
    struct Case {
        const char* name;
        std::function<void(LogicGuardedClickTest&)> change;
        std::optional<InsertionError> error;
        QStringList lines;
    };
    // Two separate checks are covered: the name of the inspector's strip, and whether the slot
    // still lies within that strip. The last case keeps the right name and fails on position
    // alone.
    const Case cases[] = {
        {"still on the test track", [](LogicGuardedClickTest&) {}, std::nullopt, {}},
        // Its element kept, the inspector's strip now shows another track.
        {"the inspector shows another track",
         [](LogicGuardedClickTest& t) { t.logic->rename("inspector/strip", "Voix"); },
         InsertionError::captureTrackNotSelected("Basse"),
         {"error: Tranche de l'inspecteur « Voix » au lieu de la piste de test « Basse »."}},
        {"the slot left the strip",
         [](LogicGuardedClickTest& t) {
             t.logic->moveElement(instrument, {200, 0});
         },
         InsertionError::captureTrackNotSelected("Basse"),
         {"error: Clic souris annulé : le slot visé n'est plus dans la tranche de la piste de test."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startWith(LogicProject::demo(Language::fr));
        // A value here puts the driver in a capture. "Basse" is the strip the demo project shows,
        // so the unchanged case passes.
        testTrack.setValue("Basse");
        const Slot target = slot(instrument);
        c.change(*this);
        EXPECT_EQ(clickFails(target), c.error);
        EXPECT_EQ(mouse(), c.error ? QStringList() : click(target.frame.center()));
        // The frame notice depends on the slot having moved, not on the capture check, so it is
        // left out before comparing.
        QStringList kept;
        for (const QString& line : lines())
            if (!line.startsWith("info: Cadre du slot relu"))
                kept << line;
        EXPECT_EQ(joined(kept), joined(c.lines));
    }
}

TEST_F(LogicGuardedClickTest, AMenuOpenedOnAnotherStripDuringACaptureIsClosedBeforeAnythingIsInserted) {
    const QStringList escape{"down 53 0", "up 53 0"};
    struct Case {
        const char* name;
        std::optional<QString> test;
        std::function<void(LogicGuardedClickTest&)> change;
        std::optional<InsertionError> error;
        QStringList keys;
        QStringList lines;
    };
    // The first and last cases make the same change of track and differ only in the test track:
    // without a capture the menu stays open, with one it is closed and the error thrown.
    const Case cases[] = {
        {"outside a capture",
         std::nullopt,
         [](LogicGuardedClickTest& t) { t.ax("track/2/radio").perform("AXPress"); },
         std::nullopt,
         {},
         {}},
        {"on the test track", "Basse", [](LogicGuardedClickTest&) {}, std::nullopt, {}, {}},
        {"no project window",
         "Basse",
         [](LogicGuardedClickTest& t) { t.ax("window/main/close").perform("AXPress"); },
         InsertionError(InsertionError::Case::noMainWindow),
         escape,
         {}},
        {"another strip",
         "Basse",
         [](LogicGuardedClickTest& t) { t.ax("track/2/radio").perform("AXPress"); },
         InsertionError::captureTrackNotSelected("Basse"),
         escape,
         {"error: Tranche de l'inspecteur « Voix » au lieu de la piste de test « Basse ».",
          "error: Menu ouvert via la flèche du slot, mais la tranche de l'inspecteur n'est plus la piste de test : "
          "menu fermé (Échap), rien n'est inséré."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startWith(LogicProject::demo(Language::fr));
        testTrack.setValue(c.test);
        c.change(*this);
        std::optional<InsertionError> error;
        try {
            // The text passed in opens the journal line of the refusal, which goes on with ", mais
            // la tranche de l'inspecteur…".
            driver->checkMenuOnAnnouncedStrip("Menu ouvert via la flèche du slot");
        } catch (const InsertionError& thrown) {
            error = thrown;
        }
        EXPECT_EQ(error, c.error);
        // Escape is expected even with no project window left to read the strip from: a menu that
        // can't be checked is closed too.
        EXPECT_EQ(keys(), c.keys);
        EXPECT_EQ(joined(lines()), joined(c.lines));
    }
}

TEST_F(LogicGuardedClickTest, TheOpenButtonOpensThePluginWindowPressedOrClickedAtItsCentre) {
    struct Case {
        const char* name;
        std::function<void(LogicGuardedClickTest&)> fault;
        bool clicked;
        QStringList lines;
    };
    // An acknowledgement that comes late counts as a press that worked, so no click follows it.
    // Only a refused press leads to the click on the button's centre.
    const Case cases[] = {
        {"pressed",
         [](LogicGuardedClickTest&) {},
         false,
         {"info: Ouverture de la fenêtre de « Alchemy » (bouton « open » du slot)."}},
        {"acknowledged late",
         [](LogicGuardedClickTest& t) { t.logic->acknowledgeLate(openButton, "AXPress"); },
         false,
         {"info: Ouverture de la fenêtre de « Alchemy » (bouton « open » du slot)."}},
        {"press refused",
         [](LogicGuardedClickTest& t) {
             t.logic->refuseAction(openButton, "AXPress", platform::ax::Error::ActionUnsupported);
         },
         true,
         {"info: AXPress refusé (-25206) : clic au centre du bouton « open » de « Alchemy »."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startWith(LogicProject::demo(Language::fr));
        c.fault(*this);
        const QRectF button = ax(openButton).frame().value();
        EXPECT_TRUE(driver->openPluginWindow(InsertionSlot::instrument, false));
        EXPECT_EQ(logic->windowHandles().size(), 1);
        EXPECT_EQ(mouse(), c.clicked ? click(button.center()) : QStringList());
        EXPECT_EQ(joined(lines()), joined(c.lines));
    }
}

// The press is refused and the inspector shows "Basse" while the test track is "Voix", so the
// fallback click meets the capture check. The result is false, not an exception: openPluginWindow
// lets no InsertionError out here.
TEST_F(LogicGuardedClickTest, TheFallbackClickOnTheOpenButtonIsGuardedAsAnyOther) {
    testTrack.setValue("Voix");
    logic->refuseAction(openButton, "AXPress", platform::ax::Error::ActionUnsupported);
    EXPECT_FALSE(driver->openPluginWindow(InsertionSlot::instrument, false));
    EXPECT_EQ(logic->windowHandles(), QStringList());
    EXPECT_EQ(mouse(), QStringList());
    EXPECT_EQ(joined(lines()),
              joined({"error: Tranche de l'inspecteur « Basse » au lieu de la piste de test « Voix »."}));
}

TEST_F(LogicGuardedClickTest, AMIDIEffectsWindowOpensFromTheLastLoadedOneWithItsActionsListed) {
    // Put straight into the simulated project without the driver; the journal is then cleared, so
    // the two lines counted below come from openPluginWindow alone.
    ASSERT_TRUE(logic->insertPlugin("inspector/strip/midiFx/0", "Arpeggiator"));
    logic->redrawStrip();
    journal.clear();
    EXPECT_TRUE(driver->openPluginWindow(InsertionSlot::midiFX, false));
    const QStringList kept = lines();
    ASSERT_EQ(kept.size(), 2) << joined(kept);
    EXPECT_TRUE(kept[0].startsWith("info: Actions AX du slot « Arpeggiator » — groupe : AXShowMenu · "))
        << joined(kept);
    EXPECT_EQ(kept[1], "info: Ouverture de la fenêtre de « Arpeggiator » (bouton « open » du slot).");
}

TEST_F(LogicGuardedClickTest, WithoutAnOpenButtonNothingIsPressedAndTheMissingLabelIsReported) {
    logic->hide(openButton);
    EXPECT_FALSE(driver->openPluginWindow(InsertionSlot::instrument, false));
    EXPECT_EQ(logic->windowHandles(), QStringList());
    const QStringList kept = lines();
    // last() needs a list that isn't empty, hence the ASSERT. The warning must also name what the
    // slot does contain, such as its check box, so that a changed label can be found from the
    // journal.
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_TRUE(kept.last().startsWith("warning: Libellé « bouton « open » du slot « Alchemy » » introuvable"))
        << joined(kept);
    EXPECT_TRUE(kept.last().contains("AXCheckBox « inactif »")) << joined(kept);
}

TEST_F(LogicGuardedClickTest, NoProjectWindowOrNoSlotOfThatKindOpensNothing) {
    // Asked while the window is still open, so that the refusal comes from the missing MIDI
    // effect. The instrument is asked for after the close, when only the window is missing.
    EXPECT_FALSE(driver->openPluginWindow(InsertionSlot::midiFX, false));
    ax("window/main/close").perform("AXPress");
    EXPECT_FALSE(driver->openPluginWindow(InsertionSlot::instrument, false));
    EXPECT_EQ(logic->windowHandles(), QStringList());
    EXPECT_EQ(mouse(), QStringList());
}

} // namespace
