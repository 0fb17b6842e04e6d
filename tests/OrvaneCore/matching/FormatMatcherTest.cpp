/*
 * Checks how VST2 and VST3 plug-ins, the externals, are placed on the cards of Audio Units, or on
 * cards of their own when nothing fits. The tests build plug-ins with PluginFixture, run
 * FormatMatcher::match, mostly through MatchResult, and read two results: the override fields on
 * the returned externals and the lines of the report. Plug-ins share a card when their family keys
 * are equal. The report lines are French texts compared in full, so rewording a message in the
 * matcher means rewording it here too.
 */
#include "OrvaneCore/matching/FormatMatcher.h"
#include "platform/fakes/VirtualClock.h"
#include "platform/text/LocalizedCollator.h"
#include "tests/support/core/PluginFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace orvane;
using orvane::testing::PluginFixture;

namespace {

// Texts as UTF-8, so a failure shows them.
std::string lines(const QStringList& texts) {
    return texts.join('\n').toStdString();
}

// The key folds case and accents, drops spaces and punctuation, and loses company words from the
// end only. "Acme Limited Inc" sheds two words in turn and gives "acme", while "Inc Acme" keeps
// its leading word and gives "incacme". A name made of one company word keeps it, so "Co" gives
// "co" instead of an empty key that unrelated makers would share.
TEST(FormatMatcherTest, ManufacturerKeyDropsTrailingCompanyWordsButNeverTheLastWord) {
    const std::pair<QString, QString> cases[] = {
        {"Acme Audio GmbH", "acmeaudio"},
        {"Acme Co. Ltd", "acme"},
        {"Co", "co"},
        {"Acme Limited Inc", "acme"},
        {"Acme-Audio", "acmeaudio"},
        {"ACME AUDIO", "acmeaudio"},
        {"S.A.", "sa"},
        {"   ", ""},
        {QString::fromUtf8("Société Éclair SARL"), "societeeclair"},
        {"Inc Acme", "incacme"},
    };
    for (const auto& [name, key] : cases)
        EXPECT_EQ(FormatMatcher::manufacturerKey(name), key) << name.toStdString();
}

// One run, and its externals found by format and name.
struct MatchResult {
    FormatMatcher::Output output;

    // links maps the component key of an external to the key of the plug-in chosen by hand as its
    // target, and splits holds the keys of externals to keep apart. Left empty, they leave the
    // work to the automatic passes.
    explicit MatchResult(const QList<AudioPlugin>& au, const QList<AudioPlugin>& external,
                         const QHash<QString, QString>& links = {}, const QSet<QString>& splits = {},
                         const QHash<QString, QString>& aliases = {})
        : output(FormatMatcher::match(au, external, links, splits, aliases)) {}

    // Returns the nth plug-in, counted from 0, of that format and name in output order. The
    // reference points into output, so it is valid only while this MatchResult lives.
    const AudioPlugin& operator()(PluginFormat format, const QString& name, int nth = 0) const {
        for (const AudioPlugin& plugin : output.plugins) {
            // The decrement stands last in the condition, so it runs only for plug-ins that match
            // both format and name. With nth = 1 the first match compares 1 with 0 and is passed
            // over, and the second compares 0 and is returned.
            if (plugin.format == format && plugin.name == name && nth-- == 0)
                return plugin;
        }
        // ADD_FAILURE marks the test as failed but lets it go on, so a reference must still be
        // returned; the first plug-in serves for that, and later expectations on it may fail as
        // well.
        ADD_FAILURE() << "no " << name.toStdString();
        return output.plugins.first();
    }
    const FormatMatchReport& report() const { return output.report; }
};

TEST(FormatMatcherTest, TheFirstExternalOfAFormatKeepsItsPlaceOnAnAudioUnitCard) {
    const AudioPlugin echo = PluginFixture::au("Echo", "Acme");
    // The VST3 in folder Z is given first but comes out second, so the place on the card follows
    // the order the matcher sets, not the order of the input.
    const MatchResult run({echo}, {PluginFixture::vst3("Echo", "Acme").browserPath(QStringList{"Acme", "Z", "Echo"}),
                                   PluginFixture::vst3("Echo", "Acme"), PluginFixture::vst2("Echo", "Acme")});

    // The family key puts the external on the Audio Unit's card, and the visual key makes it use
    // the Audio Unit's picture. The two are separate overrides, so both are checked.
    EXPECT_EQ(run(PluginFormat::vst3, "Echo").familyKeyOverride, echo.familyKey());
    EXPECT_EQ(run(PluginFormat::vst3, "Echo").visualKeyOverride, echo.componentKey());
    EXPECT_EQ(run(PluginFormat::vst2, "Echo").familyKeyOverride, echo.familyKey());
    const AudioPlugin& second = run(PluginFormat::vst3, "Echo", 1);
    EXPECT_EQ(second.browserPath, QStringList({"Acme", "Z", "Echo"}));
    // An external that joins nothing still gets a family key, built from its own component key.
    // Without it, its equal name and maker could bring it back to the card it was refused.
    EXPECT_TRUE(second.familyKeyOverride->startsWith("ext:plugin:vst3-"));
    EXPECT_EQ(lines(run.report().doubtful),
              lines(QStringList("« Echo » (Acme, VST3) : « Echo » (Acme, AU) a déjà une version "
                                "VST3 (« Echo ») — non fusionné")));
    EXPECT_EQ(lines(run.report().merges), lines(QStringList({"« Echo » (Acme, AU) ⇄ VST2 « Echo » — Acme › Echo",
                                                             "« Echo » (Acme, AU) ⇄ VST3 « Echo » — Acme › Echo"})));
    EXPECT_EQ(lines(run.report().externalOnly), lines(QStringList("« Echo » (Acme, VST3) — Acme › Z › Echo")));
    // These count Audio Units that have the format, not externals: two VST3 were given, but one
    // Audio Unit has one.
    EXPECT_EQ(run.report().auWithVST3, 1);
    EXPECT_EQ(run.report().auWithVST2, 1);
    // Equal name and maker is the plain match, so neither merge is listed as the work of a rule.
    EXPECT_TRUE(run.report().newRuleMerges.isEmpty());
}

// In each row the matcher sees a possible partner but cannot settle on it, so it must report the
// doubt and merge nothing. A wrong merge would hide a plug-in on another one's card.
TEST(FormatMatcherTest, DoubtfulCasesStayApart) {
    // The expected text tells which check stopped the merge. "Tape Echo" is found through the
    // bundle's file name, as its Audio Units are called TE-1 and TE-2. "Tape Delay" without its
    // space is the end of both XQTapeDelay and KBTapeDelay, so that rule has two candidates.
    // "Bass" has a placeholder maker, and its only folder, "Plug-ins", names neither Acme nor Zed.
    const struct {
        const char* what;
        QList<AudioPlugin> au;
        QList<AudioPlugin> external;
        QStringList doubtful;
    } cases[] = {
        {"another maker's Audio Unit, once the rules found nothing",
         {PluginFixture::au("Echo", "Acme")},
         {PluginFixture::vst3("Echo", "Zed")},
         {"« Echo » (Zed, VST3) : même nom qu'un Audio Unit d'un autre fabricant (« Echo » (Acme, AU)) — non "
          "fusionné"}},
        {"two Audio Units of the maker",
         {PluginFixture::au("Echo", "Acme"), PluginFixture::au("Echo", "Acme").bundle("Echo 2.component")},
         {PluginFixture::vst3("Echo", "Acme")},
         {"« Echo » (Acme, VST3) : plusieurs Audio Units possibles (« Echo » (Acme, AU), « Echo » (Acme, AU)) — "
          "non fusionné"}},
        {"a VST2 whose folders single out no maker",
         {PluginFixture::au("Bass", "Acme"), PluginFixture::au("Bass", "Zed")},
         {PluginFixture::vst2("Bass", FormatMatcher::unknownVST2Manufacturer).browserPath(QStringList{"Plug-ins"})},
         {"« Bass » (VST2 (fabricant inconnu), VST2) : plusieurs Audio Units du même nom (« Bass » (Acme, AU), "
          "« Bass » (Zed, AU)) — non fusionné"}},
        {"several Audio Units in one bundle",
         {PluginFixture::au("TE-1", "Acme").bundle("Tape Echo.component"),
          PluginFixture::au("TE-2", "Acme").bundle("Tape Echo.component")},
         {PluginFixture::vst3("Tape Echo", "Acme")},
         {"« Tape Echo » (Acme, VST3) : plusieurs Audio Units dans le fichier (règle : nom du fichier AU « Tape "
          "Echo.component » ; « TE-1 » (Acme, AU), « TE-2 » (Acme, AU)) — non fusionné"}},
        {"a rule with two candidates",
         {PluginFixture::au("XQTapeDelay", "Acme"), PluginFixture::au("KBTapeDelay", "Acme")},
         {PluginFixture::vst3("Tape Delay", "Acme")},
         {"« Tape Delay » (Acme, VST3) : plusieurs Audio Units possibles (règle : nom collé = fin du nom de "
          "l'Audio Unit ; « XQTapeDelay » (Acme, AU), « KBTapeDelay » (Acme, AU)) — non fusionné"}},
        {"two VST3 for one VST2",
         {},
         {PluginFixture::vst3("Synth", "Acme"), PluginFixture::vst3("Synth", "Acme").browserPath(QStringList{"B"}),
          PluginFixture::vst2("Synth", "Acme")},
         {"« Synth » (Acme, VST2) : plusieurs VST3 du même nom — non fusionné"}},
    };
    for (const auto& c : cases) {
        const MatchResult run(c.au, c.external);
        // The whole list is compared, so a plug-in may give only one doubtful line, even when
        // several checks could object to it.
        EXPECT_EQ(run.report().doubtful, c.doubtful) << c.what;
        EXPECT_TRUE(run.report().merges.isEmpty()) << c.what;
    }
}

TEST(FormatMatcherTest, RulesAndFoldersFindTheCardWhenNamesDoNot) {
    // The Zed VST3 "Tape Echo" has an exact namesake by Acme, yet it must go to this Audio Unit of
    // its own maker: "TapeEcho" is the end of "XQTapeEcho". The rules for one maker therefore come
    // before the doubt about another maker's namesake.
    const AudioPlugin own = PluginFixture::au("XQTapeEcho", "Zed");
    const AudioPlugin zedBass = PluginFixture::au("Bass", "Zed");
    // Both Pad plug-ins are instruments because the equivalence of "(0->2)" with Stereo is
    // reported for that type.
    const AudioPlugin pad = PluginFixture::au("Pad (0->2)", "Acme").type(PluginType::instrument);
    const MatchResult run(
        {PluginFixture::au("Tape Echo", "Acme"), own, PluginFixture::au("Bass", "Acme"), zedBass, pad},
        {PluginFixture::vst3("Tape Echo", "Zed"),
         PluginFixture::vst2("Bass", FormatMatcher::unknownVST2Manufacturer)
             .browserPath(QStringList{"Plug-ins", "Zed", "Bass"}),
         PluginFixture::vst3("Pad (s)", "Acme").type(PluginType::instrument)});

    EXPECT_EQ(run(PluginFormat::vst3, "Tape Echo").familyKeyOverride, own.familyKey());
    EXPECT_EQ(run(PluginFormat::vst2, "Bass").familyKeyOverride, zedBass.familyKey());
    // The folder "Zed" in the browser path settles both the card and the maker. The placeholder
    // moves to sourceManufacturer, and the plug-in no longer counts as one of unknown maker.
    EXPECT_EQ(run(PluginFormat::vst2, "Bass").manufacturer, "Zed");
    EXPECT_EQ(run(PluginFormat::vst2, "Bass").sourceManufacturer, FormatMatcher::unknownVST2Manufacturer);
    EXPECT_EQ(run(PluginFormat::vst3, "Pad (s)").familyKeyOverride, pad.familyKey());
    // The external takes the Audio Unit's own code, not the "s" of its name, so both stand for the
    // same variant on the card.
    EXPECT_EQ(run(PluginFormat::vst3, "Pad (s)").variantCodeOverride, "0->2");
    EXPECT_TRUE(run.report().doubtful.isEmpty());
    EXPECT_EQ(run.report().unknownManufacturerCount, 0);
    // Each line ends with the rule that made the merge. The Bass is missing here because its
    // folder placed it, not a rule on names.
    EXPECT_EQ(
        lines(run.report().newRuleMerges),
        lines(QStringList({"« Pad (0->2) » (Acme, AU) ⇄ VST3 « Pad (s) » — Acme › Pad (s) — équivalence Waves « "
                           "(0->2) » = « Stereo » (instrument)",
                           "« XQTapeEcho » (Zed, AU) ⇄ VST3 « Tape Echo » — Zed › Tape Echo — nom collé = fin du nom "
                           "de l'Audio Unit"})));
}

TEST(FormatMatcherTest, MonoVariantsJoinTheirCardWhichMarksItsStereoMembers) {
    const AudioPlugin gate = PluginFixture::au("Gate", "Acme");
    // Four outcomes for a VST2 Mono: "Gate (m)" finds one Audio Unit, "Comp (m)" finds two and
    // stays alone, "Lone (m)" finds no plug-in of its base name, and "Synth (m)" finds a card made
    // of externals only.
    const MatchResult run(
        {gate, PluginFixture::au("Comp", "Acme"), PluginFixture::au("Comp", "Acme").bundle("C2.component")},
        {PluginFixture::vst3("Gate", "Acme"), PluginFixture::vst2("Gate (m)", "Acme"),
         PluginFixture::vst2("Comp (m)", "Acme"), PluginFixture::vst2("Lone (m)", "Acme"),
         PluginFixture::vst3("Synth", "Zed"), PluginFixture::vst2("Synth", "Zed"),
         PluginFixture::vst2("Synth (m)", "Zed")});

    const AudioPlugin& mono = run(PluginFormat::vst2, "Gate (m)");
    EXPECT_EQ(mono.familyKeyOverride, gate.familyKey());
    EXPECT_EQ(mono.variantCodeOverride, "m");
    // The plain members get "s" only because a Mono joined the card; it tells them apart from the
    // "m" member.
    EXPECT_EQ(run(PluginFormat::vst3, "Gate").variantCodeOverride, "s");
    // Codes for Audio Units come back in a map by component key. The two Comp units are absent,
    // since no Mono joined them.
    EXPECT_EQ(run.output.auVariantCodes, (QHash<QString, QString>{{gate.componentKey(), "s"}}));

    // Without an Audio Unit, the VST2 joins the VST3 and the Mono joins that card.
    const AudioPlugin& synth = run(PluginFormat::vst3, "Synth");
    // Without an Audio Unit the VST3 leads the card: its component key makes the family key, and
    // the VST2 uses its picture.
    EXPECT_EQ(synth.familyKeyOverride, "ext:plugin:" + synth.componentKey());
    EXPECT_EQ(synth.variantCodeOverride, "s");
    EXPECT_EQ(run(PluginFormat::vst2, "Synth").familyKeyOverride, synth.familyKeyOverride);
    EXPECT_EQ(run(PluginFormat::vst2, "Synth").visualKeyOverride, synth.componentKey());
    EXPECT_EQ(run(PluginFormat::vst2, "Synth (m)").familyKeyOverride, synth.familyKeyOverride);
    EXPECT_EQ(run(PluginFormat::vst2, "Synth (m)").variantCodeOverride, "m");

    EXPECT_EQ(lines(run.report().monoFamilies),
              lines(QStringList({"« Gate » (Acme, AU) ⇄ VST2 Mono « Gate (m) » — Acme › Gate (m)",
                                 "« Synth » (Zed, VST3) ⇄ VST2 Mono « Synth (m) » — Zed › Synth (m)"})));
    EXPECT_EQ(
        lines(run.report().monoUnmatched),
        lines(QStringList({"« Comp (m) » (Acme, VST2) — Acme › Comp (m) : plusieurs Audio Units « Comp » (« Comp » "
                           "(Acme, AU), « Comp » (Acme, AU))",
                           "« Lone (m) » (Acme, VST2) — Acme › Lone (m) : aucun plugin « Lone » (AU, VST3 ou VST2)"})));
    // The one Audio Unit with a VST2 is Gate, through "Gate (m)", so a Mono counts there. The
    // ambiguous "Comp (m)" counts among the unattached Monos and not as a doubtful case, which
    // stays at 0.
    EXPECT_EQ(run.report().summary().toStdString(),
              "Formats : 2 VST3 et 5 VST2 ; 1 AU sur 3 a un VST3, 1 un VST2 ; 3 plugins "
              "VST3/VST2 seuls, 0 cas douteux, 2 variantes Mono VST2 rattachées (2 seules).");
}

TEST(FormatMatcherTest, ExternalsThatJoinNothingGroupAmongThemselves) {
    const MatchResult run({}, {PluginFixture::vst3("Delay Stereo", "Acme Inc"),
                               PluginFixture::vst3("Delay Mono", "Acme Inc"),
                               PluginFixture::vst3("Solo", "Acme Inc").type(PluginType::unknown)});
    const AudioPlugin& stereo = run(PluginFormat::vst3, "Delay Stereo");
    // The key joins the maker's key and the lower-case base name: "Acme Inc" gives "acme" and
    // "Delay Stereo" gives "delay". "Delay Mono" gives the same key and so shares the card.
    EXPECT_EQ(stereo.familyKeyOverride, "ext:family:acme|delay");
    EXPECT_EQ(stereo.variantCodeOverride, "s");
    EXPECT_EQ(stereo.baseNameOverride, "Delay");
    EXPECT_EQ(run(PluginFormat::vst3, "Delay Mono").familyKeyOverride, "ext:family:acme|delay");
    EXPECT_EQ(run(PluginFormat::vst3, "Delay Mono").variantCodeOverride, "m");
    const AudioPlugin& solo = run(PluginFormat::vst3, "Solo");
    EXPECT_EQ(solo.familyKeyOverride, "ext:plugin:" + solo.componentKey());
    EXPECT_EQ(solo.variantCodeOverride, "");
    EXPECT_EQ(solo.baseNameOverride, std::nullopt);
    // Externals are listed one by one, even when they share a card: three lines for two cards.
    EXPECT_EQ(run.report().externalOnly.size(), 3);
}

TEST(FormatMatcherTest, HandLinkedAndSplitExternalsSkipTheAutomaticPasses) {
    const AudioPlugin gate = PluginFixture::au("Gate", "Acme").type(PluginType::instrument);
    const AudioPlugin linkedMono = PluginFixture::vst2("Gate (m)", "Acme").type(PluginType::unknown);
    const AudioPlugin split = PluginFixture::vst3("Gate", "Acme");
    // This external is linked to itself below, which counts as a target that cannot be found: it
    // is reported as doubtful and keeps a separate card.
    const AudioPlugin self = PluginFixture::vst3("Other", "Acme");
    // A chain: byHand is linked to this VST2, which itself joins the VST3 of the same name. The
    // link must lead to the final card, not to one the VST2 has left.
    const AudioPlugin target = PluginFixture::vst2("Keys", "Zed");
    const AudioPlugin joined = PluginFixture::vst3("Keys", "Zed");
    const AudioPlugin byHand = PluginFixture::vst3("Keys Pro", "Zed");
    const MatchResult run({gate}, {linkedMono, split, self, target, joined, byHand},
                          {{linkedMono.componentKey(), gate.componentKey()},
                           {self.componentKey(), self.componentKey()},
                           {byHand.componentKey(), target.componentKey()}},
                          {split.componentKey()});

    const AudioPlugin& mono = run(PluginFormat::vst2, "Gate (m)");
    EXPECT_EQ(mono.familyKeyOverride, gate.familyKey());
    EXPECT_EQ(mono.variantCodeOverride, "m");
    // The VST2's type was unknown, so it takes the type of the Audio Unit it is linked to.
    EXPECT_EQ(mono.detectedType, PluginType::instrument);
    // A Mono linked by hand does not mark the other members as stereo, unlike one attached by the
    // automatic pass.
    EXPECT_TRUE(run.output.auVariantCodes.isEmpty());
    // Name and maker equal the Audio Unit's, so only its entry in splits keeps this VST3 on its
    // own card.
    EXPECT_TRUE(run(PluginFormat::vst3, "Gate").familyKeyOverride->startsWith("ext:plugin:"));
    // The VST2 joined the VST3 by name; the hand-linked VST3 follows it to that card.
    const AudioPlugin& keys = run(PluginFormat::vst3, "Keys");
    EXPECT_EQ(run(PluginFormat::vst2, "Keys").familyKeyOverride, keys.familyKeyOverride);
    EXPECT_EQ(run(PluginFormat::vst3, "Keys Pro").familyKeyOverride, keys.familyKeyOverride);

    // The first line names the VST3 "Keys" as target, the head of the final card, although the
    // link held the key of the VST2.
    EXPECT_EQ(lines(run.report().manual),
              lines(QStringList({"« Keys Pro » (Zed, VST3) → « Keys » (Zed, VST3) (« Fusionner avec… »)",
                                 "« Gate (m) » (Acme, VST2) → « Gate » (Acme, AU) (« Fusionner avec… »)"})));
    EXPECT_EQ(lines(run.report().doubtful),
              lines(QStringList("« Other » (Acme, VST3) : cible de « Fusionner avec… » introuvable (" +
                                self.componentKey() + ") — carte séparée")));
    // A hand link to an Audio Unit counts as a merge; "Keys Pro", linked to an external, does not
    // appear here.
    EXPECT_EQ(lines(run.report().merges),
              lines(QStringList("« Gate » (Acme, AU) ⇄ VST2 « Gate (m) » — Acme › Gate (m)")));
    EXPECT_TRUE(run.report().newRuleMerges.isEmpty());
    EXPECT_TRUE(run.report().monoFamilies.isEmpty());
    EXPECT_EQ(run.report().splitCount, 1);
}

TEST(FormatMatcherTest, ReportLinesComeInTheCollatedOrderOfTheWholeLines) {
    // The lines begin with a plug-in's label: labels apart only by accents or case, equal labels
    // and equal lines must not order the lines on their own. An external with no Audio Unit named
    // stays alone.
    struct Line {
        QString audioUnit;
        QString external;
        QString folder;
        PluginFormat format = PluginFormat::vst3;
    };
    // merges is the number of lines that name an Audio Unit. It is written out so that a dropped
    // link shows as a wrong count, since a shorter list could still be in order.
    const struct {
        const char* what;
        QList<Line> lines;
        qsizetype merges;
    } cases[] = {
        {"labels apart only by accents, lines by their paths",
         {{"Echo", "Echo", "Z"}, {"Écho", "Écho", "A"}, {"Èchô", "Èchô", "M"}},
         3},
        {"labels apart only by case", {{"ECHO", "ECHO", "Z"}, {"Echo", "Echo", "A"}, {"echo", "echo", "M"}}, 3},
        {"one label, several lines, two of them equal",
         {{"Echo", "Echo 2", "Z"},
          {"Echo", "Echo 10", "Z"},
          {"Echo", "Echo", "A", PluginFormat::vst2},
          {"Echo", "Echo", "A", PluginFormat::vst2},
          {"Echo", "Écho", "A"}},
         5},
        {"labels that differ first",
         {{"Delay 10", "Delay 10", "B"}, {"Delay 2", "Delay 2", "C"}, {"Tape", "Tape", "A"}, {"Delay", "D", "A"}},
         4},
        {"externals alone, labels apart only by accents or case",
         {{"", "Echo", "Z"},
          {"", "Écho", "A"},
          {"", "ECHO", "M"},
          {"", "Echo", "B", PluginFormat::vst2},
          {"", "Echo", "B", PluginFormat::vst2}},
         0},
    };
    for (const auto& c : cases) {
        QList<AudioPlugin> audioUnits;
        QList<AudioPlugin> externals;
        QHash<QString, QString> links;
        for (const Line& line : c.lines) {
            const AudioPlugin external =
                (line.format == PluginFormat::vst3 ? PluginFixture::vst3(line.external, "Acme")
                                                   : PluginFixture::vst2(line.external, "Acme"))
                    .browserPath(QStringList{"Acme", line.folder, line.external});
            externals << external;
            if (line.audioUnit.isEmpty())
                continue;
            const AudioPlugin audioUnit = PluginFixture::au(line.audioUnit, "Acme");
            // Several lines may name one Audio Unit, so it is added once. The comparison is exact,
            // so "Echo", "ECHO" and "Écho" remain three units.
            if (std::none_of(audioUnits.cbegin(), audioUnits.cend(),
                             [&](const AudioPlugin& known) { return known.name == audioUnit.name; }))
                audioUnits << audioUnit;
            // Links by hand are not held to one external per format: in the third case "Echo"
            // receives three VST3 and two VST2, and all five count as merges.
            links.insert(external.componentKey(), audioUnit.componentKey());
        }
        const MatchResult run(audioUnits, externals, links);

        const FormatMatchReport& report = run.report();
        EXPECT_EQ(report.merges.size(), c.merges) << c.what;
        EXPECT_EQ(report.externalOnly.size(), c.lines.size() - c.merges) << c.what;
        // Sorting the finished list again must change nothing. The expected order comes from the
        // current collator instead of fixed texts, because collation depends on the locale.
        for (const QStringList* list : {&report.merges, &report.externalOnly})
            EXPECT_EQ(lines(*list), lines(platform::LocalizedCollator::current().sorted(*list))) << c.what;
    }
}

TEST(FormatMatcherTest, TheReportIsDatedByTheGivenClock) {
    platform::VirtualClock clock;
    clock.setDate(QDateTime(QDate(2026, 3, 14), QTime(9, 5), Qt::UTC));
    // Called directly because MatchResult passes no clock.
    EXPECT_EQ(FormatMatcher::match({}, {PluginFixture::vst3("A", "B")}, {}, {}, {}, clock).report.date, clock.date());
}

} // namespace
