// The switch of a Mono audio strip to Stereo with its input format button, against the simulated
// Logic in process on a virtual clock: what was pressed and clicked (the simulation's log and
// InputSynth's events), the journal word for word, the strip handed back.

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
using orvane::sim::logic::SimulatedLogic;
using Language = orvane::sim::logic::LogicTexts::Language;

namespace {

// Switches the input format of the selected strip and checks four things together: the actions the
// simulation logged, the mouse events, the journal and the strip handed back. `startOn` selects a
// track, a fault may then change how the button or the switch behaves, and `ensureStereo` runs the
// driver. A successful switch gives back the redrawn strip, a strip with nothing to switch gives
// nothing, and a button that stays mono ends in an exception.
const QString formatButton = QStringLiteral("inspector/strip/format");
constexpr int monoTrack = 2;   // "Voix"
constexpr int stereoTrack = 5; // "Caisse claire"

const QString monoLine = QStringLiteral("info: Format d'entrée de la piste : mono (« Mono »).");
const QString switchingLine =
    QStringLiteral("warning: Piste en Mono : Logic masque les effets stéréo uniquement. Passage en Stéréo…");

// The fixture is a public base because the fault functions below reach `logic` through a reference
// to this class, which protected inheritance would not allow.
class LogicStereoInputTest : public ::testing::Test, public LogicGuardFixture {
protected:
    // The French demo project is what makes the button labels in the expected journal read "Mono"
    // and "Stéréo".
    void startOn(int track) {
        LogicProject project = LogicProject::demo(Language::fr);
        project.selected = track;
        startWith(project);
    }
    // The presses and clicks the simulation took on the format buttons, and its switches.
    QStringList formatActions() const {
        // Keeps the log order, so a press can be checked to come before its switch. For example,
        // "press inspector/strip/format AXPress" is kept for its path and "input 2 stereo" for its
        // prefix.
        QStringList actions;
        for (const QString& entry : logic->log())
            if (entry.contains(QLatin1String("/format")) || entry.startsWith(QLatin1String("input ")))
                actions << entry;
        return actions;
    }
    std::optional<AXNode> ensureStereo(const AXNode& strip) {
        return driver->ensureStereoInput(strip, window(), frame());
    }
};

TEST_F(LogicStereoInputTest, AMonoStripIsSwitchedAndReadAgain) {
    struct Case {
        const char* name;
        std::function<void(LogicStereoInputTest&)> fault;
        QStringList actions;
        bool clicked;
        QStringList lines;
    };
    const QString press = "press " + formatButton + " AXPress";
    const QString switched = QStringLiteral("input %1 stereo").arg(monoTrack);
    const Case cases[] = {
        {"the first press works",
         [](LogicStereoInputTest&) {},
         {press, switched},
         false,
         {monoLine, switchingLine, "success: Piste passée en Stéréo (clic 1)."}},
        {"a press acknowledged late is not clicked again",
         [](LogicStereoInputTest& t) { t.logic->acknowledgeLate(formatButton, "AXPress"); },
         {press, switched},
         false,
         {monoLine, switchingLine, "success: Piste passée en Stéréo (clic 1)."}},
        {"a refused press, then a click on the button",
         [](LogicStereoInputTest& t) { t.logic->refuseAction(formatButton, "AXPress", platform::ax::Error::Failure); },
         {"refused " + formatButton + " AXPress -25200", "click " + formatButton, switched},
         true,
         {monoLine, switchingLine, "success: Piste passée en Stéréo (clic 1)."}},
        {"a format unreadable after the switch",
         [](LogicStereoInputTest& t) {
             // The third value makes the format unreadable after the switch; the tests further
             // down set the second one instead to keep the button on mono.
             t.logic->setFormatSwitch({100ms, false, true});
         },
         {press, switched},
         false,
         {monoLine, switchingLine, "warning: Format relu illisible après le clic : on suppose la piste en Stéréo."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOn(monoTrack);
        c.fault(*this);
        // The strip and the button's frame are read before the switch, because Logic's redraw
        // replaces these elements.
        const AXNode given = ax("inspector/strip");
        const QRectF button = ax(formatButton).frame().value();

        const std::optional<AXNode> strip = ensureStereo(given);

        // A refused press and the mouse click that follows belong to one attempt, which is why the
        // journal still says "clic 1". A press acknowledged late counts as done: a second one
        // could switch the strip back.
        EXPECT_EQ(formatActions(), c.actions) << joined(formatActions());
        EXPECT_EQ(mouse(), c.clicked ? click(button.center()) : QStringList()) << joined(mouse());
        EXPECT_EQ(lines(), c.lines) << joined(journal);
        // Read from the simulation itself, so this also confirms the case where the driver can
        // merely assume the format.
        EXPECT_EQ(logic->project().track(monoTrack)->strip.input, LogicProject::Input::stereo);
        // Logic drew the strip anew after the switch: the strip handed back is the new one.
        ASSERT_TRUE(strip.has_value());
        EXPECT_NE(*strip, given);
        EXPECT_EQ(*strip, ax("inspector/strip"));
    }
}

TEST_F(LogicStereoInputTest, NothingIsPressedWhenThereIsNothingToSwitch) {
    struct Case {
        const char* name;
        int track;
        QStringList lines;
    };
    const Case cases[] = {
        {"a stereo strip", stereoTrack, {"info: Format d'entrée de la piste : stereo (« Stéréo »)."}},
        {"an instrument strip, without a format button",
         1,
         {"info: Bouton de format d'entrée introuvable sur la tranche (piste non audio ?)."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOn(c.track);
        // An empty result means that no switch took place and there is no new strip to hand back;
        // it is not an error, and the journal line gives the reason.
        EXPECT_EQ(ensureStereo(ax("inspector/strip")), std::nullopt);
        EXPECT_EQ(formatActions(), QStringList()) << joined(formatActions());
        EXPECT_EQ(mouse(), QStringList());
        EXPECT_EQ(lines(), c.lines) << joined(journal);
    }
}

TEST_F(LogicStereoInputTest, AButtonThatStaysMonoIsPressedThreeTimesThenTheSwitchFails) {
    startOn(monoTrack);
    logic->setFormatSwitch({100ms, true, false});
    const auto start = clock.now();

    try {
        ensureStereo(ax("inspector/strip"));
        FAIL() << "the switch did not fail";
    } catch (const InsertionError& error) {
        EXPECT_EQ(error, InsertionError(InsertionError::Case::stereoSwitchFailed));
    }

    const QString press = "press " + formatButton + " AXPress";
    EXPECT_EQ(formatActions(), (QStringList{press, press, press})) << joined(formatActions());
    // The three attempts take 4500 ms in all, so 1500 ms each. The equality can be exact because
    // the clock is virtual; changing a wait or the number of attempts changes this figure.
    EXPECT_EQ(clock.now() - start, 4500ms);
    // The presses were accepted, so the mouse is not used: clicking replaces a press that fails,
    // not one without effect.
    EXPECT_EQ(mouse(), QStringList());
    EXPECT_EQ(lines(), (QStringList{monoLine, switchingLine})) << joined(journal);
    EXPECT_EQ(logic->project().track(monoTrack)->strip.input, LogicProject::Input::mono);
}

// Logic draws the strip anew after the first press, without a format button this time: the next
// clicks aim at the button found first, an element no longer there whose press fails, at its centre.
TEST_F(LogicStereoInputTest, TheFirstButtonIsAimedAtWhenTheStripReadAgainHasNone) {
    startOn(monoTrack);
    logic->setFormatSwitch({100ms, true, false});
    // Set to run after the first press but well before the next attempt, so that the later
    // attempts are the ones that find no button.
    logic->after(50ms, [this] {
        logic->hide(formatButton);
        logic->redrawStrip();
    });
    // Read while the button is still there; after the redraw its frame could no longer be asked
    // for.
    const QPointF centre = ax(formatButton).frame().value().center();

    EXPECT_THROW(ensureStereo(ax("inspector/strip")), InsertionError);

    EXPECT_EQ(formatActions(), QStringList{"press " + formatButton + " AXPress"}) << joined(formatActions());
    // One press and two clicks make up the three attempts. The failed presses on the vanished
    // element leave no log entry, so the clicks are their only trace.
    EXPECT_EQ(mouse(), click(centre) + click(centre)) << joined(mouse());
    EXPECT_EQ(lines(), (QStringList{monoLine, switchingLine})) << joined(journal);
}

} // namespace
