/*
 * Checks that a chain colour survives the trip to its stored name and back, and that its French
 * title is for display only.
 */
#include "OrvaneCore/favorites/ChainColor.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

TEST(ChainColorTest, EachColourIsStoredByItsCaseNameAndShownByItsFrenchName) {
    struct Case {
        ChainColor color;
        const char* raw;
        const char* title;
    };
    // The stored names are the chains file's; the titles the menus'.
    const Case cases[] = {
        {ChainColor::purple, "purple", "Violet"},
        {ChainColor::teal, "teal", "Turquoise"},
        {ChainColor::gray, "gray", "Gris"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(c.color.rawValue(), c.raw);
        EXPECT_EQ(ChainColor::fromRaw(QString::fromLatin1(c.raw)), c.color);
        EXPECT_EQ(c.color.title(), QString::fromUtf8(c.title));
    }
    // Going through allCases also covers a colour the table above does not list.
    for (const ChainColor color : ChainColor::allCases)
        EXPECT_EQ(ChainColor::fromRaw(color.rawValue()), color);
    // Stored names are matched with their case, and neither "Purple" nor the title in lower case
    // reads as a colour.
    EXPECT_EQ(ChainColor::fromRaw(QStringLiteral("Purple")), std::nullopt);
    EXPECT_EQ(ChainColor::fromRaw(QStringLiteral("violet")), std::nullopt);
}

} // namespace
