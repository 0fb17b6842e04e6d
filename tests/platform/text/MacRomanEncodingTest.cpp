#include "platform/text/MacRomanEncoding.h"

#include <gtest/gtest.h>

using namespace orvane::platform;

namespace {

TEST(MacRomanEncodingTest, EncodesWhatTheTableHoldsAndRefusesTheRest) {
    struct Case {
        QString text;
        std::optional<QByteArray> bytes;
    };
    const Case cases[] = {
        {"aufx", QByteArray("aufx")}, {"€", QByteArray("\xDB")},
        {"é", QByteArray("\x8E")},    {"Ω", QByteArray("\xBD")},
        {"", QByteArray()},           {"音", std::nullopt},
        {"a😀", std::nullopt},         {QString(QChar(0xD800)), std::nullopt}, // a lone surrogate is no character
    };
    for (const Case& c : cases)
        EXPECT_EQ(MacRomanEncoding::encode(c.text), c.bytes) << c.text.toStdString();
}

TEST(MacRomanEncodingTest, EveryByteDecodesToACharacterThatEncodesBackToIt) {
    for (int byte = 0; byte < 256; ++byte) {
        const QByteArray one(1, char(byte));
        const QString text = MacRomanEncoding::decode(one);
        ASSERT_EQ(text.size(), 1);
        EXPECT_EQ(MacRomanEncoding::encode(text), one) << byte;
    }
    EXPECT_EQ(MacRomanEncoding::decode("\xDB\xF0"), QString::fromUtf8("€\uF8FF"));
}

} // namespace
