// The simulated Logic as a capture run meets it: a default-named track renamed after the
// instrument it receives, the user renaming or deleting a track or closing the main window, and
// the integrated Mixer's selection written, or refused with a chosen error.

#include "platform/ax/Application.h"
#include "platform/ax/Node.h"
#include "platform/fakes/VirtualClock.h"
#include "sim/logic/SimulatedLogic.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::platform;
using namespace orvane::platform::ax;
using namespace orvane::sim::logic;

namespace {

class SimulatedLogicCaptureRunTest : public ::testing::Test {
protected:
    static LogicProject project() {
        LogicProject project = LogicProject::demo();
        project.mixerShown = true;
        return project;
    }
    QString header(int number) const {
        return logic.node(QStringLiteral("track/%1/name").arg(number))->value("AXDescription")->asString().value_or("");
    }
    QString inspector() const { return logic.node("inspector/strip")->value("AXDescription")->asString().value_or(""); }
    Error writeMixerSelection(const QList<int>& numbers) {
        Value::List strips;
        for (int number : numbers)
            strips.push_back(logic.node(QStringLiteral("mixer/strip/%1").arg(number))->element());
        return app->setAttributeValue(*logic.node("mixer/strips"), "AXSelectedChildren", Value(std::move(strips)), {});
    }

    VirtualClock clock;
    SimulatedLogic logic{project(), 4321, clock};
    std::shared_ptr<Application> app = logic.application();
};

TEST_F(SimulatedLogicCaptureRunTest, OnlyADefaultNamedTrackTakesItsInstrumentsNameAndOnlyWhenSet) {
    ASSERT_EQ(app->performAction(*logic.node("menu/track/newSoftwareInstrumentTrack"), "AXPress", {}), Error::Success);
    clock.sleep(std::chrono::seconds(1));
    logic.runDueReactions();
    const int created = logic.project().selected;
    ASSERT_EQ(logic.project().track(created)->name, "Inst 8");
    ASSERT_TRUE(logic.insertPlugin("inspector/strip/instrument", "Sculpture"));
    EXPECT_EQ(logic.project().track(created)->name, "Inst 8");

    logic.setRenamedToInstrument(true);
    ASSERT_TRUE(logic.insertPlugin("inspector/strip/instrument", "Alchemy"));
    EXPECT_EQ(logic.project().track(created)->name, "Alchemy");
    EXPECT_EQ(header(created), "Alchemy");
    EXPECT_EQ(inspector(), "Alchemy");

    // A track of the user's own name keeps it.
    ASSERT_TRUE(logic.insertPlugin("inspector/strip/instrument", "Retro Synth"));
    EXPECT_EQ(logic.project().track(created)->name, "Alchemy");
}

TEST_F(SimulatedLogicCaptureRunTest, TheUserRenamesDeletesAndClosesWithoutLogicsQuestion) {
    logic.renameTrack(1, "Basse fretless");
    EXPECT_EQ(header(1), "Basse fretless");
    EXPECT_EQ(inspector(), "Basse fretless");

    logic.markToConfirm(2);
    logic.deleteTrackNow(2);
    EXPECT_EQ(logic.project().track(2), nullptr);
    EXPECT_FALSE(logic.dialogShown());

    logic.closeMainWindow();
    EXPECT_FALSE(logic.mainWindowShown());
    EXPECT_EQ(logic.node("window/main"), nullptr);
}

TEST_F(SimulatedLogicCaptureRunTest, AMixerSelectionWriteSelectsTheStripsTrackUnlessRefused) {
    EXPECT_EQ(writeMixerSelection({2}), Error::Success);
    EXPECT_EQ(logic.project().selected, 2);
    EXPECT_EQ(inspector(), "Voix");
    EXPECT_TRUE(logic.log().contains("mixer select 2"));

    logic.setMixerSelectionRefused(Error::CannotComplete);
    EXPECT_EQ(writeMixerSelection({1}), Error::CannotComplete);
    EXPECT_EQ(logic.project().selected, 2);

    logic.setMixerSelectionRefused(std::nullopt);
    EXPECT_EQ(writeMixerSelection({1, 4}), Error::Success);
    const auto selected = logic.node("mixer/strips")->value("AXSelectedChildren");
    ASSERT_TRUE(selected && selected->asList());
    EXPECT_EQ(selected->asList()->size(), 2u);
}

} // namespace
