/*
 * Checks the wheel's building blocks without a model or a window: which slot lies under a pointer
 * offset, how settings and sources are read from stored text, the wording of titles and counts,
 * and the outline of a segment. Slots are numbered clockwise from 12 o'clock, and the same radii,
 * 122 inside and 236 outside, return in the hit test and the outlines. Stored values that are not
 * recognised lead to a default, never to an error.
 */
#include "OrvaneCore/quick/AnnularSector.h"
#include "OrvaneCore/quick/HotKeyTarget.h"
#include "OrvaneCore/quick/WheelChainItem.h"
#include "OrvaneCore/quick/WheelContent.h"
#include "OrvaneCore/quick/WheelGeometry.h"
#include "OrvaneCore/quick/WheelSettings.h"
#include "OrvaneCore/quick/WheelSource.h"
#include "platform/fakes/FakeUserDefaults.h"

#include <QLineF>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace orvane;

namespace {

TEST(WheelGeometryTest, SlotUnderAnOffset) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        int count;
        double dx, dy;
        std::optional<int> slot;
    };
    // Offsets are from the centre with y growing downwards, and slots are centred on their angle.
    // With 8 slots of 45°, (200, 0) is 90° round: 90 / 45 = slot 2. With 10 slots of 36°, 90 / 36
    // = 2.5 is the edge between 2 and 3 and goes to 3. The inner radius of 122 belongs to the
    // slot, while 121.9 is still the centre. No slots or a NaN give no slot.
    const Case cases[] = {
        {8, 0, -200, 0},    {8, 200, 0, 2},   {8, 0, 200, 4},   {8, -200, 0, 6},    {8, 1, -200, 0},
        {8, -1, -200, 0},   {10, 0, -200, 0}, {10, 200, 0, 3}, // 3 o'clock is 3's boundary
        {8, 0, -121.9, {}}, {8, 0, -122, 0},  {0, 0, -200, {}}, {8, nan, -200, {}}, {8, 0, -5000, 0}, // no outer limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " (" << c.dx << ", " << c.dy << ")");
        EXPECT_EQ(WheelGeometry::slot(c.count, c.dx, c.dy), c.slot);
    }
    // Angles are in radians from 3 o'clock, so slot 0 is at -90° and slot 2 of 8 at -90 + 2 × 45 =
    // 0.
    EXPECT_DOUBLE_EQ(WheelGeometry::angle(0, 8), -M_PI / 2);
    EXPECT_DOUBLE_EQ(WheelGeometry::angle(2, 8), 0);
}

TEST(WheelSettingsTest, ReadersFallBackOnAnythingUnknown) {
    platform::FakeUserDefaults defaults;
    EXPECT_EQ(WheelSettings::optionSpaceOpens(defaults), HotKeyTarget::quickSearch);
    EXPECT_EQ(WheelSettings::wheelContent(defaults), WheelContent::favorites);
    // The stored text must match exactly, case included: "Wheel" falls back just as an empty text
    // does.
    for (const auto& [stored, target] : {std::pair{"wheel", HotKeyTarget::wheel},
                                         {"Wheel", HotKeyTarget::quickSearch},
                                         {"", HotKeyTarget::quickSearch},
                                         {"quickSearch", HotKeyTarget::quickSearch}}) {
        defaults.set(WheelSettings::optionSpaceOpensKey, QString(stored));
        EXPECT_EQ(WheelSettings::optionSpaceOpens(defaults), target) << stored;
    }
    for (const auto& [stored, content] : {std::pair{"numpad", WheelContent::numpad},
                                          {"chains", WheelContent::chains},
                                          {"Chains", WheelContent::favorites},
                                          {"wheel", WheelContent::favorites}}) {
        defaults.set(WheelSettings::wheelContentKey, QString(stored));
        EXPECT_EQ(WheelSettings::wheelContent(defaults), content) << stored;
    }
    // A number where text is expected also gives the default; it is not taken as an index into the
    // contents.
    defaults.set(WheelSettings::wheelContentKey, 2);
    EXPECT_EQ(WheelSettings::wheelContent(defaults), WheelContent::favorites);
}

TEST(WheelSettingsTest, ContentsCycleAndNameThemselves) {
    // There are three contents, so three steps come back to the start from any of them.
    for (const WheelContent content : WheelContent::allCases)
        EXPECT_EQ(content.next().next().next(), content);
    EXPECT_EQ(WheelContent(WheelContent::numpad).next(), WheelContent::favorites);
    EXPECT_EQ(WheelContent(WheelContent::chains).title(), "Chaînes d'effets");
    EXPECT_EQ(WheelContent(WheelContent::chains).shortTitle(), "Chaînes");
    EXPECT_EQ(WheelContent(WheelContent::numpad).slotCount(), 10);
    EXPECT_EQ(HotKeyTarget(HotKeyTarget::wheel).title(), "Roue des favoris");
    EXPECT_EQ(HotKeyTarget::fromRaw(u"quickSearch"), HotKeyTarget::quickSearch);
}

TEST(WheelSourceTest, StorageTextRoundTrips) {
    const QUuid id = QUuid::fromString(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    EXPECT_EQ(WheelSource::group(id).storageValue(), "0F8FAD5B-D9CB-469F-A165-70867728950E");
    EXPECT_EQ(WheelSource::favorites().storageValue(), "favorites");
    // Reading accepts lower case although writing gives upper case. The form in braces is refused,
    // and like an absent or unknown text it becomes favourites.
    EXPECT_EQ(WheelSource::fromStorage(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e")), WheelSource::group(id));
    for (const std::optional<QString>& text :
         {std::optional<QString>(), std::optional<QString>("favorites"),
          std::optional<QString>("{0f8fad5b-d9cb-469f-a165-70867728950e}"), std::optional<QString>("junk")})
        EXPECT_EQ(WheelSource::fromStorage(text), WheelSource::favorites());
}

TEST(WheelChainItemTest, CountsEffects) {
    PluginChain chain;
    // French keeps the singular for 0 as well as for 1; the plural starts at 2.
    for (const auto& [count, text] : {std::pair{0, "0 effet"}, {1, "1 effet"}, {2, "2 effets"}}) {
        chain.items.clear();
        for (int i = 0; i < count; ++i)
            chain.items.append(PluginChainItem{});
        EXPECT_EQ(WheelChainItem{chain}.subtitle(), text);
    }
}

// Neighbouring segments keep an even 6-point gap at both radii, along their whole edges.
TEST(AnnularSectorTest, LeavesAnEvenGapBetweenNeighbours) {
    // The centre is (264, 264). For a constant gap of 6, each edge stands 3 points off the
    // dividing line, which is a larger angle at the inner radius: about 0.73° at 236 and 1.41° at
    // 122. Equal angles at both radii would narrow the gap towards the centre.
    const QRectF rect(0, 0, 528, 528);
    for (const int count : {8, 10}) {
        const QPolygonF first = AnnularSector{0, count, 122, 236}.path(rect);
        const QPolygonF second = AnnularSector{1, count, 122, 236}.path(rect);
        // Points 0 to 18 follow the outer arc clockwise and 19 to 37 the inner arc back, so 0 and
        // 37 share the starting edge. Fatal on failure because of the indexes below.
        ASSERT_EQ(first.size(), 38);
        // The clockwise end of the first: outer point 18 and inner point 19; the start of the second.
        EXPECT_NEAR(QLineF(first[18], second[0]).length(), 6, 0.01) << count;
        EXPECT_NEAR(QLineF(first[19], second[37]).length(), 6, 0.01) << count;
        EXPECT_NEAR(QLineF(first[0], rect.center()).length(), 236, 1e-9);
        EXPECT_NEAR(QLineF(first[37], rect.center()).length(), 122, 1e-9);
    }
    // Slot 0 straddles 12 o'clock: its outline is symmetric about the vertical through the centre.
    const QPolygonF top = AnnularSector{0, 8, 122, 236}.path(rect);
    EXPECT_NEAR(top[0].x() - 264, -(top[18].x() - 264), 1e-9);
    // Point 9 is the middle of the outer arc, at the very top: y is about 264 - 236 = 28, under
    // the limit of 29.
    EXPECT_LT(top[9].y(), 264 - 235);
}

} // namespace
