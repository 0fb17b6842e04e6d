// The simulated Logic's slots emptied from their menu's No Plug-in item: which slot of which track,
// how the item shows, and the removal at once, late or never, on virtual time.

#include "tests/sim/logic/SimulatedLogicFixture.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace orvane;
using namespace orvane::platform;
using namespace orvane::platform::ax;
using namespace orvane::sim::logic;
using namespace std::chrono_literals;
using orvane::sim::logic::testing::SimulatedLogicFixture;
using Strip = LogicProject::Strip;

namespace {

// The demo with the Mixer shown and "Basse" (selected) holding three effects.
LogicProject project() {
    LogicProject made = LogicProject::demo();
    made.mixerShown = true;
    // Three effects, so that slot 1 is a middle one and slot 2 the last: the cases below tell
    // these two removals apart.
    made.track(1)->strip.audioFx = {"Channel EQ", "Compressor", "ChromaVerb"};
    return made;
}

// Each test, or each case of a table, builds its own CleanupLogic, so removals never carry over
// from one case to the next. A removal goes through the slot's menu as a user's would: choose()
// opens it, presses an item and runs what is due at once, and strip() then reads the result from
// the project.
struct CleanupLogic : SimulatedLogicFixture {
    CleanupLogic() : SimulatedLogicFixture(project()) {}
    // The slot's menu opened, then its item `index` pressed.
    void choose(const QString& slot, int index) {
        // An ASSERT that fails here returns from choose() only; the calling test goes on to its
        // own checks.
        ASSERT_EQ(press(slot, "AXShowMenu"), Error::Success);
        // Gives the menu time to open before its items are looked up.
        wait(300ms);
        ASSERT_TRUE(logic.node("slotMenu")) << slot.toStdString();
        ASSERT_EQ(press(QStringLiteral("slotMenu/%1").arg(index)), Error::Success);
        // No time passes, but reactions already due run. An immediate removal is therefore done on
        // return, while a delayed one is still pending.
        wait(0ms);
    }
    Strip strip(int track) const { return logic.project().track(track)->strip; }
};

TEST(SimulatedLogicCleanupTest, NoPluginEmptiesTheSlotItWasOpenedFromOnItsOwnTrack) {
    const struct {
        const char* name;
        // Pressed one after the other on the same Logic. In the second case, slot 1 leaves
        // {"Channel EQ", "", "ChromaVerb"}; emptying slot 2 then drops the empty place above it
        // too, and only "Channel EQ" is left.
        QStringList handles;
        int track;
        Strip after;
    } cases[] = {
        {"a middle effect leaves its place empty",
         {"inspector/strip/audioFx/1"},
         1,
         {{}, "Alchemy", {"Channel EQ", "", "ChromaVerb"}, LogicProject::Input::stereo}},
        {"the last one takes the empty places above it along",
         {"inspector/strip/audioFx/1", "inspector/strip/audioFx/2"},
         1,
         {{}, "Alchemy", {"Channel EQ"}, LogicProject::Input::stereo}},
        {"the instrument", {"inspector/strip/instrument"}, 1, {{}, {}, project().track(1)->strip.audioFx, {}}},
        {"a Mixer strip's slot, on its own track", {"mixer/strip/6/audioFx/0"}, 6, {{}, {}, {}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CleanupLogic sim;
        for (const QString& slot : c.handles)
            sim.choose(slot, 0);
        Strip expected = c.after;
        // The format is taken from the result, so these cases check the slots only and the input
        // written in the table carries no weight.
        expected.input = sim.strip(c.track).input;
        EXPECT_EQ(sim.strip(c.track), expected);
        EXPECT_FALSE(sim.logic.node("slotMenu"));
        // Track 1 is the selected one. A removal from another track's Mixer strip must not fall on
        // it.
        if (c.track != 1) {
            EXPECT_EQ(sim.strip(1), project().track(1)->strip);
        }
    }
}

TEST(SimulatedLogicCleanupTest, TheItemShowsByItsPlaceBelowASearchFieldAndTheSlotEmptiesLateOrNever) {
    CleanupLogic sim;
    sim.logic.setNoPluginItem(SimulatedLogic::NoPluginItem::byPosition);
    sim.logic.setRemovalDelay(500ms);
    // In this look place 0 holds the search field and the removing item comes at place 1, so
    // pressing 0 removes nothing and leaves the menu open for the press below.
    sim.choose("inspector/strip/audioFx/2", 0);
    // The search field takes nothing.
    ASSERT_TRUE(sim.logic.node("slotMenu/0/field"));
    EXPECT_EQ(sim.logic.node("slotMenu/0/field")->value("AXRole"), Value("AXSearchField"));
    EXPECT_TRUE(sim.logic.node("slotMenu"));
    EXPECT_EQ(sim.logic.node("slotMenu/1")->value("AXTitle"), Value("(aucun)"));
    ASSERT_EQ(sim.press("slotMenu/1"), Error::Success);
    sim.wait(400ms);
    // 400 ms after the press the slot is still full; the next 100 ms reach the delay of 500 ms
    // exactly, and that is enough.
    EXPECT_EQ(sim.strip(1).audioFx.size(), 3);
    sim.wait(100ms);
    EXPECT_EQ(sim.strip(1).audioFx, (QStringList{"Channel EQ", "Compressor"}));

    // No delay at all means that the removal never comes, unlike 0 ms, which means at once.
    sim.logic.setRemovalDelay(std::nullopt);
    // Without the item, place 0 is a category, so code that presses by position alone would open a
    // submenu and empty nothing.
    sim.logic.setNoPluginItem(SimulatedLogic::NoPluginItem::absent);
    sim.choose("inspector/strip/audioFx/1", 0);
    EXPECT_EQ(sim.strip(1).audioFx, (QStringList{"Channel EQ", "Compressor"}));
    EXPECT_TRUE(sim.logic.node("slotMenu")) << "the first item opens a category";
    sim.logic.setNoPluginItem(SimulatedLogic::NoPluginItem::worded);
    sim.choose("inspector/strip/audioFx/1", 0);
    sim.wait(10s);
    EXPECT_EQ(sim.strip(1).audioFx, (QStringList{"Channel EQ", "Compressor"}));
    // The slot looks the same whether the press was ignored or never arrived; the log line shows
    // that it was received.
    EXPECT_TRUE(sim.logic.log().contains("remove ignored inspector/strip/audioFx/1"));
}

} // namespace
