/*
 * Checks that CDecimal::fixed rounds and signs numbers as printf does, with a point as separator.
 */
#include "AbletonOrvane/bridge/CDecimal.h"

#include <gtest/gtest.h>

using orvane::live::CDecimal;

TEST(CDecimalTest, WritesLikePrintfInTheCLocale) {
    // Exact ties go to the even digit: 1.25 gives 1.2 and 123456789.5 gives 123456790. 1.35 is
    // stored slightly above itself, so it gives 1.4. A negative value rounded to zero keeps its
    // sign.
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {12.345, 1, "12.3"},
        {0, 1, "0.0"},
        {1.25, 1, "1.2"},
        {1.35, 1, "1.4"},
        {1.5, 2, "1.50"},
        {-0.04, 1, "-0.0"},
        {123456789.5, 0, "123456790"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDecimal::fixed(c.value, c.decimals), c.text) << c.value;
}
