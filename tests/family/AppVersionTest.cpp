/*
 * Compares pairs of versions from a table, each in both directions, so a comparison that answers
 * differently when its arguments are swapped is caught. Runs of ASCII digits count as numbers,
 * other characters as text, and a missing version ranks as "0".
 */
#include "family/AppVersion.h"

#include <gtest/gtest.h>

using namespace orvane::family;

namespace {

TEST(AppVersionTest, ComparesDigitRunsByValueAndTheRestAsText) {
    const auto less = std::strong_ordering::less;
    const auto equal = std::strong_ordering::equal;
    const auto greater = std::strong_ordering::greater;
    const struct {
        std::optional<QString> a;
        std::optional<QString> b;
        std::strong_ordering expected;
    } cases[] = {
        {"1.10", "1.9", greater},
        {"10.0", "9.2", greater},
        {"2", "10", less},
        {std::nullopt, "0", equal},
        {std::nullopt, std::nullopt, equal},
        {std::nullopt, "0.1", less},
        {"11.1", "11.1", equal},
        {"1.0", "1.0.1", less},
        {"1.01", "1.1", greater}, // same value: the longer run comes after
        {"1.002", "1.2", greater},
        {"1.0010", "1.9", greater},
        {"99999999999999999999999", "99999999999999999999998", greater},
        {"1.2b", "1.2a", greater},
        {"1.2B", "1.2a", less}, // case-sensitive: "B" < "a"
        {"1.2", "1.2 beta", less},
        {QString::fromUtf8("1.٣"), "1.3", greater}, // digits outside ASCII compare as text
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppVersion::compare(c.a, c.b), c.expected)
            << c.a.value_or("(none)").toStdString() << " vs " << c.b.value_or("(none)").toStdString();
        // An ordering compared with 0 on its right comes back unchanged, and with 0 on its left it
        // is flipped. Thus less is expected as greater when the arguments are swapped, and equal
        // stays equal.
        EXPECT_EQ(AppVersion::compare(c.b, c.a), 0 <=> (c.expected <=> 0)) << "reversed";
    }
}

} // namespace
