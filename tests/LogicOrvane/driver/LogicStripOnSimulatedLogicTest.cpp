// The driver's channel-strip recognisers against the strip the simulated Logic shows, in each of
// its languages and in the looks where Logic's words are missing.

#include "LogicOrvane/driver/Controls.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/StripSlots.h"
#include "platform/ax/Node.h"
#include "tests/LogicOrvane/driver/LogicDriverFixture.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::logic;
using orvane::logic::testing::LogicDriverFixture;
using orvane::sim::logic::LogicProject;
using orvane::sim::logic::LogicTexts;
using orvane::sim::logic::SimulatedLogic;
using Language = LogicTexts::Language;

namespace {

// Each test starts a project, sets the look of the strip, then hands the simulation's elements to
// the recognisers. The results are compared with the elements behind the simulation's handles, so
// a button confused with its neighbour is caught.
class LogicStripOnSimulatedLogicTest : public ::testing::Test, protected LogicDriverFixture {
protected:
    void startWith(const LogicProject& project) {
        // A second call in the same test replaces the simulation and registers the new
        // application, so elements and handles have to be looked up again after it.
        logic = std::make_unique<SimulatedLogic>(project, pid, clock);
        accessibility.addApplication(logic->application());
    }
    AXNode ax(const QString& handle) const {
        const auto node = logic->node(handle);
        EXPECT_TRUE(node) << handle.toStdString();
        return AXNode(node->element());
    }
    // The selected strip's slots top to bottom as the driver reads them, so that the simulation's
    // texts and the driver's table are checked against each other.
    QList<StripSlot> stripSlots() {
        // A driver is made for each reading and its log is discarded, so nothing learnt in one
        // language reaches the next.
        LogicProDriver driver(
            pid, [](LogLevel, const QString&) {}, services());
        return driver.stripSlots(ax(QStringLiteral("inspector/strip")));
    }
    static QList<QString> names(const QList<StripSlot>& slotList) {
        QList<QString> found;
        // An empty slot has no plug-in name and is written as a dash, which lets the tests check
        // where it stands in the list.
        for (const StripSlot& slot : slotList)
            found << slot.pluginName.value_or(QStringLiteral("—"));
        return found;
    }
};

TEST_F(LogicStripOnSimulatedLogicTest, ALoadedSlotsControlsAreFoundByTheirWordsInEachLanguage) {
    for (const Language language : {Language::en, Language::fr, Language::de, Language::es, Language::it}) {
        SCOPED_TRACE(LogicTexts::code(language).toStdString());
        startWith(LogicProject::demo(language));
        const auto controls = slotControls(childrenWithSnapshots(ax("inspector/strip/audioFx/0")));
        ASSERT_TRUE(controls);
        // Found by words and not by structure: a translation lacking in the driver's table would
        // turn this false even if the right buttons were still found.
        EXPECT_TRUE(controls->matchedByLabels);
        EXPECT_EQ(controls->listButton, ax("inspector/strip/audioFx/0/list"));
        EXPECT_EQ(controls->openButton, ax("inspector/strip/audioFx/0/open"));
    }
}

TEST_F(LogicStripOnSimulatedLogicTest, UnnamedControlsAreToldApartByTheArrowsCustomAction) {
    startWith(LogicProject::demo(Language::fr));
    // Without words, the list button can still be known by the custom action it carries, and the
    // open button is then the other one.
    logic->setStripLook({.unnamedPluginControls = true});
    const auto controls = slotControls(childrenWithSnapshots(ax("inspector/strip/instrument")));
    ASSERT_TRUE(controls);
    EXPECT_FALSE(controls->matchedByLabels);
    // The words are gone but the two buttons must not be swapped: a clean-up goes through the list
    // button's menu, while the other one opens a plug-in window.
    EXPECT_EQ(controls->listButton, ax("inspector/strip/instrument/list"));
    EXPECT_EQ(controls->openButton, ax("inspector/strip/instrument/open"));
    // Nothing worded: the caller reports the missing words from empty texts.
    EXPECT_EQ(controls->listText, std::nullopt);
    EXPECT_EQ(controls->bypassText, std::nullopt);
    // Pressing the button taken for « open » opens the plug-in's window.
    ASSERT_EQ(controls->openButton->perform(QStringLiteral("AXPress")), platform::ax::Error::Success);
    EXPECT_TRUE(logic->log().contains(QStringLiteral("open Alchemy")));
}

TEST_F(LogicStripOnSimulatedLogicTest, AudioEffectsAreTheRunBelowTheInstrumentWhateverTheEmptySlotsWordsAreIn) {
    for (const Language language : {Language::en, Language::fr, Language::de, Language::es, Language::it})
        for (const bool byHelp : {false, true}) {
            SCOPED_TRACE(LogicTexts::code(language).toStdString() + (byHelp ? " by help" : " by description"));
            LogicProject project = LogicProject::demo(language);
            // Two effects are loaded in slots 0 and 1, so the empty slot that ends the run is
            // audioFx/2, the handle used below.
            project.track(1)->strip.audioFx = {QStringLiteral("Compressor"), QStringLiteral("Channel EQ")};
            startWith(project);
            logic->setStripLook({.emptySlotsByHelp = byHelp});
            const QList<StripSlot> slotList = stripSlots();
            const AXNode::Snapshot empty = ax("inspector/strip/audioFx/2").snapshot();
            // Checks the simulation first: if the description were still there in the help look,
            // the rest would pass without trying the help text at all.
            EXPECT_EQ(empty.description.has_value(), !byHelp);
            // The empty MIDI FX slot above the instrument is the anchor the effects are read below.
            ASSERT_EQ(slotList.first().emptyKind, InsertionSlot::midiFX);
            const auto effects = audioEffectSlots(slotList);
            ASSERT_TRUE(effects);
            // The run includes the empty slot at its end, since that is where a further effect
            // would go, and leaves out the instrument above.
            EXPECT_EQ(names(*effects), (QList<QString>{"Compressor", "Channel EQ", "—"}));
            EXPECT_EQ(effects->last().node, ax("inspector/strip/audioFx/2"));
            EXPECT_EQ(drumMachineDesignerSlot(slotList), std::nullopt);
        }
}

TEST_F(LogicStripOnSimulatedLogicTest, ADrumMachineDesignerSlotIsFoundAndKeptOutOfTheAudioEffects) {
    LogicProject project = LogicProject::demo(Language::it);
    LogicProject::Track* stack = project.track(3);
    // The designer sits in the instrument slot and looks like any loaded plug-in. It is told apart
    // by its name, and would otherwise be read as the first audio effect.
    stack->strip.instrument = QStringLiteral("Drum Machine Designer");
    stack->strip.audioFx = {QStringLiteral("ChromaVerb")};
    project.selected = 3;
    startWith(project);
    const QList<StripSlot> slotList = stripSlots();
    const auto designer = drumMachineDesignerSlot(slotList);
    ASSERT_TRUE(designer);
    EXPECT_EQ(designer->node, ax("inspector/strip/instrument"));
    const auto effects = audioEffectSlots(slotList);
    ASSERT_TRUE(effects);
    // Without an empty MIDI FX slot as anchor, the run of effects starts below the designer's
    // slot.
    EXPECT_EQ(names(*effects), (QList<QString>{"ChromaVerb", "—"}));
    // No MIDI FX slot on such a stack: no loaded MIDI effects to read either.
    EXPECT_EQ(loadedMIDIEffectSlots(slotList), std::nullopt);
}

TEST_F(LogicStripOnSimulatedLogicTest, TheInputFormatButtonIsFoundByItsWordsOrByItsPlaceBesideTheInputSlot) {
    // The rows cross the two ways of finding the button with the two formats, so a recogniser that
    // gave the same format whatever it saw would fail.
    const struct {
        Language language;
        bool byPosition;
        LogicProject::Input input;
        InputFormat expected;
    } cases[] = {
        {Language::fr, false, LogicProject::Input::mono, InputFormat::mono},
        {Language::es, false, LogicProject::Input::stereo, InputFormat::stereo},
        {Language::de, true, LogicProject::Input::stereo, InputFormat::stereo},
        {Language::it, true, LogicProject::Input::mono, InputFormat::mono},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(LogicTexts::code(c.language).toStdString() + (c.byPosition ? " by position" : " by words"));
        LogicProject project = LogicProject::demo(c.language);
        // Track 2 is the one with an input slot. The demo's own selection, used at the end, is an
        // instrument track and has none.
        project.selected = 2;
        project.track(2)->strip.input = c.input;
        startWith(project);
        logic->setStripLook({.formatByPositionOnly = c.byPosition});
        // Makes sure that the simulation has really hidden the words in the rows that go by
        // position, and has kept them in the others.
        EXPECT_EQ(ax("inspector/strip/format").snapshot().description.has_value(), !c.byPosition);
        const auto control = inputFormatControl(ax("inspector/strip"));
        ASSERT_TRUE(control);
        EXPECT_EQ(control->first, ax("inspector/strip/format"));
        // The control comes as the button together with the snapshot it was recognised from, and
        // the format is read from that snapshot.
        EXPECT_EQ(inputFormat(control->second), c.expected);
    }
    // A strip without an input slot has no format button.
    LogicProject project = LogicProject::demo(Language::fr);
    startWith(project);
    EXPECT_EQ(inputFormatControl(ax("inspector/strip")), std::nullopt);
}

} // namespace
