/*
 * Checks the geometry of a card carousel and the model that decides which card is centred and when
 * a plugin is inserted. The metrics are computed from the view size and a card's distance from the
 * centre. The model reports through two callbacks, one for insertions and one for moves, which the
 * fixture records in lists. Its virtual clock lets the tests stop just before and exactly at the
 * 0.6 s wait after a click.
 */
#include "OrvaneCore/layouts/CoverFlowModel.h"
#include "OrvaneCore/layouts/CoverFlowMetrics.h"

#include "platform/fakes/VirtualClock.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace std::chrono_literals;

namespace {

TEST(CoverFlowMetricsTest, CardSizeFollowsTheViewWithinItsLimits) {
    // The width is 0.42 × 1000 = 420 and the height 420 / 1.6 = 262.5. The margin (1000 - 420) / 2
    // = 290 lets the first card sit in the middle.
    const CoverFlowMetrics m = CoverFlowMetrics::of({1000, 700}, false);
    EXPECT_DOUBLE_EQ(m.cardWidth, 420);
    EXPECT_DOUBLE_EQ(m.cardHeight, 262.5);
    EXPECT_DOUBLE_EQ(m.step, 438);
    EXPECT_DOUBLE_EQ(m.sideMargin, 290);
    EXPECT_DOUBLE_EQ(CoverFlowMetrics::of({1000, 700}, true).step, 446);
    struct Case {
        QSizeF size;
        qreal width;
    };
    // One case per limit: 0.42 × 400 = 168 is raised to 200, 0.42 × 3000 = 1260 is cut to 680, and
    // the low height of 300 brings 420 down to 240.
    for (const Case& c : {Case{{400, 600}, 200}, {{3000, 1200}, 680}, {{1000, 300}, 240}})
        EXPECT_DOUBLE_EQ(CoverFlowMetrics::of(c.size, false).cardWidth, c.width) << c.size.width();
    // The card is wider than this view, so half the difference would be negative; the margin stops
    // at 0.
    EXPECT_DOUBLE_EQ(CoverFlowMetrics::of({150, 600}, false).sideMargin, 0);
}

TEST(CoverFlowMetricsTest, TheCardEffectByDistance) {
    const CoverFlowMetrics m = CoverFlowMetrics::of({1000, 700}, false);
    const qreal w = m.cardWidth;
    struct Case {
        qreal t;
        CoverFlowMetrics::CardEffect effect;
    };
    // Each value grows with distance up to its own limit: the angle to 1 card, scale and
    // brightness to 3, the offset to 4. At 0.5, scale is 1 - 0.13 × 0.5 = 0.935 and the angle is
    // -21, half of 42. Angle and offset take the opposite sign of t.
    for (const Case& c : {Case{0, {1, 0, 0, 0, 1}},
                          {-1, {0.87, 42, 0.16 * w, -0.12, 1}},
                          {-3, {0.61, 42, 0.48 * w, -0.36, 0.7}},
                          {-4, {0.61, 42, 0.64 * w, -0.36, 0.1}},
                          {-9, {0.61, 42, 0.64 * w, -0.36, 0.1}},
                          {0.5, {0.935, -21, -0.08 * w, -0.06, 1}},
                          {6, {0.61, -42, -0.64 * w, -0.36, 0.1}}}) {
        const CoverFlowMetrics::CardEffect e = m.effect(c.t);
        EXPECT_NEAR(e.scale, c.effect.scale, 1e-9) << c.t;
        EXPECT_NEAR(e.angle, c.effect.angle, 1e-9) << c.t;
        EXPECT_NEAR(e.offset, c.effect.offset, 1e-9) << c.t;
        EXPECT_NEAR(e.brightness, c.effect.brightness, 1e-9) << c.t;
        EXPECT_NEAR(e.opacity, c.effect.opacity, 1e-9) << c.t;
    }
}

// Without names the family gets a single variant named after its id, so inserting family "c"
// records "c".
PluginFamily family(const QString& id, QStringList names = {}) {
    if (names.isEmpty())
        names = {id};
    PluginFamily f{.id = id, .baseName = id + " base"};
    for (const QString& name : names)
        f.variants << AudioPlugin{.id = name, .name = name, .manufacturer = "Acme", .detectedType = PluginType::effect};
    return f;
}

class CoverFlowModelTest : public ::testing::Test {
protected:
    // Each test starts with "a" centred and one unanimated move already in moves.
    CoverFlowModelTest() { model.setFamilies({family("a"), family("b"), family("c")}); }

    QString centered() const { return model.centeredID().value_or("—"); }

    platform::VirtualClock clock;
    QStringList inserted;
    QList<bool> moves; // animated or not
    CoverFlowModel model{clock, [this](const AudioPlugin& plugin) { inserted << plugin.name; },
                         [this](bool animated) { moves << animated; }};
};

TEST_F(CoverFlowModelTest, ArrowsAndTheWheelMoveWithinTheList) {
    EXPECT_EQ(centered(), "a");
    EXPECT_EQ(moves, QList<bool>({false}));
    model.move(-1);
    // A move past the end that changes nothing isn't reported, so moves gains no entry for it.
    EXPECT_EQ(centered(), "a");
    model.move(1);
    // From b, five steps are cut short at c and count as one move.
    model.move(5);
    EXPECT_EQ(centered(), "c");
    EXPECT_EQ(moves, QList<bool>({false, true, true}));

    struct Case {
        qreal dx, dy;
        bool precise, hovering;
        CoverFlowModel::Wheel answer;
        QString centered;
    };
    using W = CoverFlowModel::Wheel;
    // The rows share one model, so each starts from the card the previous row left centred; the
    // first starts from c. Small deltas, precise devices and a pointer outside the view are passed
    // on without moving.
    for (const Case& c : {Case{0, 1, false, true, W::consumed, "b"}, // +1: the previous card
                          {0, -1, false, true, W::consumed, "c"},
                          {0, 0.05, false, true, W::passedOn, "c"},
                          {0, 5, true, true, W::passedOn, "c"},
                          {0, 5, false, false, W::passedOn, "c"},
                          {3, -1, false, true, W::consumed, "b"},  // the larger delta
                          {2, -2, false, true, W::consumed, "c"}}) // equal: the vertical one
    {
        EXPECT_EQ(model.wheel(c.dx, c.dy, c.precise, c.hovering), c.answer) << c.dx << "," << c.dy;
        EXPECT_EQ(centered(), c.centered) << c.dx << "," << c.dy;
    }
    EXPECT_TRUE(inserted.isEmpty());
}

TEST_F(CoverFlowModelTest, ClicksCentreAndDoubleClicksInsertOnlyTheCentredCard) {
    model.select(model.families()[0], false); // already centred: nothing
    model.select(model.families()[2], false);
    EXPECT_EQ(centered(), "c");
    EXPECT_TRUE(inserted.isEmpty());

    // The double click whose first click centred the card inserts nothing, nor another 0.6 s later…
    model.activate(model.families()[2]);
    EXPECT_TRUE(inserted.isEmpty());
    // A refused double click doesn't restart the wait: refused at 599 ms, accepted at 600 ms
    // counted from the centring click.
    clock.advance(599ms);
    model.activate(model.families()[2]);
    EXPECT_TRUE(inserted.isEmpty());
    // …but once 0.6 s passed it inserts, once per double click.
    clock.advance(1ms);
    model.activate(model.families()[2]);
    EXPECT_EQ(inserted, QStringList({"c"}));

    // A double click on a side card centres it.
    model.activate(model.families()[0]);
    EXPECT_EQ(centered(), "a");
    EXPECT_EQ(inserted, QStringList({"c"}));
    // The wait applies to double clicks; insertCentered inserts at once although "a" was centred a
    // moment ago.
    model.insertCentered();
    EXPECT_EQ(inserted, QStringList({"c", "a"}));
}

TEST_F(CoverFlowModelTest, ATapCentresAndInsertsInTouchMode) {
    model.select(model.families()[1], true);
    EXPECT_EQ(centered(), "b");
    // Tapping the card that is already centred inserts again, whereas the same click outside touch
    // mode does nothing.
    model.select(model.families()[1], true);
    EXPECT_EQ(inserted, QStringList({"b", "b"}));
}

TEST_F(CoverFlowModelTest, ANewListKeepsTheCentredFamilyOrCentresTheFirstAtOnce) {
    model.move(1);
    moves.clear();
    model.setFamilies({family("x"), family("b")});
    EXPECT_EQ(centered(), "b");
    EXPECT_EQ(model.centeredIndex(), 1);
    model.setFamilies({family("y"), family("z")});
    EXPECT_EQ(centered(), "y");
    // The one move comes from the second list, where b is gone. The first list kept b centred and
    // reported nothing.
    EXPECT_EQ(moves, QList<bool>({false}));

    model.setFamilies({});
    EXPECT_EQ(model.centeredID(), std::nullopt);
    EXPECT_FALSE(model.centeredFamily());
    model.move(1);
    model.insertCentered();
    // With no cards the wheel is still consumed, and moving or inserting has no effect.
    EXPECT_EQ(model.wheel(0, -1, false, true), CoverFlowModel::Wheel::consumed);
    EXPECT_TRUE(inserted.isEmpty());
}

TEST_F(CoverFlowModelTest, CaptionAndCardTexts) {
    const PluginFamily single = family("s", {"Solo"});
    const PluginFamily several = family("m", {"Multi Mono", "Multi Stereo"});
    EXPECT_EQ(model.positionText(model.families()[1]), "2 / 3");
    // A family that isn't in the model's list has no position.
    EXPECT_EQ(model.positionText(single), std::nullopt);
    // The centred card's help names the plugin to be inserted, "Solo"; a side card's help names
    // the family by its base name.
    EXPECT_EQ(CoverFlowModel::cardHelp(single, true, "Logic Pro"),
              "Double-clic ou Entrée pour insérer « Solo » dans Logic Pro");
    EXPECT_EQ(CoverFlowModel::cardHelp(several, false, "Logic Pro"), "Cliquer pour centrer « m base »");
}

} // namespace
