#include "platform/text/StandardStringOrder.h"

#include <gtest/gtest.h>

using namespace orvane::platform;

namespace {

TEST(StandardStringOrderTest, SortsByScalarsOfTheComposedTexts) {
    const QString composedE = QString::fromUtf8("\u00e9");    // é
    const QString decomposedE = QString::fromUtf8("e\u0301"); // e + combining acute
    const QString emoji = QString::fromUtf8("\U0001F600");
    const QString privateUse = QString(QChar(0xE000));

    EXPECT_EQ(StandardStringOrder::sorted({"b", "A", "a"}), (QStringList{"A", "a", "b"}));
    EXPECT_EQ(StandardStringOrder::sorted({"instrument", "effect"}), (QStringList{"effect", "instrument"}));
    // Decomposed, "e\u0301" would sort right after "e"; composed, it is U+00E9, after "f".
    EXPECT_EQ(StandardStringOrder::sorted({decomposedE, "f", "e"}), (QStringList{"e", "f", decomposedE}));
    EXPECT_EQ(StandardStringOrder::sorted({decomposedE, composedE}), (QStringList{decomposedE, composedE}));
    // A scalar beyond U+FFFF sorts after U+E000, although its first UTF-16 unit is smaller.
    EXPECT_EQ(StandardStringOrder::sorted({emoji, privateUse}), (QStringList{privateUse, emoji}));
    EXPECT_EQ(StandardStringOrder::sorted({}), QStringList());
}

} // namespace
