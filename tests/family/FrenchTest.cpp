/*
 * Checks two pieces of French typography used to build sentences. One puts "de" before a phrase,
 * contracting a leading "le" or "les" and eliding before a vowel; the other makes the spaces just
 * inside guillemets no-break.
 */
#include "family/French.h"

#include <gtest/gtest.h>

using orvane::family::French;

namespace {

TEST(FrenchTest, DeContractsAndElides) {
    // An article counts only with its following space, so "les" alone gives "de les". Accents do
    // not hinder the elision, as "île" shows, but H, Y and Œ take the full "de".
    const std::pair<const char*, const char*> cases[] = {
        {"les effets", "des effets"},
        {"le module", "du module"},
        {"la console", "de la console"},
        {"l'égaliseur", "de l'égaliseur"},
        {"Les effets", "de Les effets"}, // the prefixes are case-sensitive
        {"les", "de les"},
        {"le", "de le"},
        {"Ableton Live", "d'Ableton Live"},
        {"AbletonOrvane", "d'AbletonOrvane"},
        {"Écho", "d'Écho"},
        {"E\u0301lan", "d'E\u0301lan"}, // decomposed: the accent belongs to the first character
        {"île", "d'île"},
        {"Ukulélé", "d'Ukulélé"},
        {"Logic Pro", "de Logic Pro"},
        {"Hauteur", "de Hauteur"},
        {"Yoga", "de Yoga"},
        {"Œuvre", "de Œuvre"},
        {"3 plugins", "de 3 plugins"},
        {"😀 Live", "de 😀 Live"},
        {"", "de "},
    };
    for (const auto& [phrase, expected] : cases)
        EXPECT_EQ(French::de(QString::fromUtf8(phrase)), QString::fromUtf8(expected)) << phrase;
}

TEST(FrenchTest, TiedKeepsGuillemetsWithTheirWordsAndLeavesOtherSpaces) {
    const QString nbsp(QChar(0x00A0));
    // The space within "Pro-Q 3" and those around "et" stay ordinary, so a line can still break
    // there.
    const std::pair<QString, QString> cases[] = {
        {French::quoted("Pro-Q 3"), "«" + nbsp + "Pro-Q 3" + nbsp + "»"},
        {"Créez-en › « Chaînes d'effets ».", "Créez-en › «" + nbsp + "Chaînes d'effets" + nbsp + "»."},
        {"« a » et « b »", "«" + nbsp + "a" + nbsp + "» et «" + nbsp + "b" + nbsp + "»"},
        {"«x» sans espace", "«x» sans espace"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(French::tied(text), expected) << text.toStdString();
}

} // namespace
