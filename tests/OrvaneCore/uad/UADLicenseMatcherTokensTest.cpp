/*
 * Covers the text steps beneath the licence matcher: a name is folded and split into tokens, the
 * tokens are sorted into the sets of a signature, and neighbours may then be merged where a
 * vocabulary holds their join. The smaller rules for near model numbers, version tokens and UADx
 * names are tested as tables of accepted and refused spellings.
 */
#include "OrvaneCore/uad/UADLicenseMatcher.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

using Signature = UADLicenseMatcher::Signature;

UADTokenSet set(const QStringList& tokens) {
    return {tokens.begin(), tokens.end()};
}

TEST(UADLicenseMatcherTokensTest, FoldsSplitsAndResolvesHyphens) {
    // A hyphen separates two numbers and otherwise joins: "a-1-2" becomes "a1" and "2".
    // Apostrophes and underscores vanish without splitting. "UAD", "UADx" and "the" are dropped,
    // so a name can end up with no tokens.
    const std::pair<const char*, QStringList> cases[] = {
        {"UAD Neve 1073 Preamp & EQ Collection", {"neve", "1073", "preamp", "eq", "collection"}},
        {"la-2a", {"la2a"}},
        {"2-3", {"2", "3"}},
        {"a-1-2", {"a1", "2"}},
        {"1176-LN / API-2500", {"1176ln", "api2500"}},
        {"Tape_Echo", {"tapeecho"}},
        {"Ampex ATR\u2019s O'Brien", {"ampex", "atrs", "obrien"}},
        {"-- Ech\u00F4 ---", {"echo"}},
        {"UADx Pultec EQP-1A", {"pultec", "eqp1a"}},
        {"UAD & the", {}},
        // ² and ½ are numbers, so the hyphen between them separates.
        {"x\u00B2-\u00BD", {"x\u00B2", "\u00BD"}},
        {"STRASSE", {"strasse"}},
        {"Stra\u00DFe", {"strasse"}},
    };
    for (const auto& [name, tokens] : cases)
        EXPECT_EQ(UADLicenseMatcher::tokens(QString::fromUtf8(name)), tokens) << name;
    // The key joins the tokens with a space, so spellings that differ in the hyphen meet in the
    // same key; a name without tokens has an empty one.
    EXPECT_EQ(UADLicenseMatcher::key(QString("Teletronix LA-2A")), "teletronix la2a");
    EXPECT_EQ(UADLicenseMatcher::key(QString("Teletronix LA2A")), "teletronix la2a");
    EXPECT_EQ(UADLicenseMatcher::key(QString("UAD & the")), "");
}

TEST(UADLicenseMatcherTokensTest, SortsTokensIntoTheSetsOfTheSignature) {
    // A single character is a letter even if it is a digit, like the 2 in the Pultec row.
    // `ordered` keeps repeats and normalised forms ("amps" as "amp", "1176se" as "1176") but
    // leaves out markers, so "Amps Classic" gives just "amp". "SE" on its own ends up in no set.
    const struct {
        const char* name;
        QStringList models, words, letters, generics, markers, ordered;
    } cases[] = {
        {"UAD Neve 1073 Preamp & EQ Collection",
         {"1073"},
         {"neve"},
         {},
         {"preamp", "eq", "collection"},
         {},
         {"neve", "1073", "preamp", "eq", "collection"}},
        {"SSL E Channel Strip Legacy",
         {},
         {"ssl"},
         {"e"},
         {"channel", "strip"},
         {"legacy"},
         {"ssl", "e", "channel", "strip"}},
        {"The UAD 1176SE", {"1176"}, {}, {}, {}, {}, {"1176"}},
        {"Phase Bass SE", {}, {"phase"}, {}, {"bass"}, {}, {"phase", "bass"}},
        {"Mic Pre", {}, {"pre"}, {}, {"microphone"}, {}, {"microphone", "pre"}},
        {"Amps Classic", {}, {}, {}, {"amp"}, {"classic"}, {"amp"}},
        {"Tape_Echo", {}, {"tapeecho"}, {}, {}, {}, {"tapeecho"}},
        {"EQ EQ", {}, {}, {}, {"eq"}, {}, {"eq", "eq"}},
        {"Pultec EQP-1A 2 G", {"eqp1a"}, {"pultec"}, {"2", "g"}, {}, {}, {"pultec", "eqp1a", "2", "g"}},
        {"\u00BD\u00B2", {"\u00BD\u00B2"}, {}, {}, {}, {}, {"\u00BD\u00B2"}},
        {"UAD & the", {}, {}, {}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        const Signature signature = UADLicenseMatcher::signature(QString::fromUtf8(c.name));
        EXPECT_EQ(signature.models, set(c.models)) << c.name;
        EXPECT_EQ(signature.words, set(c.words)) << c.name;
        EXPECT_EQ(signature.letters, set(c.letters)) << c.name;
        EXPECT_EQ(signature.generics, set(c.generics)) << c.name;
        EXPECT_EQ(signature.markers, set(c.markers)) << c.name;
        EXPECT_EQ(signature.ordered, c.ordered) << c.name;
    }
}

TEST(UADLicenseMatcherTokensTest, MergesNeighboursTheVocabularyHoldsAndReclassifiesThem) {
    const Signature pultec = UADLicenseMatcher::signature(QString("Pultec EQP 1A"));
    // The halves "eqp" and "1a" leave their sets once joined, while `ordered` keeps them apart.
    // With an empty vocabulary the signature comes back unchanged.
    const Signature merged = UADLicenseMatcher::mergeAdjacent(pultec, {"eqp1a"});
    EXPECT_EQ(merged.models, UADTokenSet{"eqp1a"});
    EXPECT_EQ(merged.words, UADTokenSet{"pultec"});
    EXPECT_EQ(merged.ordered, pultec.ordered);
    EXPECT_EQ(UADLicenseMatcher::mergeAdjacent(pultec, {}), pultec);

    // Overlapping pairs are each tested on the name as it was.
    const Signature abc =
        UADLicenseMatcher::mergeAdjacent(UADLicenseMatcher::signature(QString("a b c")), {"ab", "bc"});
    // "b" takes part in both joins; using it up for "ab" would lose "bc".
    EXPECT_EQ(abc.words, (UADTokenSet{"ab", "bc"}));
    EXPECT_TRUE(abc.letters.isEmpty());
    // A joined generic word counts as generic.
    const Signature tape = UADLicenseMatcher::mergeAdjacent(UADLicenseMatcher::signature(QString("Ta Pe")), {"tape"});
    EXPECT_EQ(tape.generics, UADTokenSet{"tape"});
    EXPECT_TRUE(tape.words.isEmpty());
}

TEST(UADLicenseMatcherTokensTest, TellsNearModelNumbersAndVersionTokens) {
    // Near means the same number with letters added at one end, not equality. One letter may
    // precede, so g670 passes and gg670 fails; two may follow, but not four. 70 against g70 shows
    // that a prefix needs a longer number, and eqp against eqpa that there must be a number at
    // all.
    const struct {
        const char* a;
        const char* b;
        bool compatible;
    } cases[] = {
        {"1176", "1176ln", true},  {"670", "g670", true},   {"g670", "670", true},
        {"610", "610a", true},     {"a1", "a1x", true},     {"1073", "1084", false},
        {"660", "670", false},     {"1176", "1176", false}, {"70", "g70", false},
        {"670", "gg670", false},   {"670", "6705", false},  {"1176", "1176abcd", false},
        {"1176", "1176l2", false}, {"eqp", "eqpa", false},  {"\u00B2\u00B2\u00B2", "x\u00B2\u00B2\u00B2", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UADLicenseMatcher::modelsCompatible(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.compatible)
            << c.a << " " << c.b;
    }
    const Signature licence = UADLicenseMatcher::signature(QString("Universal Audio 610 Tube Preamp"));
    EXPECT_TRUE(UADLicenseMatcher::hasCompatibleModel(QString("610b"), licence));
    // 610b is near the licence's 610; the exact 610 and the unrelated 1073 are left out.
    EXPECT_EQ(UADLicenseMatcher::nearModels({"610b", "610", "1073"}, licence), UADTokenSet{"610b"});

    for (const char* token : {"mk2", "mkii", "v3", "viv", "mk10"})
        EXPECT_TRUE(UADLicenseMatcher::isVersionToken(QString(token))) << token;
    // The pattern must fill the whole token, and a Roman numeral counts after a prefix but not
    // alone, so "viv" passes and "iv" fails. "mkv" is refused although "mkii" passes.
    for (const char* token : {"mkv", "v", "mk", "iv", "xmk2", "mk2a", "viiii"})
        EXPECT_FALSE(UADLicenseMatcher::isVersionToken(QString(token))) << token;
}

TEST(UADLicenseMatcherTokensTest, AUADxNameStartsWithTheWordUADx) {
    // Case and leading punctuation do not matter, but the word must come first and stand alone:
    // "UADxNeve" runs on into the next one.
    const std::pair<const char*, bool> cases[] = {
        {"UADx Neve 1073", true}, {"  (uadx) Neve", true}, {"Neve 1073 UADx", false},
        {"UAD-X Neve", false},    {"UADxNeve", false},     {"", false},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(UADLicenseMatcher::isUADxName(QString::fromUtf8(name)), expected) << name;
}

} // namespace
