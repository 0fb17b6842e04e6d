/*
 * Checks conversion between text and Mac Roman bytes, and the packing of four such bytes into a
 * 32-bit code. Encoding is all or nothing: one character outside the table refuses the whole text.
 */
#include "platform/text/MacRomanEncoding.h"

#include <gtest/gtest.h>

using namespace orvane::platform;

namespace {

TEST(MacRomanEncodingTest, EncodesWhatTheTableHoldsAndRefusesTheRest) {
    struct Case {
        QString text;
        std::optional<QByteArray> bytes;
    };
    // Empty text is encodable and gives empty bytes, which is not the same as a refusal.
    const Case cases[] = {
        {"aufx", QByteArray("aufx")}, {"€", QByteArray("\xDB")},
        {"é", QByteArray("\x8E")},    {"Ω", QByteArray("\xBD")},
        {"", QByteArray()},           {"音", std::nullopt},
        {"a😀", std::nullopt},         {QString(QChar(0xD800)), std::nullopt}, // a lone surrogate is no character
    };
    for (const Case& c : cases)
        EXPECT_EQ(MacRomanEncoding::encode(c.text), c.bytes) << c.text.toStdString();
}

TEST(MacRomanEncodingTest, AFourCharCodeIsExactlyFourEncodableCharacters) {
    struct Case {
        QString text;
        std::optional<quint32> code;
    };
    // The first character takes the highest byte: a, u, € and x are 61, 75, DB and 78, hence
    // 0x6175DB78.
    const Case cases[] = {
        {"aufx", 0x61756678},     {"au€x", 0x6175DB78},    {"auf", std::nullopt},  {"aufxy", std::nullopt},
        {"aufx音", std::nullopt}, {"au音x", std::nullopt}, {"a😀bc", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MacRomanEncoding::fourCharCode(c.text), c.code) << c.text.toStdString();
        if (c.code) {
            EXPECT_EQ(MacRomanEncoding::fourCharString(*c.code), c.text);
        }
    }
}

TEST(MacRomanEncodingTest, EveryByteDecodesToACharacterThatEncodesBackToIt) {
    for (int byte = 0; byte < 256; ++byte) {
        // Built from a count and a value, so byte 0 gives an array of one byte rather than an
        // empty one.
        const QByteArray one(1, char(byte));
        const QString text = MacRomanEncoding::decode(one);
        ASSERT_EQ(text.size(), 1);
        EXPECT_EQ(MacRomanEncoding::encode(text), one) << byte;
    }
    EXPECT_EQ(MacRomanEncoding::decode("\xDB\xF0"), QString::fromUtf8("€\uF8FF"));
}

} // namespace
