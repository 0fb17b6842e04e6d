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

} // namespace
