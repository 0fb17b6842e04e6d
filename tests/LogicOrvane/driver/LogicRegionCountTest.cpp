// The regions of a track counted on its lane in hand-built windows: the lane known by the header's
// description, the Browser's copy passed over, and a walk that stops at its cap before the lane
// answering none rather than zero.

#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/StackReplacement.h"
#include "tests/LogicOrvane/driver/LogicTreeFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orvane;
using namespace orvane::logic;
using orvane::logic::testing::LogicTreeFixture;

namespace {

// Public: the table's builders use them.
class LogicRegionCountTest : public ::testing::Test, public LogicTreeFixture {
public:
    // A lane described as the header, holding `regions` regions and a playhead.
    void lane(const NodePtr& parent, int regions, const QString& description = "Piste 3 « Kick »") {
        const NodePtr made = add("AXLayoutArea", {{"AXDescription", description}}, QRectF(300, 200, 900, 40), parent);
        for (int index = 0; index < regions; ++index)
            add("AXLayoutItem", {{"AXDescription", QStringLiteral("Région %1").arg(index + 1)}}, {}, made);
        add("AXValueIndicator", {}, {}, made);
    }
    // `count` empty groups, as a busy interface's elements met before the lanes.
    void filler(const NodePtr& parent, int count) {
        for (int index = 0; index < count; ++index)
            add("AXGroup", {}, {}, parent);
    }
};

TEST_F(LogicRegionCountTest, RegionsAreTheLaneItemsAndAWalkStoppedShortCountsNone) {
    const TrackHeader kick{"Kick", "Piste 3 « Kick »", true, false, false};
    const struct {
        const char* name;
        std::function<void(LogicRegionCountTest&, const NodePtr& window)> build;
        TrackHeader header;
        std::optional<qint64> regions;
        bool browserSkipped;
    } cases[] = {
        {"its lane", [](LogicRegionCountTest& t, const NodePtr& w) { t.lane(t.add("AXGroup", {}, {}, w), 3); }, kick, 3,
         false},
        {"another track's lane only",
         [](LogicRegionCountTest& t, const NodePtr& w) { t.lane(w, 2, "Piste 4 « Snare »"); }, kick, 0, false},
        {"the Browser's lane passed over",
         [](LogicRegionCountTest& t, const NodePtr& w) {
             t.lane(t.add("AXGroup", {{"AXDescription", "Library"}}, {}, w), 5);
             t.lane(t.add("AXGroup", {}, {}, w), 1);
         },
         kick, 1, true},
        {"the lane past 10,000 elements",
         [](LogicRegionCountTest& t, const NodePtr& w) {
             t.filler(w, 9999);
             t.lane(t.add("AXGroup", {}, {}, w), 2);
         },
         kick, std::nullopt, false},
        {"the lane just within them",
         [](LogicRegionCountTest& t, const NodePtr& w) {
             t.filler(w, 9997);
             t.lane(w, 2);
         },
         kick, 2, false},
        {"a header without a description", [](LogicRegionCountTest& t, const NodePtr& w) { t.lane(w, 2, ""); },
         TrackHeader{"Kick", "", true, false, false}, std::nullopt, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        for (const NodePtr& old : windows)
            old->removeFromParent();
        windows.clear();
        journal.clear();
        driver.reset();
        const NodePtr made = window("Rythmes - Pistes");
        each.build(*this, made);
        EXPECT_EQ(driver().stackReplacement().regionCount(each.header, ax(made)), each.regions);
        EXPECT_EQ(driver().browser().skipLogged(), each.browserSkipped);
    }
}

} // namespace
