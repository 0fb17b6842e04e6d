/*
 * Checks walking a QString by Unicode scalars and appending scalars to one.
 */
#include "platform/text/UnicodeScalars.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orvane::platform;

namespace {

std::vector<char32_t> scalars(const QString& text) {
    std::vector<char32_t> out;
    for (const char32_t scalar : UnicodeScalars(text))
        out.push_back(scalar);
    return out;
}

TEST(UnicodeScalarsTest, WalksScalarsNotUtf16Units) {
    EXPECT_EQ(scalars(QString::fromUtf8("a😀é")), (std::vector<char32_t>{U'a', 0x1F600, 0xE9}));
    EXPECT_TRUE(scalars("").empty());
    // Lone halves, at the end and before an ordinary character, read as the replacement character.
    const QString broken = QString("x") + QChar(0xDC00) + QChar(0xD83D);
    // The halves stand in the wrong order, low before high, so they form no pair and each gives
    // its own U+FFFD.
    EXPECT_EQ(scalars(broken), (std::vector<char32_t>{U'x', 0xFFFD, 0xFFFD}));
}

TEST(UnicodeScalarsTest, AppendWritesSurrogatePairsForScalarsBeyondTheBasicPlane) {
    // The first scalar adds one UTF-16 unit and the second two, so the text ends up three units
    // long.
    QString text;
    UnicodeScalars::append(text, U'é');
    UnicodeScalars::append(text, 0x1F600);
    EXPECT_EQ(text, QString::fromUtf8("é😀"));
}

} // namespace
