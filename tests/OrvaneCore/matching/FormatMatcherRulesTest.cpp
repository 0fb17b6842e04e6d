/*
 * Tests the rules that pair an external with Audio Units when their names differ: by the name of
 * its bundle, by the file name of the Audio Unit, by a range prefix left out, and by a name glued
 * to the end of a longer one. The helper found builds the indexes from the Audio Units and runs
 * one external through automaticMatch, so each case states the Audio Units reached and the
 * evidence given. The last two tests take parts on their own: which words count as range prefixes,
 * and when a lone Stereo variant may meet an Audio Unit without a code.
 */
#include "OrvaneCore/matching/FormatMatcher.h"
#include "tests/support/core/PluginFixture.h"

#include <gtest/gtest.h>

using namespace orvane;
using orvane::testing::PluginFixture;

namespace {

// Keeps order and duplicates, so two Audio Units of the same name from different makers show up as
// two entries.
QStringList names(const QList<AudioPlugin>& plugins) {
    QStringList list;
    for (const AudioPlugin& plugin : plugins)
        list << plugin.name;
    return list;
}

// What automaticMatch gives, as (Audio Unit names, evidence, by file), or nothing.
struct Found {
    QStringList audioUnits;
    QString evidence;
    bool byAudioUnitFile = false;

    bool operator==(const Found&) const = default;
};

// The indexes are built anew for each call, since prefixes and aliases depend on the whole list of
// Audio Units. With no aliases given, an external is searched under its own maker.
std::optional<Found> found(const AudioPlugin& external, const QList<AudioPlugin>& audioUnits,
                           const FormatMatcher::AliasMap& aliases = {}) {
    const std::optional<RuleMatch> match = FormatMatcher::automaticMatch(
        external, FormatMatcher::ruleIndexes(audioUnits, FormatMatcher::audioUnitKeys(audioUnits), aliases));
    if (!match)
        return std::nullopt;
    return Found{names(match->audioUnits), match->evidence, match->byAudioUnitFile};
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Found;
// otherwise a failure would print raw bytes.
void PrintTo(const Found& found, std::ostream* out) {
    *out << found.audioUnits.join(", ").toStdString() << " / " << found.evidence.toStdString();
}

// The third maker is spelled "Acme Inc." but has the same key as "Acme". The XQ names reach three
// only because makers are counted by key.
const QList<AudioPlugin> xqRange{
    PluginFixture::au("XQ Pultone EQ", "Acme"),
    PluginFixture::au("XQ Comp", "Acme"),
    PluginFixture::au("XQ Gate", "Acme Inc."),
};

// When several rules could apply, the evidence tells which one won. "Pultone EQ" is also the glued
// end of "XQ Pultone EQ", yet with the full range the prefix is reported. A plain name match is
// not the business of these rules, so an Audio Unit that already has the name of the plug-in is
// not returned.
TEST(FormatMatcherRulesTest, EachRuleFindsAudioUnitsOfTheMakerWithItsEvidence) {
    // These two share one bundle file under different makers. The file rule returns both, in the
    // order of the list.
    const AudioPlugin tapeEchoFile = PluginFixture::au("TE-2", "Acme").bundle("Tape Echo.component");
    const AudioPlugin sameFileOtherMaker = PluginFixture::au("Spring", "Other").bundle("Tape Echo.component");
    const struct {
        const char* what;
        AudioPlugin external;
        QList<AudioPlugin> audioUnits;
        std::optional<Found> expected;
    } cases[] = {
        {"bundle name, by comparison key",
         PluginFixture::vst3("ET Stereo", "Acme").bundle("Echo Tape Stereo.vst3"),
         {PluginFixture::au("Echo Tape", "Acme"), PluginFixture::au("Echo Tape (s)", "Acme")},
         Found{{"Echo Tape (s)"}, "nom du bundle « Echo Tape Stereo »"}},
        {"a bundle named as the plug-in gives no hint",
         PluginFixture::vst3("TapeEcho", "Acme").bundle("Tape Echo.vst3"),
         {PluginFixture::au("Tape Echo", "Acme"), PluginFixture::au("XQTapeEcho", "Acme")},
         Found{{"XQTapeEcho"}, "nom collé = fin du nom de l'Audio Unit"}},
        {"file name: every Audio Unit of the bundle, whatever its maker",
         PluginFixture::vst3("Tape Echo", "Acme"),
         {sameFileOtherMaker, PluginFixture::au("Plate", "Acme"), tapeEchoFile},
         Found{{"Spring", "TE-2"}, "nom du fichier AU « Tape Echo.component »", true}},
        {"file name, one Audio Unit",
         PluginFixture::vst3("Tape Echo", "Acme"),
         {tapeEchoFile},
         Found{{"TE-2"}, "nom du fichier AU « Tape Echo.component »", true}},
        {"file name: an Audio Unit already named as the plug-in is a name match",
         PluginFixture::vst3("Tape Echo", "Acme"),
         {PluginFixture::au("Tape Echo", "Acme").bundle("Tape Echo.component")},
         std::nullopt},
        {"range prefix of the maker's own key", PluginFixture::vst3("Pultone EQ", "Acme"), xqRange,
         Found{{"XQ Pultone EQ"}, "préfixe de gamme « XQ » ignoré"}},
        {"range prefix: the rest must be the whole name", PluginFixture::vst3("EQ", "Acme"), xqRange, std::nullopt},
        {"without three Audio Units, no prefix: the glued name finds it", PluginFixture::vst3("Pultone EQ", "Acme"),
         xqRange.mid(0, 2), Found{{"XQ Pultone EQ"}, "nom collé = fin du nom de l'Audio Unit"}},
        {"glued name",
         PluginFixture::vst3("Tape Delay", "Acme"),
         {PluginFixture::au("XQTapeDelay", "Acme")},
         Found{{"XQTapeDelay"}, "nom collé = fin du nom de l'Audio Unit"}},
        {"a glued key of 5 characters never fires",
         PluginFixture::vst3("Gated", "Acme"),
         {PluginFixture::au("NoiseGated", "Acme")},
         std::nullopt},
        {"an Audio Unit with a code is no range-prefix hit",
         PluginFixture::vst3("Pultone EQ", "Acme"),
         {PluginFixture::au("XQ Pultone EQ", "Acme").variantCode("s"), xqRange[0], xqRange[1], xqRange[2]},
         Found{{"XQ Pultone EQ"}, "préfixe de gamme « XQ » ignoré"}},
        {"nor a glued-name hit",
         PluginFixture::vst3("Tape Delay", "Acme"),
         {PluginFixture::au("XQTapeDelay", "Acme").variantCode("s")},
         std::nullopt},
        {"an Audio Unit with a code is found by its bundle",
         PluginFixture::vst3("Tape Delay", "Acme"),
         {PluginFixture::au("XQTapeDelay (s)", "Acme"),
          PluginFixture::au("TD (s)", "Acme").bundle("Tape Delay.component")},
         Found{{"TD (s)"}, "nom du fichier AU « Tape Delay.component »", true}},
        {"another maker's Audio Units",
         PluginFixture::vst3("Tape Delay", "Zed"),
         {PluginFixture::au("XQTapeDelay", "Acme")},
         std::nullopt},
        {"the unknown VST2 maker",
         PluginFixture::vst2("Tape Delay", FormatMatcher::unknownVST2Manufacturer),
         {PluginFixture::au("XQTapeDelay", FormatMatcher::unknownVST2Manufacturer)},
         std::nullopt},
    };
    // Some traces: "Echo Tape Stereo" folds to "echotapestereo", the key of "Echo Tape (s)" and
    // not of "Echo Tape", so only the first is found. "Tape Delay" gives "tapedelay", the end of
    // "xqtapedelay". "Gated" gives five characters, too few for the glued rule, which keeps short
    // words from matching by chance.
    for (const auto& c : cases)
        EXPECT_EQ(found(c.external, c.audioUnits), c.expected) << c.what;
}

// The same pair is tried without and with the alias. The target "ACME" differs in case from the
// maker "Acme" of the Audio Unit, so it must be compared by key.
TEST(FormatMatcherRulesTest, TheRulesSearchTheAudioUnitsOfTheAliasTarget) {
    const QList<AudioPlugin> audioUnits{PluginFixture::au("XQTapeDelay", "Acme")};
    const AudioPlugin external = PluginFixture::vst3("Tape Delay", "Acme Audio Inc.");
    EXPECT_EQ(found(external, audioUnits), std::nullopt);
    EXPECT_EQ(found(external, audioUnits, {{"acmeaudio", "ACME"}}),
              (Found{{"XQTapeDelay"}, "nom collé = fin du nom de l'Audio Unit"}));
}

// Each word gets three Audio Units, so its shape alone decides. Those accepted are in capitals or
// contain a digit; a word like "Tube", small letters alone, a single letter, six letters or a
// hyphen are refused.
TEST(FormatMatcherRulesTest, RangePrefixesAreShortMarkedWordsOfThreeAudioUnitsOfOneMaker) {
    const QStringList qualifying{"XQ", "KB2", "V77", "QRS", "Ab1", "É2"};
    const QStringList refused{"Dyna", "Tube", "xq", "A", "ABCDEF", "a-b"};
    QList<AudioPlugin> audioUnits;
    for (const QString& word : qualifying + refused) {
        for (const char* rest : {"One", "Two", "Three"})
            audioUnits << PluginFixture::au(word + u' ' + rest, "Acme");
    }
    // Two of one maker and one of another spelling of it; a code keeps a name out.
    audioUnits << PluginFixture::au("ZZ One", "Zed") << PluginFixture::au("ZZ Two", "Zed")
               << PluginFixture::au("ZZ Three (s)", "Zed") << PluginFixture::au("ZZ Four", "Zed Inc");

    // The result goes from the key of a maker to its prefixes as written, capitals and accents
    // included. For "zed" the three that count are One, Two and Four, since "Zed Inc" shares the
    // key and the name with a code is left out.
    const FormatMatcher::RangePrefixes prefixes =
        FormatMatcher::rangePrefixes(audioUnits, FormatMatcher::audioUnitKeys(audioUnits));
    EXPECT_EQ(prefixes.value("acme"), QSet<QString>(qualifying.cbegin(), qualifying.cend()));
    EXPECT_EQ(prefixes.value("zed"), QSet<QString>({"ZZ"}));
    // Two makers and no more: "Zed Inc" gets no entry of its own.
    EXPECT_EQ(prefixes.size(), 2);

    // Removes "ZZ Four", which leaves two names. The maker then disappears from the result instead
    // of staying with an empty set.
    audioUnits.removeLast();
    EXPECT_FALSE(FormatMatcher::rangePrefixes(audioUnits, FormatMatcher::audioUnitKeys(audioUnits)).contains("zed"));
}

// An external named Stereo may stand for a plug-in whose Audio Unit has no channel code, but only
// when it is the one variant of that name in its format. Otherwise its sibling would make the
// choice unclear.
TEST(FormatMatcherRulesTest, ALoneStereoVariantMeetsTheAudioUnitsWithoutCode) {
    const QList<AudioPlugin> audioUnits{
        PluginFixture::au("Gate", "Acme"),
        PluginFixture::au("Gate", "Zed"),
        PluginFixture::au("Gate (m)", "Acme").variantCode("m").baseName("Gate"),
    };
    // The Audio Unit with the code "m" is filed under its own word, "gatemono", so a search for
    // "gate" reaches only the two without a code.
    const FormatMatcher::PluginsByKey byKey =
        FormatMatcher::groupByComparisonKey(audioUnits, FormatMatcher::audioUnitKeys(audioUnits));
    // Counts are kept by format and base name: one variant of "gate" in VST3, two in VST2. That is
    // why "Gate Stereo" finds candidates as a VST3 and none as a VST2.
    const FormatMatcher::VariantCounts alone{{"vst3|gate", 1}, {"vst2|gate", 2}};
    const struct {
        AudioPlugin external;
        QStringList expected;
    } cases[] = {
        {PluginFixture::vst3("Gate Stereo", "Acme"), {"Gate", "Gate"}},
        {PluginFixture::vst3("Gate (s)", "Acme"), {"Gate", "Gate"}},
        // A sibling "Gate Mono" in the same format.
        {PluginFixture::vst2("Gate Stereo", "Acme"), {}},
        {PluginFixture::vst3("Gate Mono", "Acme"), {}},
        {PluginFixture::vst3("Gate stereo", "Acme"), {}},
    };
    // Both "Gate" Audio Units are expected, from Acme and from Zed: the maker is not compared at
    // this step. "Gate stereo" finds nothing because the suffix is case-sensitive, so no variant
    // is read from the name.
    for (const auto& c : cases)
        EXPECT_EQ(names(FormatMatcher::stereoCandidates(c.external, alone, byKey)), c.expected)
            << c.external.name.toStdString() << " " << c.external.format.label().toStdString();
}

} // namespace
