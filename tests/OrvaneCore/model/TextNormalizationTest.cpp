#include "OrvaneCore/model/TextNormalization.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

TEST(TextNormalizationTest, FoldedTextAndAlphanumericKey) {
    struct Case {
        const char* text;
        const char* folded;
        const char* key;
    };
    const Case cases[] = {
        {"Égaliseur", "egaliseur", "egaliseur"},
        {"Écho Tape-2 (Stéréo)", "echo tape-2 (stereo)", "echotape2stereo"},
        {" - -- ", " - -- ", ""},
        {"Channel EQ", "channel eq", "channeleq"},
        {"Sampler ½ 😀 n°5", "sampler ½ 😀 n°5", "sampler½n5"}, // ½ is a number; the emoji and ° symbols
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(foldedText(QString::fromUtf8(c.text)), QString::fromUtf8(c.folded)) << c.text;
        EXPECT_EQ(alphanumericKey(QString::fromUtf8(c.text)), QString::fromUtf8(c.key)) << c.text;
    }
}

// Keys of Latin texts are made character by character; they must be those of the whole text
// folded: every character below U+0250 alone and after each other, and beside characters past it.
TEST(TextNormalizationTest, LatinKeysAreThoseOfTheFoldedText) {
    const auto expectSameKey = [](const QString& text) {
        EXPECT_EQ(alphanumericKey(text), keptAlphanumerics(foldedText(text))) << text.toStdString();
    };
    QList<char16_t> latin;
    for (char16_t unit = 0; unit < 0x250; ++unit)
        latin << unit;
    for (const char16_t first : latin) {
        for (const char16_t second : latin)
            expectSameKey(QString(QChar(first)) + QChar(second));
    }
    for (const char16_t unit : latin) {
        for (const char16_t beyond : {u'\u0301', u'\u0250', u'\u1E9E', u'\uFB01'}) {
            expectSameKey(QString(QChar(unit)) + QChar(beyond));
            expectSameKey(QString(QChar(beyond)) + QChar(unit));
        }
    }
    for (const char* text : {"Stéréo", "ǅemal Ĳssel", "Straße ŉ ǰ", "İstanbul Ǳ", "Dĳon Œuvre Æther ƒ"})
        expectSameKey(QString::fromUtf8(text));
}

} // namespace
