/*
 * Checks the folding that makes texts comparable without regard to case or diacritics.
 */
#include "platform/text/TextFolding.h"

#include <gtest/gtest.h>

using namespace orvane::platform;

namespace {

TEST(TextFoldingTest, RemovesCaseAndDiacritics) {
    // Folding can change the length, as "ß" becomes "ss" and the "ﬁ" ligature two letters. "Œ" and
    // "Ø" are lower-cased but keep their form.
    const std::pair<const char*, const char*> cases[] = {
        {"Égaliseur", "egaliseur"},
        {"STÉRÉO", "stereo"},
        {"Ångström", "angstrom"},
        {"Straße", "strasse"},
        {"ﬁltre", "filtre"},
        {"İstanbul", "istanbul"},
        {"e\u0301cho", "echo"},   // decomposed input
        {"Œuvre Ø", "œuvre ø"},   // no decomposition: kept
        {"한국어 😀", "한국어 😀"}, // syllables recomposed, emoji untouched
        {"Plug 10 (m->s)", "plug 10 (m->s)"},
        {"", ""},
    };
    for (const auto& [text, folded] : cases)
        EXPECT_EQ(TextFolding::fold(QString::fromUtf8(text)), QString::fromUtf8(folded)) << text;
}

} // namespace
