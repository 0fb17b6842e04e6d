/*
 * Checks how a channel suffix such as "(m->s)" is split from a plugin name, and what is built on
 * the result: labels, ranks, base names and family keys. The parser is tested against a fixed
 * table and then against a regular expression on many generated names, so the two must change
 * together. The later tests work through AudioPlugin, where overrides can replace the parsed
 * parts.
 */
#include "OrvaneCore/model/PluginVariant.h"
#include "OrvaneCore/model/AudioPlugin.h"
#include "platform/text/TextTrimming.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <random>

using namespace orvane;

namespace {

// Wraps a UTF-8 literal for the tables. An empty literal gives a present but empty value, which
// the override tests need to keep distinct from nullopt.
std::optional<QString> code(const char* text) {
    return QString::fromUtf8(text);
}

TEST(PluginVariantTest, ParseSplitsTheFinalSuffixOnly) {
    struct Case {
        const char* name;
        const char* base;
        std::optional<QString> code;
    };
    // One suffix is removed at most, so "Amp (m)(s)" keeps "(m)" in its base. When nothing is
    // recognised, or the base would be empty as for " \t(s) ", the name comes back untouched,
    // blanks included.
    const Case cases[] = {
        {"Delay (m)", "Delay", code("m")},
        {"Delay (m) ", "Delay", code("m")},
        {"Delay(s)", "Delay", code("s")},
        {"Amp (m->s)", "Amp", code("m->s")},
        {"Amp (m)(s)", "Amp (m)", code("s")},
        {"Surround (5->6)", "Surround", code("5->6")},
        {"Synth (12->2)", "Synth", code("12->2")},
        {"Synth (٠->٢)", "Synth", code("٠->٢")}, // any decimal digits
        {"Amp\t (s)\u00A0", "Amp", code("s")},
        {"Amp\n(s)", "Amp", code("s")},
        {"Amp (s)\n", "Amp", code("s")},
        {"Delay (m)\v", "Delay", code("m")},
        {"Delay\v(m)", "Delay", code("m")},
        {"Delay\u0085(m)\u0085", "Delay", code("m")},
        {" Amp  (s)", "Amp", code("s")},
        {"Bus (m) x", "Bus (m) x", std::nullopt},
        {"(s)", "(s)", std::nullopt},
        {" \t(s) ", " \t(s) ", std::nullopt},
        {"Reverb (S)", "Reverb (S)", std::nullopt},
        {"Reverb (stereo)", "Reverb (stereo)", std::nullopt},
        {"Amp (->2)", "Amp (->2)", std::nullopt},
        {"Amp (2->)", "Amp (2->)", std::nullopt},
        {"Amp (2-> 4)", "Amp (2-> 4)", std::nullopt},
        {"Amp (m-s)", "Amp (m-s)", std::nullopt},
        {"Amp ()", "Amp ()", std::nullopt},
        {"", "", std::nullopt},
    };
    for (const Case& c : cases) {
        const PluginVariant::Parsed parsed = PluginVariant::parse(QString::fromUtf8(c.name));
        EXPECT_EQ(parsed.baseName, QString::fromUtf8(c.base)) << c.name;
        EXPECT_EQ(parsed.code, c.code) << c.name;
    }
}

// The suffix as a regular expression, the way the platforms' regular-expression engines find it.
PluginVariant::Parsed parsedByExpression(const QString& name) {
    // The Unicode option lets \d match digits such as ٢ and \s match U+00A0. Being static, the
    // expression is built once for all the generated names.
    static const QRegularExpression suffix(QStringLiteral("\\s*\\((m|s|m->s|\\d+->\\d+)\\)\\s*$"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = suffix.match(name);
    if (!match.hasMatch())
        return {name, std::nullopt};
    // The match already takes the blanks before the bracket, so trimming matters at the front: "
    // Amp  (s)" is cut at index 4 to " Amp", then becomes "Amp".
    const QString base = platform::TextTrimming::trimSpacesAndTabs(QStringView(name).first(match.capturedStart()));
    // A name that is nothing but a suffix is kept whole and has no code.
    if (base.isEmpty())
        return {name, std::nullopt};
    return {base, match.captured(1)};
}

TEST(PluginVariantTest, ParseFindsWhatTheRegularExpressionFinds) {
    // Random names, most of them ending in something like a suffix.
    const QStringList anything = {"a", " ", "\t", "\n", "\v", "\u0085", "(",     ")",
                                  "m", "s", "M",  "x",  "2",  "\u00A0", "\u2028"};
    const QStringList codeParts = {"m", "s", "->", "-", ">", "0", "2", "12", "S", "٢", "𝟐", " ", "(", ")"};
    const QStringList blanks = {" ", "\t", "\n", "\v", "\u0085", "\u00A0", "\u2028", "\u3000", "x"};
    // The fixed seed makes a failing name come up again on the next run with the same build.
    std::mt19937 random(7);
    // Draws a length from 0 to most, then that many pieces with repetition. A piece can be several
    // characters long, such as "->" or "12".
    const auto pick = [&](const QStringList& from, int most) {
        QString text;
        for (int n = std::uniform_int_distribution<int>(0, most)(random); n > 0; --n)
            text += from[std::uniform_int_distribution<qsizetype>(0, from.size() - 1)(random)];
        return text;
    };
    int withCode = 0;
    for (int i = 0; i < 50000; ++i) {
        const QString name = pick(anything, 5) + u'(' + pick(codeParts, 3) + u')' + pick(blanks, 2);
        const PluginVariant::Parsed expected = parsedByExpression(name);
        // ASSERT stops at the first differing name instead of reporting thousands. The string and
        // the view forms are both held to the same result.
        ASSERT_EQ(PluginVariant::parse(name), expected) << name.toStdString();
        ASSERT_EQ(PluginVariant::parse(QStringView(name)), expected) << name.toStdString();
        // The bool adds 1 for a name with a code and 0 otherwise.
        withCode += expected.code.has_value();
    }
    EXPECT_GT(withCode, 1000); // the names do exercise the suffix
}

TEST(PluginVariantTest, LabelsAndRanks) {
    struct Case {
        std::optional<QString> code;
        const char* label;
        int sort, visual, stereo;
    };
    // Lower ranks come first, and the three scales are independent: m leads the sort order but is
    // third visually. Unlisted codes get 10 on each scale, whereas a missing code gets 99 for
    // sorting, putting it last, yet only 10 for the other two. "0->2" shares the label of "s" but
    // ranks just behind it for stereo.
    const Case cases[] = {
        {code("m"), "Mono", 0, 2, 10},
        {code("s"), "Stéréo", 1, 0, 0},
        {code("m->s"), "Mono → Stéréo", 2, 1, 10},
        {code("0->2"), "Stéréo", 3, 3, 1},
        {code("5->6"), "Surround 5.1", 10, 10, 10},
        {code("6->6"), "Surround 5.1", 10, 10, 10},
        {code("2->4"), "2 → 4 canaux", 10, 10, 10},
        {code("12->2"), "12 → 2 canaux", 10, 10, 10},
        {std::nullopt, nullptr, 99, 10, 10},
    };
    for (const Case& c : cases) {
        const std::string what = c.code ? c.code->toStdString() : "no code";
        // label() takes a code, so the row without one checks only its ranks.
        if (c.label) {
            EXPECT_EQ(PluginVariant::label(*c.code), QString::fromUtf8(c.label)) << what;
        }
        EXPECT_EQ(PluginVariant::sortRank(c.code), c.sort) << what;
        EXPECT_EQ(PluginVariant::visualRank(c.code), c.visual) << what;
        EXPECT_EQ(PluginVariant::stereoRank(c.code), c.stereo) << what;
    }
}

TEST(PluginVariantTest, OverridesDecideCodeAndBaseName) {
    struct Case {
        const char* what;
        std::optional<QString> codeOverride, baseOverride;
        std::optional<QString> code;
        const char* base;
        std::optional<QString> label;
    };
    // An empty override counts as set: an empty code removes the variant instead of falling back
    // to the name's m, and an empty base gives an empty name. Overriding the code leaves the base
    // as parsed, so "Delay (m)" with code s is still "Delay".
    const Case cases[] = {
        {"from the name", std::nullopt, std::nullopt, code("m"), "Delay", code("Mono")},
        {"empty code override", code(""), std::nullopt, std::nullopt, "Delay", std::nullopt},
        {"code override", code("s"), std::nullopt, code("s"), "Delay", code("Stéréo")},
        {"base override", std::nullopt, code("Retard"), code("m"), "Retard", code("Mono")},
        {"empty base override", std::nullopt, code(""), code("m"), "", code("Mono")},
    };
    for (const Case& c : cases) {
        const AudioPlugin plugin{
            .name = "Delay (m)", .variantCodeOverride = c.codeOverride, .baseNameOverride = c.baseOverride};
        EXPECT_EQ(plugin.variantCode(), c.code) << c.what;
        EXPECT_EQ(plugin.baseName(), QString::fromUtf8(c.base)) << c.what;
        EXPECT_EQ(plugin.variantLabel(), c.label) << c.what;
    }
    // A code override also works on a name without a suffix, and the base is then the full name.
    const AudioPlugin plain{.name = "Delay", .variantCodeOverride = "s"};
    EXPECT_EQ(plain.variantCode(), "s");
    EXPECT_EQ(plain.baseName(), "Delay");
}

TEST(PluginVariantTest, FamilyKeyJoinsSuffixedNamesOfOneMaker) {
    struct Case {
        const char* what;
        AudioPlugin plugin;
        const char* key;
    };
    // Only a suffix in the name itself makes a shared key. Base and code overrides do not alter
    // it, so a plain "Delay" with code s is still keyed by its id. A family key override is used
    // exactly as given, even when empty.
    const Case cases[] = {
        {"suffix", {.id = "1", .name = "Delay (m)", .manufacturer = "Acme"}, "family:Acme|Delay"},
        {"base override ignored",
         {.id = "2", .name = "Delay (s)", .manufacturer = "Acme", .baseNameOverride = "Retard"},
         "family:Acme|Delay"},
        {"no suffix", {.id = "3", .name = "Delay", .manufacturer = "Acme"}, "plugin:3"},
        {"code override without suffix",
         {.id = "4", .name = "Delay", .manufacturer = "Acme", .variantCodeOverride = "s"},
         "plugin:4"},
        {"override", {.id = "5", .name = "Delay (m)", .familyKeyOverride = "mine"}, "mine"},
        {"empty override", {.id = "6", .name = "Delay (m)", .familyKeyOverride = ""}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.plugin.familyKey(), c.key) << c.what;
}

} // namespace
