#include "OrvaneCore/favorites/ChainColor.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

TEST(ChainColorTest, EachColourIsStoredByItsCaseNameAndShownByItsFrenchName) {
    struct Case {
        ChainColor color;
        const char* raw;
        const char* title;
        QColor rgb;
    };
    const Case cases[] = {
        {ChainColor::purple, "purple", "Violet", QColor::fromRgbF(0.62f, 0.48f, 1.0f)},
        {ChainColor::teal, "teal", "Turquoise", QColor::fromRgbF(0.3f, 0.8f, 0.85f)},
        {ChainColor::gray, "gray", "Gris", QColor::fromRgbF(0.7f, 0.7f, 0.75f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(c.color.rawValue(), c.raw);
        EXPECT_EQ(ChainColor::fromRaw(QString::fromLatin1(c.raw)), c.color);
        EXPECT_EQ(c.color.title(), QString::fromUtf8(c.title));
        EXPECT_EQ(c.color.color(), c.rgb);
        EXPECT_EQ(c.color.color().alphaF(), 1.0f);
    }
    for (const ChainColor color : ChainColor::allCases)
        EXPECT_EQ(ChainColor::fromRaw(color.rawValue()), color);
    EXPECT_EQ(ChainColor::fromRaw(QStringLiteral("Purple")), std::nullopt);
    EXPECT_EQ(ChainColor::fromRaw(QStringLiteral("violet")), std::nullopt);
}

} // namespace
