/*
 * Checks how one entry of the system's window list, a map of loosely typed values, becomes a
 * WindowEntry or is turned down. Most cases start from a single well-formed entry and alter one
 * key, so a failure points at that key. Window number, owner pid and bounds are required and
 * strictly typed, whereas alpha, owner name, layer and title fall back to defaults when absent or
 * of the wrong type. The last two tests cover numeric conversion: accepted types, saturation and
 * extreme values.
 */
#include "OrvaneCore/capture/WindowEntry.h"
#include "platform/WindowList.h"
#include "platform/fakes/FakeWindowList.h"

#include <gtest/gtest.h>

#include <limits>

namespace orvane {
namespace {

using platform::FakeWindowList;
using platform::WindowList;

// The baseline's layer is 3 rather than 0, so that a layer falling back to its default of 0 can be
// told apart from one that was read.
QVariantMap good() {
    return FakeWindowList::entry(8121, 4310, QStringLiteral("Live"), QStringLiteral("Synth A/Audio 1"),
                                 QRectF(10.5, 20, 640, 420), 3);
}

// Works on a fresh copy, so cases do not affect one another; insert() replaces the value already
// held under the key.
QVariantMap with(const char* key, const QVariant& value) {
    QVariantMap entry = good();
    entry.insert(QString::fromLatin1(key), value);
    return entry;
}

QVariantMap without(const char* key) {
    QVariantMap entry = good();
    entry.remove(QString::fromLatin1(key));
    return entry;
}

TEST(WindowEntryTest, ReadsEveryFieldOfAWellFormedEntry) {
    const auto entry = WindowEntry::parse(good());
    ASSERT_TRUE(entry);
    EXPECT_EQ(*entry, (WindowEntry{8121, 4310, QStringLiteral("Live"), QRectF(10.5, 20, 640, 420), 3,
                                   QStringLiteral("Synth A/Audio 1")}));
}

// Values that QVariant would willingly convert, such as the text "8121" or the boolean true, are
// still refused. A window number of 2^32 is one past the 32-bit range and gives no window instead
// of wrapping to 0. The alpha limit is inclusive: 0.01 is refused here, while 0.02 passes in the
// next test. Negative or non-finite bounds are refused, but a zero size is not, as a later test
// shows.
TEST(WindowEntryTest, EntriesThatGiveNoWindow) {
    const struct {
        const char* label;
        QVariantMap entry;
    } cases[] = {
        {"no number", without(WindowList::numberKey)},
        {"negative number", with(WindowList::numberKey, -1)},
        {"number past 32 bits", with(WindowList::numberKey, qint64(1) << 32)},
        {"fractional number", with(WindowList::numberKey, 12.5)},
        {"number as text", with(WindowList::numberKey, QStringLiteral("8121"))},
        {"no owner", without(WindowList::ownerPidKey)},
        {"pid as text", with(WindowList::ownerPidKey, QStringLiteral("4310"))},
        {"pid as a boolean", with(WindowList::ownerPidKey, true)},
        {"bounds not a dictionary", with(WindowList::boundsKey, QVariantList{0, 0, 640, 420})},
        {"bounds without a height", with(WindowList::boundsKey, QVariantMap{{"X", 0}, {"Y", 0}, {"Width", 640}})},
        {"alpha 0.005", with(WindowList::alphaKey, 0.005)},
        {"alpha 0.01", with(WindowList::alphaKey, 0.01)},
        {"alpha 0", with(WindowList::alphaKey, 0)},
        {"fractional pid", with(WindowList::ownerPidKey, 4310.5)},
        {"NaN in the bounds",
         with(WindowList::boundsKey, QVariantMap{{"X", qQNaN()}, {"Y", 0}, {"Width", 640}, {"Height", 420}})},
        {"infinite width",
         with(WindowList::boundsKey, QVariantMap{{"X", 0}, {"Y", 0}, {"Width", qInf()}, {"Height", 420}})},
        {"negative width",
         with(WindowList::boundsKey, QVariantMap{{"X", 0}, {"Y", 0}, {"Width", -1}, {"Height", 420}})},
        {"negative height",
         with(WindowList::boundsKey, QVariantMap{{"X", 0}, {"Y", 0}, {"Width", 640}, {"Height", -0.5}})},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(WindowEntry::parse(c.entry)) << c.label;
}

// A wrong type counts as an absent value, not as a converted one. The alpha given as the text "0"
// shows the difference: read as a number it would drop the window as transparent, yet the entry is
// kept.
TEST(WindowEntryTest, OptionalFieldsOfTheWrongTypeTakeTheirDefaults) {
    const struct {
        const char* label;
        QVariantMap entry;
        std::optional<QString> owner;
        int layer;
        QString title;
    } cases[] = {
        {"alpha 0.02", with(WindowList::alphaKey, 0.02), QStringLiteral("Live"), 3, QStringLiteral("Synth A/Audio 1")},
        {"no alpha", without(WindowList::alphaKey), QStringLiteral("Live"), 3, QStringLiteral("Synth A/Audio 1")},
        {"alpha as text", with(WindowList::alphaKey, QStringLiteral("0")), QStringLiteral("Live"), 3,
         QStringLiteral("Synth A/Audio 1")},
        {"no owner name", without(WindowList::ownerNameKey), std::nullopt, 3, QStringLiteral("Synth A/Audio 1")},
        {"owner name a number", with(WindowList::ownerNameKey, 7), std::nullopt, 3, QStringLiteral("Synth A/Audio 1")},
        {"layer as text", with(WindowList::layerKey, QStringLiteral("3")), QStringLiteral("Live"), 0,
         QStringLiteral("Synth A/Audio 1")},
        {"no title", without(WindowList::nameKey), QStringLiteral("Live"), 3, QString()},
    };
    for (const auto& c : cases) {
        const auto entry = WindowEntry::parse(c.entry);
        // Stops the test before an empty optional is dereferenced below.
        ASSERT_TRUE(entry) << c.label;
        EXPECT_EQ(entry->ownerName, c.owner) << c.label;
        EXPECT_EQ(entry->layer, c.layer) << c.label;
        EXPECT_EQ(entry->title, c.title) << c.label;
    }
}

// What matters is the value, not its type: the double 8121.0 is a whole number and is read,
// whereas 12.5 was refused above.
TEST(WindowEntryTest, WholeNumbersOfAnyNumericTypeAreRead) {
    QVariantMap entry = with(WindowList::numberKey, 8121.0);
    entry.insert(WindowList::ownerPidKey, quint64(4310));
    entry.insert(WindowList::layerKey, -20);
    const auto parsed = WindowEntry::parse(entry);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->number, 8121u);
    EXPECT_EQ(parsed->ownerPID, 4310);
    EXPECT_EQ(parsed->layer, -20);
}

// Pid and layer are clamped to their type's limits, unlike the window number, which is refused
// when too large. Here 2^40 becomes 2147483647 and -1e300 becomes the smallest int, while
// 0xFFFFFFFF is the largest number that still fits.
TEST(WindowEntryTest, OutOfRangeIntegersSaturateAndANegativeOriginStands) {
    QVariantMap entry = with(WindowList::ownerPidKey, qint64(1) << 40);
    entry.insert(WindowList::layerKey, -1e300);
    entry.insert(WindowList::numberKey, quint64(0xFFFFFFFFu));
    entry.insert(WindowList::boundsKey, QVariantMap{{"X", -300.5}, {"Y", -20}, {"Width", 0}, {"Height", 0}});
    const auto parsed = WindowEntry::parse(entry);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->number, 0xFFFFFFFFu);
    EXPECT_EQ(parsed->ownerPID, std::numeric_limits<qint32>::max());
    EXPECT_EQ(parsed->layer, std::numeric_limits<int>::min());
    EXPECT_EQ(parsed->bounds, QRectF(-300.5, -20, 0, 0));

    // quint64(-1) is 18446744073709551615, so it must clamp to the largest int and not be taken
    // for a signed -1. The other keys keep the values set above.
    entry.insert(WindowList::layerKey, quint64(-1));
    entry.insert(WindowList::ownerPidKey, -1e12);
    const auto huge = WindowEntry::parse(entry);
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->layer, std::numeric_limits<int>::max());
    EXPECT_EQ(huge->ownerPID, std::numeric_limits<qint32>::min());
}

} // namespace
} // namespace orvane
