/*
 * Compares two trims of the same text, one removing line breaks at the ends and one stopping at
 * them.
 */
#include "platform/text/TextTrimming.h"

#include <gtest/gtest.h>

using namespace orvane::platform;

namespace {

TEST(TextTrimmingTest, TheTwoTrimsDifferOnLineBreaksOnly) {
    struct Case {
        QString text;
        QString withoutWhitespaceAndNewlines;
        QString withoutSpacesAndTabs;
    };
    const QString nbsp = QString(QChar(0x00A0));
    const QString lineSeparator = QString(QChar(0x2028));
    // In " \n\t " the second trim takes the space before the break and the tab and space after it,
    // leaving "\n".
    const Case cases[] = {
        {" AUFX\n", "AUFX", "AUFX\n"},
        {"\t a b \t", "a b", "a b"},
        {nbsp + "x" + nbsp, "x", "x"},
        {"\r\nx\u0085", "x", "\r\nx\u0085"},
        {lineSeparator + "x", "x", lineSeparator + "x"},
        {" \n\t ", "", "\n"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextTrimming::trimWhitespaceAndNewlines(c.text), c.withoutWhitespaceAndNewlines);
        EXPECT_EQ(TextTrimming::trimSpacesAndTabs(c.text), c.withoutSpacesAndTabs);
    }
}

} // namespace
