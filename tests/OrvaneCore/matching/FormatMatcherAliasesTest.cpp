/*
 * Tests how the matcher decides that two spellings of a maker are the same, and how that decision
 * appears in the report. A plug-in votes for an alias when its name meets an Audio Unit of another
 * maker; three different Audio Units of one maker are enough, and the user's manual entries can
 * refuse, add or chain aliases. Most tests go through decide, which prepares the keys and indexes
 * and returns both the alias map and the report. The last test covers the report line of a merge,
 * where an alias may stand as the reason.
 */
#include "OrvaneCore/matching/FormatMatcher.h"
#include "tests/support/core/PluginFixture.h"

#include <gtest/gtest.h>

using namespace orvane;
using orvane::testing::PluginFixture;

namespace {

// The map goes from the key of a maker to the spelling of the maker it is filed under; the report
// holds the matching lines.
struct Aliases {
    FormatMatcher::AliasMap map;
    FormatMatchReport report;
};

// The external keys are computed from the sorted list and not from the argument, because the two
// are passed together and have to describe the same records. The report is filled in through the
// last argument of the call. In manual, an empty target means that the user refused the alias.
Aliases decide(const QList<AudioPlugin>& audioUnits, const QList<AudioPlugin>& externals,
               const QHash<QString, QString>& manual = {}, const QSet<QString>& splits = {}) {
    Aliases result;
    const QList<AudioPlugin> ordered = FormatMatcher::inExternalOrder(externals);
    const QList<FormatMatcher::AudioUnitKeys> auKeys = FormatMatcher::audioUnitKeys(audioUnits);
    result.map = FormatMatcher::automaticManufacturerAliases(
        audioUnits, auKeys, FormatMatcher::groupByComparisonKey(audioUnits, auKeys), ordered,
        FormatMatcher::externalKeys(ordered), splits, manual, result.report);
    return result;
}

QList<AudioPlugin> audioUnitsOf(const QString& maker, const QStringList& names) {
    QList<AudioPlugin> list;
    for (const QString& name : names)
        list << PluginFixture::au(name, maker);
    return list;
}

QList<AudioPlugin> vst3Of(const QString& maker, const QStringList& names) {
    QList<AudioPlugin> list;
    for (const QString& name : names)
        list << PluginFixture::vst3(name, maker);
    return list;
}

// "Plug 10" comes first both here and in plain character order. The evidence is expected as 2, 3,
// 10, which shows that the names are sorted by the value of their numbers.
const QStringList plugs{"Plug 10", "Plug 2", "Plug 3"};
// Its maker key is "acmeaudio": the "Inc." is dropped but "Audio" stays, so it differs from the
// key of "Acme" and an alias is needed to join them.
const QString acmeAudio = QStringLiteral("Acme Audio Inc.");

// Pins the threshold from both sides: two names give nothing, not even a report line, and a third
// gives the alias with its evidence.
TEST(FormatMatcherAliasesTest, ThreeAudioUnitNamesOfOneOtherMakerMakeAnAutomaticAlias) {
    const QList<AudioPlugin> audioUnits = audioUnitsOf("Acme", plugs);

    const Aliases two = decide(audioUnits, vst3Of(acmeAudio, plugs.mid(0, 2)));
    EXPECT_TRUE(two.map.isEmpty());
    EXPECT_TRUE(two.report.aliases.isEmpty());

    const Aliases three = decide(audioUnits, vst3Of(acmeAudio, plugs));
    EXPECT_EQ(three.map, (FormatMatcher::AliasMap{{"acmeaudio", "Acme"}}));
    EXPECT_EQ(
        three.report.aliases,
        QList<ManufacturerAlias>(
            {{.from = acmeAudio, .fromKey = "acmeaudio", .to = "Acme", .evidence = {"Plug 2", "Plug 3", "Plug 10"}}}));
    EXPECT_TRUE(three.report.doubtful.isEmpty());

    // One Audio Unit met by three plug-ins counts once.
    QList<AudioPlugin> sameName = vst3Of(acmeAudio, {"Plug 2", "Plug-2", "Plug 3"});
    // Four plug-ins, but "Plug 2", "Plug-2" and the VST2 "Plug 2" all have the key "plug2". That
    // leaves two Audio Units met, one short of an alias.
    sameName << PluginFixture::vst2("Plug 2", acmeAudio);
    EXPECT_TRUE(decide(audioUnits, sameName).map.isEmpty());
}

// The list has exactly three names, so a single lost vote is enough to drop the alias. A name
// gives no vote when the maker has an Audio Unit of its own under it, or when the target already
// has that name in the same format.
TEST(FormatMatcherAliasesTest, NamesTheMakerAlreadyHasGiveNoVote) {
    const QList<AudioPlugin> audioUnits = audioUnitsOf("Acme", plugs);
    const struct {
        const char* what;
        QList<AudioPlugin> audioUnits;
        QList<AudioPlugin> externals;
        bool aliased;
    } cases[] = {
        {"an Audio Unit of its own maker under that key", audioUnits + audioUnitsOf(acmeAudio, {"Plug 2"}),
         vst3Of(acmeAudio, plugs), false},
        {"the target's own VST3 of that name blocks a VST3 vote", audioUnits,
         vst3Of(acmeAudio, plugs) + vst3Of("Acme", {"Plug 2"}), false},
        {"but not a VST2 vote", audioUnits,
         QList<AudioPlugin>{PluginFixture::vst2("Plug 2", acmeAudio), PluginFixture::vst2("Plug 3", acmeAudio),
                            PluginFixture::vst2("Plug 10", acmeAudio)} +
             vst3Of("Acme", {"Plug 2"}),
         true},
        {"the placeholder maker", audioUnits, vst3Of(FormatMatcher::unknownVST2Manufacturer, plugs), false},
        {"a maker without a key", audioUnits, vst3Of(QString::fromUtf8("—"), plugs), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!decide(c.audioUnits, c.externals).map.isEmpty(), c.aliased) << c.what;

    // The same three plug-ins would make an alias, but the split one does not count and two votes
    // remain.
    const QList<AudioPlugin> externals = vst3Of(acmeAudio, plugs);
    EXPECT_TRUE(decide(audioUnits, externals, {}, {externals[0].componentKey()}).map.isEmpty()) << "a split";
}

// "Acme Pro" collects four votes and "Acme" three. The larger count does not win: with two makers
// over the threshold no alias is made.
TEST(FormatMatcherAliasesTest, TwoTargetsGiveADoubtfulLineAndNoAlias) {
    const QList<AudioPlugin> audioUnits =
        audioUnitsOf("Acme", plugs) + audioUnitsOf("Acme Pro", {"Pro 1", "Pro 2", "Pro 3", "Pro 4"});
    const QList<AudioPlugin> externals = vst3Of(acmeAudio, plugs + QStringList{"Pro 1", "Pro 2", "Pro 3", "Pro 4"});
    // The second round adds a refusal by the user. The doubtful line is expected all the same.
    for (const QHash<QString, QString>& manual : {QHash<QString, QString>(), {{"acmeaudio", ""}}}) {
        const Aliases result = decide(audioUnits, externals, manual);
        EXPECT_TRUE(result.map.isEmpty());
        EXPECT_EQ(result.report.doubtful,
                  QStringList(QString::fromUtf8("Fabricant « Acme Audio Inc. » : alias possible de plusieurs "
                                                "fabricants (Acme, Acme Pro) — non regroupé")));
    }
}

TEST(FormatMatcherAliasesTest, ManualEntriesRefuseAddAndChainAliases) {
    const QList<AudioPlugin> audioUnits = audioUnitsOf("Zed", plugs);
    // "Acme Audio" votes for Zed; the user files "Foo" under it, and once refused it.
    const QList<AudioPlugin> externals = vst3Of("Acme Audio", plugs) + vst3Of("Foo", {"Bar"});

    // The empty target cancels an alias that the three votes would have made, and the maker is
    // listed as refused instead.
    const Aliases refused = decide(audioUnits, externals, {{"acmeaudio", ""}});
    EXPECT_TRUE(refused.map.isEmpty());
    EXPECT_EQ(refused.report.refusedAliases, QStringList("Acme Audio"));
    EXPECT_TRUE(refused.report.aliases.isEmpty());

    // "foo" points at "ACME AUDIO", which is itself an alias of "Zed". The map holds the end of
    // the chain, so one lookup is enough. The target is met by its key, so the capitals make no
    // difference.
    const Aliases chained = decide(audioUnits, externals, {{"foo", "ACME AUDIO"}});
    EXPECT_EQ(chained.map, (FormatMatcher::AliasMap{{"acmeaudio", "Zed"}, {"foo", "Zed"}}));
    ASSERT_EQ(chained.report.aliases.size(), 2);
    EXPECT_EQ(chained.report.aliases[0].from, "Acme Audio");
    // A manual alias carries no evidence, even when its final target was found by votes.
    EXPECT_EQ(chained.report.aliases[1],
              (ManufacturerAlias{.from = "Foo", .fromKey = "foo", .to = "Zed", .isManual = true}));

    const struct {
        const char* what;
        QHash<QString, QString> manual;
        FormatMatcher::AliasMap expected;
    } dropped[] = {
        {"an alias onto its own key", {{"foo", "FOO Inc"}}, {}},
        // Walked in plain order: "bar" is met first and its walk comes back to it.
        {"a cycle always loses the same alias", {{"foo", "Bar"}, {"bar", "Foo"}}, {{"foo", "Bar"}}},
        {"a key of no name", {{"", "Foo"}}, {}},
    };
    // There are no Audio Units here, so no votes can add an alias and the result comes from the
    // manual entries alone. The report must list as many aliases as the map keeps.
    for (const auto& c : dropped) {
        const Aliases result = decide({}, vst3Of("Foo", {"A"}) + vst3Of("Bar", {"B"}), c.manual);
        EXPECT_EQ(result.map, c.expected) << c.what;
        EXPECT_EQ(result.report.aliases.size(), c.expected.size()) << c.what;
    }
}

// Pins when an automatic merge gets a line of its own. A VST3 gets one for the alias alone, a VST2
// only when a rule also took part, and a pair linked by the user gets none. When both reasons
// hold, the alias comes first and the rule follows after a semicolon.
TEST(FormatMatcherAliasesTest, MergeLinesNameTheRuleAndForAVST3TheAliasAlone) {
    const AudioPlugin tapeEcho = PluginFixture::au("Tape Echo", "Acme");
    const QList<AudioPlugin> externals{
        PluginFixture::vst3("TE Delay", "Acme"),
        PluginFixture::vst2("TE Delay", "Acme"),
        PluginFixture::vst3("Echo", "Acme"),
    };
    // Keyed by position in externals, as is the table of rules. The externals already carry the
    // new maker "Acme"; this keeps the spelling they had before, from which the alias text is
    // written.
    const QHash<qsizetype, QString> former{{0, acmeAudio}, {1, acmeAudio}, {2, "ACME"}};
    const QString alias = QString::fromUtf8("alias de fabricant « Acme Audio Inc. » = « Acme »");
    const QString prefix = QString::fromUtf8("« Tape Echo » (Acme, AU) ⇄ ");
    const struct {
        qsizetype index;
        QHash<qsizetype, QString> rules;
        QSet<QString> linked;
        std::optional<QString> line;
    } cases[] = {
        {0,
         {{0, QString::fromUtf8("nom du bundle « Tape Echo »")}},
         {},
         prefix + QString::fromUtf8("VST3 « TE Delay » — Acme › TE Delay — ") + alias +
             QString::fromUtf8(" ; nom du bundle « Tape Echo »")},
        {0, {}, {}, prefix + QString::fromUtf8("VST3 « TE Delay » — Acme › TE Delay — ") + alias},
        {1, {}, {}, std::nullopt},
        {1,
         {{1, "nom collé"}},
         {},
         prefix + QString::fromUtf8("VST2 « TE Delay » — Acme › TE Delay — ") + alias +
             QString::fromUtf8(" ; nom collé")},
        {0, {}, {externals[0].componentKey()}, std::nullopt},
        // The former spelling has the Audio Unit's own key.
        {2, {}, {}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatMatcher::automaticMergeLine(c.index, tapeEcho, c.linked, externals, former, c.rules), c.line)
            << c.index;
}

} // namespace
