/*
 * Runs one set of plug-ins through the matcher and then through a library rebuild, and pins the
 * outcome word for word. The same Scenario feeds three tests: one compares the two report texts,
 * one the grouping keys written onto the externals, and one the cards and log lines that a
 * PluginLibrary produces from the same records. Tests and expected values point at records by
 * their position in the two lists, so a record added in the middle shifts the link, the split and
 * the key table. The expected texts are French and compared whole, so a change of wording, order
 * or count shows up here.
 */
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/matching/FormatMatcher.h"
#include "OrvaneCore/model/Orvane.h"
#include "tests/support/core/FakeDAWDriver.h"
#include "tests/support/core/FakeDAWPluginSource.h"
#include "tests/support/core/LibraryServices.h"
#include "tests/support/core/PluginFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace orvane;
using orvane::testing::PluginFixture;

namespace {

// About thirty records that go through every rule and pass of a run.
struct Scenario {
    // Some records are here only to make a rule fire. "XQ Comp" and "XQ Gate" have no external of
    // their own: they bring the XQ names of Acme to three, the number a range prefix needs.
    // Without them "Pultone EQ" would still be found, but by the glued name, and the evidence in
    // the report would change. "Pad (0->2)" must be an instrument, because that code gives an
    // effect no comparison key.
    QList<AudioPlugin> audioUnits{
        PluginFixture::au("Echo Tape (s)", "Acme"),
        PluginFixture::au("XQ Pultone EQ", "Acme"),
        PluginFixture::au("XQ Comp", "Acme"),
        PluginFixture::au("XQ Gate", "Acme"),
        PluginFixture::au("QZTapeDelay", "Acme"),
        PluginFixture::au("Gate", "Bolt"),
        PluginFixture::au("Pad (0->2)", "Acme").type(PluginType::instrument),
        PluginFixture::au("TE-2", "Acme").bundle("Tape Echo.component"),
        PluginFixture::au("Verb", "Cobalt"),
        PluginFixture::au("Chorus", "Cobalt"),
        PluginFixture::au("Flanger", "Cobalt"),
        PluginFixture::au("Bass", "Delta"),
        PluginFixture::au("Drive", "Acme"),
        PluginFixture::au("Limiter", "Acme"),
        PluginFixture::au("Echo", "Acme"),
    };
    // Verb, Chorus and Flanger are the three shared names that make "Cobalt Audio Inc." an alias
    // of "Cobalt"; with one of them gone there would be two votes and no alias. The two "Solo"
    // records have no Audio Unit and test that formats without one still share a card. "Echo" has
    // the name of an Acme Audio Unit but another maker, which gives the doubtful case.
    QList<AudioPlugin> externals{
        PluginFixture::vst3("ET Stereo", "Acme").bundle("Echo Tape Stereo.vst3"),
        PluginFixture::vst3("Pultone EQ", "Acme"),
        PluginFixture::vst3("Tape Delay", "Acme"),
        PluginFixture::vst2("Tape Delay", "Acme"),
        PluginFixture::vst3("Gate", "Bolt"),
        PluginFixture::vst2("Gate (m)", "Bolt"),
        PluginFixture::vst3("Pad Stereo", "Acme").type(PluginType::instrument),
        PluginFixture::vst3("Tape Echo", "Acme"),
        PluginFixture::vst3("Verb", "Cobalt Audio Inc."),
        PluginFixture::vst3("Chorus", "Cobalt Audio Inc."),
        PluginFixture::vst2("Flanger", "Cobalt Audio Inc."),
        PluginFixture::vst2("Bass", FormatMatcher::unknownVST2Manufacturer)
            .browserPath(QStringList{"Plug-ins", "Delta", "Bass"})
            .type(PluginType::unknown),
        PluginFixture::vst3("Overdrive", "Acme"),
        PluginFixture::vst3("Limiter", "Acme"),
        PluginFixture::vst3("Echo", "Zed"),
        PluginFixture::vst3("Solo", "Echo Labs"),
        PluginFixture::vst2("Solo", "Echo Labs"),
        PluginFixture::vst2("Lonely (m)", "Acme"),
    };
    // Maps the component key of an external to that of its Audio Unit. Position 12 is "Overdrive"
    // in one list and "Drive" in the other, names that differ, so the report lists the pair as a
    // manual merge.
    QHash<QString, QString> links{{externals[12].componentKey(), audioUnits[12].componentKey()}};
    // "Limiter" has the same name and maker as the Audio Unit at position 13, so only this entry
    // keeps the two on separate cards.
    QSet<QString> splits{externals[13].componentKey()};
};

// The counts add up from the lists above: 12 VST3 and 6 VST2 make the 18 externals. The 4 plug-ins
// on their own are Echo, Limiter, Lonely (m) and Solo, where the two formats of Solo count once.
const char* const goldenSummary =
    "Formats : 12 VST3 et 6 VST2 ; 9 AU sur 15 ont un VST3, 4 un VST2 ; 4 plugins VST3/VST2 seuls, 1 cas douteux, 1 "
    "fusion manuelle, 1 séparé, 1 alias de fabricant, 1 variante Mono VST2 rattachée (1 seule).";

// A merge is a pair of one Audio Unit and one external, so 9 with a VST3 and 4 with a VST2 give
// 13, and Gate and QZTapeDelay appear twice. The 8 merges credited to rules are the 2 and 6 listed
// in the next sections. Flanger is missing there although it needs the alias, because an alias
// alone gives such a line for a VST3 but not for a VST2. The newline before the closing
// parenthesis belongs to the expected text.
const char* const goldenText = R"(Résumé
  Audio Units (hors natifs) : 15
  Plugins VST3 : 12 ; VST2 : 6
  AU avec un VST3 : 9 ; AU avec un VST2 : 4
  Fusions : 13 (dont 1 manuelle) ; VST3/VST2 seuls : 4 ; cas douteux (non fusionnés) : 1 ; formats séparés à la main : 1
  Alias de fabricant : 1 ; fusions ajoutées par les 0.4.1 et 0.4.2 : 8 ; VST2 seuls sans fabricant connu : 0
  Variantes Mono VST2 « (m) » (UAD Mono) : 1 rattachée à sa carte (choix Stéréo / Mono) ; 1 non rattachée

Alias de fabricant (« Même fabricant que… » dans le menu d'un fabricant de la barre latérale) (1)
  • « Cobalt Audio Inc. » = « Cobalt » (automatique : 3 plugins du même nom — Chorus, Flanger, Verb)

Fusions automatiques ajoutées par la 0.4.2 (équivalences Waves, nom du fichier AU) — à vérifier (2)
  • « Pad (0->2) » (Acme, AU) ⇄ VST3 « Pad Stereo » — Acme › Pad Stereo — équivalence Waves « (0->2) » = « Stereo » (instrument)
  • « TE-2 » (Acme, AU) ⇄ VST3 « Tape Echo » — Acme › Tape Echo — nom du fichier AU « Tape Echo.component »

Fusions automatiques ajoutées par la 0.4.1 (alias de fabricant, nom du bundle, préfixe de gamme, nom collé) (6)
  • « Chorus » (Cobalt, AU) ⇄ VST3 « Chorus » — Cobalt Audio Inc. › Chorus — alias de fabricant « Cobalt Audio Inc. » = « Cobalt »
  • « Echo Tape (s) » (Acme, AU) ⇄ VST3 « ET Stereo » — Acme › ET Stereo — nom du bundle « Echo Tape Stereo »
  • « QZTapeDelay » (Acme, AU) ⇄ VST2 « Tape Delay » — Acme › Tape Delay — nom collé = fin du nom de l'Audio Unit
  • « QZTapeDelay » (Acme, AU) ⇄ VST3 « Tape Delay » — Acme › Tape Delay — nom collé = fin du nom de l'Audio Unit
  • « Verb » (Cobalt, AU) ⇄ VST3 « Verb » — Cobalt Audio Inc. › Verb — alias de fabricant « Cobalt Audio Inc. » = « Cobalt »
  • « XQ Pultone EQ » (Acme, AU) ⇄ VST3 « Pultone EQ » — Acme › Pultone EQ — préfixe de gamme « XQ » ignoré

Familles Stéréo / Mono ajoutées par la 0.4.3 : variante Mono VST2 « (m) » rattachée (Mono : VST2 seulement) (1)
  • « Gate » (Bolt, AU) ⇄ VST2 Mono « Gate (m) » — Bolt › Gate (m)

Variantes Mono VST2 « (m) » non rattachées (carte séparée : « Fusionner avec… ») (1)
  • « Lonely (m) » (Acme, VST2) — Acme › Lonely (m) : aucun plugin « Lonely » (AU, VST3 ou VST2)

Cas douteux (non fusionnés : « Fusionner avec… » dans le menu contextuel) (1)
  • « Echo » (Zed, VST3) : même nom qu'un Audio Unit d'un autre fabricant (« Echo » (Acme, AU)) — non fusionné

Fusions manuelles (1)
  • « Overdrive » (Acme, VST3) → « Drive » (Acme, AU) (« Fusionner avec… »)

Fusions (13)
  • « Bass » (Delta, AU) ⇄ VST2 « Bass » — Plug-ins › Delta › Bass
  • « Chorus » (Cobalt, AU) ⇄ VST3 « Chorus » — Cobalt Audio Inc. › Chorus
  • « Drive » (Acme, AU) ⇄ VST3 « Overdrive » — Acme › Overdrive
  • « Echo Tape (s) » (Acme, AU) ⇄ VST3 « ET Stereo » — Acme › ET Stereo
  • « Flanger » (Cobalt, AU) ⇄ VST2 « Flanger » — Cobalt Audio Inc. › Flanger
  • « Gate » (Bolt, AU) ⇄ VST2 « Gate (m) » — Bolt › Gate (m)
  • « Gate » (Bolt, AU) ⇄ VST3 « Gate » — Bolt › Gate
  • « Pad (0->2) » (Acme, AU) ⇄ VST3 « Pad Stereo » — Acme › Pad Stereo
  • « QZTapeDelay » (Acme, AU) ⇄ VST2 « Tape Delay » — Acme › Tape Delay
  • « QZTapeDelay » (Acme, AU) ⇄ VST3 « Tape Delay » — Acme › Tape Delay
  • « TE-2 » (Acme, AU) ⇄ VST3 « Tape Echo » — Acme › Tape Echo
  • « Verb » (Cobalt, AU) ⇄ VST3 « Verb » — Cobalt Audio Inc. › Verb
  • « XQ Pultone EQ » (Acme, AU) ⇄ VST3 « Pultone EQ » — Acme › Pultone EQ

Plugins VST3 / VST2 seuls (nouvelles cartes, visuel par la capture via le DAW) (4)
  • « Echo » (Zed, VST3) — Zed › Echo
  • « Limiter » (Acme, VST3) — Acme › Limiter
  • « Lonely (m) » (Acme, VST2) — Acme › Lonely (m)
  • « Solo » (Echo Labs, VST3) — Echo Labs › Solo
)";

// Both texts come from a single run, so their counts must agree with each other as well as with
// the constants. They are compared as std::string, which lets a failure print readable text.
TEST(FormatMatchScenarioTest, TheReportOfARunThroughEveryRuleAndPass) {
    const Scenario s;
    const FormatMatcher::Output output = FormatMatcher::match(s.audioUnits, s.externals, s.links, s.splits, {});
    EXPECT_EQ(output.report.summary().toStdString(), goldenSummary);
    EXPECT_EQ(output.report.text().toStdString(), goldenText);
}

// Checks the override fields through which an external lands on a card. An external that joins an
// Audio Unit takes over its family key, base name, visual key and maker; one that stays alone gets
// a family key built from its own component key.
TEST(FormatMatchScenarioTest, TheKeysEachExternalCarriesToItsCard) {
    const Scenario s;
    const FormatMatcher::Output output = FormatMatcher::match(s.audioUnits, s.externals, s.links, s.splits, {});
    const auto au = [&](int i) { return s.audioUnits[i]; };
    const auto ext = [&](int i) { return s.externals[i]; };
    using Text = std::optional<QString>;
    // The optional fields tell "not set" from "set to empty": a variant code of "" is an override
    // that says there is no variant, while nullopt would leave the field untouched. The defaulted
    // comparison keeps the two apart.
    struct Keys {
        Text family, code, base, visual;
        QString manufacturer;
        Text source;
        bool operator==(const Keys&) const = default;
    };
    // Expected keys for an external whose maker already is that of the card. sourceManufacturer
    // then stays unset; it is filled in the rows where the maker was replaced, such as "Cobalt
    // Audio Inc." by "Cobalt".
    const auto onCard = [&](const AudioPlugin& card, const Text& code, const QString& base) {
        return Keys{card.familyKey(), code, base, card.componentKey(), card.manufacturer, std::nullopt};
    };
    // Gate, at ext(4), gets the code "s" although its name has none, because the "(m)" variant at
    // ext(5) sits on the same card and the two must differ. Solo in VST2, at ext(16), borrows the
    // family and visual keys of the VST3 at ext(15). Lonely (m) finds no partner, so its family is
    // named after maker and base name, "acme|lonely", and it keeps its code "m".
    const std::pair<AudioPlugin, Keys> cases[] = {
        {ext(0), onCard(au(0), "s", "Echo Tape")},
        {ext(1), onCard(au(1), "", "XQ Pultone EQ")},
        {ext(2), onCard(au(4), "", "QZTapeDelay")},
        {ext(3), onCard(au(4), "", "QZTapeDelay")},
        {ext(4), onCard(au(5), "s", "Gate")},
        {ext(5), onCard(au(5), "m", "Gate")},
        {ext(6), onCard(au(6), "0->2", "Pad")},
        {ext(7), onCard(au(7), "", "TE-2")},
        {ext(8), {au(8).familyKey(), "", "Verb", au(8).componentKey(), "Cobalt", "Cobalt Audio Inc."}},
        {ext(10), {au(10).familyKey(), "", "Flanger", au(10).componentKey(), "Cobalt", "Cobalt Audio Inc."}},
        {ext(11),
         {au(11).familyKey(), "", "Bass", au(11).componentKey(), "Delta", FormatMatcher::unknownVST2Manufacturer}},
        {ext(12), onCard(au(12), "", "Drive")},
        {ext(13), {"ext:plugin:" + ext(13).componentKey(), "", std::nullopt, std::nullopt, "Acme", std::nullopt}},
        {ext(14), {"ext:plugin:" + ext(14).componentKey(), "", std::nullopt, std::nullopt, "Zed", std::nullopt}},
        {ext(15), {"ext:plugin:" + ext(15).componentKey(), "", std::nullopt, std::nullopt, "Echo Labs", std::nullopt}},
        {ext(16),
         {"ext:plugin:" + ext(15).componentKey(), "", "Solo", ext(15).componentKey(), "Echo Labs", std::nullopt}},
        {ext(17), {"ext:family:acme|lonely", "m", "Lonely", std::nullopt, "Acme", std::nullopt}},
    };
    for (const auto& [external, expected] : cases) {
        // Records are looked up by component key, so the test does not depend on the order in
        // which the matcher returns them.
        const auto found = std::find_if(output.plugins.cbegin(), output.plugins.cend(), [&](const AudioPlugin& p) {
            return p.componentKey() == external.componentKey();
        });
        // Has to be an ASSERT, since found is dereferenced just below and the end iterator must
        // not be. A failure here leaves the test, so the remaining rows are not checked.
        ASSERT_NE(found, output.plugins.cend());
        const Keys keys{found->familyKeyOverride, found->variantCodeOverride, found->baseNameOverride,
                        found->visualKeyOverride, found->manufacturer,        found->sourceManufacturer};
        // Keys has no printer of its own, so the message spells out the format, the name, the
        // family and the code, with "-" for an unset value.
        EXPECT_TRUE(keys == expected) << external.format.label().toStdString() << " " << external.name.toStdString()
                                      << ": " << keys.family.value_or("-").toStdString() << " / "
                                      << keys.code.value_or("-").toStdString();
        // Bass enters with an unknown type and an unknown maker. Once on the card of the Delta
        // Audio Unit it must come out as an effect.
        if (external.name == "Bass") {
            EXPECT_EQ(found->detectedType, PluginType::effect);
        }
    }
    // The matcher hands back codes for Audio Units separately from the plug-in list. Gate is the
    // single entry: its card gained a Mono variant, so the Audio Unit without a code becomes the
    // "s" side, like its VST3.
    EXPECT_EQ(output.auVariantCodes, (QHash<QString, QString>{{au(5).componentKey(), "s"}}));
}

// LibraryServices supplies what the test uses without declaring it: links, collaborators(), queue
// and journal.
class FormatMatchRebuildTest : public ::testing::Test, protected orvane::testing::LibraryServices {
protected:
    std::shared_ptr<orvane::testing::FakeDAWDriver> driver = std::make_shared<orvane::testing::FakeDAWDriver>();
    std::shared_ptr<orvane::testing::FakeDAWPluginSource> source =
        std::make_shared<orvane::testing::FakeDAWPluginSource>();
    // Members are initialised in the order of their declaration, so driver has to stay above this
    // one, which receives it.
    Orvane::ConfigurationScope configuration{"AbletonOrvane", driver};
};

// Takes the scenario through the library instead of calling the matcher directly, with the user's
// choices stored in links beforehand so that the rebuild finds them.
TEST_F(FormatMatchRebuildTest, TheLibraryShowsOneCardPerPlugInUnderItsGroupsName) {
    driver->answers.pluginSource = source;
    const Scenario s;
    // The scenario's link and split, made as the user makes them.
    links.merge(PluginFamily{.id = "source", .variants = {s.externals[12]}},
                PluginFamily{.id = "target", .variants = {s.audioUnits[12]}});
    // The split names the external alone; the Audio Unit "Limiter" is not part of the call.
    links.split(PluginFamily{.id = "limiter", .variants = {s.externals[13]}});
    // This concerns the name on display, not the matching. The alias files the externals under
    // "Cobalt", yet with this choice both the Audio Units and the externals of the group read
    // "Cobalt Audio Inc." in the cards below.
    links.setManufacturerDisplayName("cobalt audio", {"Cobalt", "Cobalt Audio Inc."});
    PluginLibrary library(collaborators());
    library.setAuPlugins(s.audioUnits);
    library.setExternalPlugins(s.externals);

    bool rebuilt = false;
    // The end of a rebuild is reported through the callback, so the flag has to be awaited by
    // running the queue. The ASSERT that follows stops the test before it reads a library that is
    // not ready.
    library.rebuild(true, [&] { rebuilt = true; });
    ASSERT_TRUE(queue.runUntil([&] { return rebuilt; }));

    QStringList cards;
    // The library returns a flat list of plug-ins. Grouping it again gives the cards, one line
    // each, with the members in the order of the family.
    for (const PluginFamily& family : PluginFamily::group(library.scannedPlugins())) {
        QStringList members;
        for (const AudioPlugin& member : family.variants)
            members << member.format.label() + u' ' + member.name + " (" + member.manufacturer + u')';
        cards << members.join(", ");
    }
    // Nineteen cards: one for each of the 15 Audio Units plus the 4 plug-ins without one. The
    // order inside a card is checked too. On the Gate card the "m" variant precedes the two "s"
    // members, and where the codes are equal, as for QZTapeDelay, the order is AU, VST3, VST2.
    EXPECT_EQ(cards.join('\n').toStdString(), R"(AU Bass (Delta), VST2 Bass (Delta)
AU Chorus (Cobalt Audio Inc.), VST3 Chorus (Cobalt Audio Inc.)
AU Drive (Acme), VST3 Overdrive (Acme)
AU Echo (Acme)
VST3 Echo (Zed)
AU Echo Tape (s) (Acme), VST3 ET Stereo (Acme)
AU Flanger (Cobalt Audio Inc.), VST2 Flanger (Cobalt Audio Inc.)
VST2 Gate (m) (Bolt), AU Gate (Bolt), VST3 Gate (Bolt)
AU Limiter (Acme)
VST3 Limiter (Acme)
VST2 Lonely (m) (Acme)
AU Pad (0->2) (Acme), VST3 Pad Stereo (Acme)
AU QZTapeDelay (Acme), VST3 Tape Delay (Acme), VST2 Tape Delay (Acme)
VST3 Solo (Echo Labs), VST2 Solo (Echo Labs)
AU TE-2 (Acme), VST3 Tape Echo (Acme)
AU Verb (Cobalt Audio Inc.), VST3 Verb (Cobalt Audio Inc.)
AU XQ Comp (Acme)
AU XQ Gate (Acme)
AU XQ Pultone EQ (Acme), VST3 Pultone EQ (Acme))");

    // All the messages of the journal are joined, so an extra, missing or reordered line fails the
    // comparison.
    QStringList lines;
    for (const InsertionLogEntry& entry : journal.entries())
        lines << entry.message;
    // The second line is the text of goldenSummary again, so a change to the summary must be made
    // in both places. It also shows that the link and split made through links count the same as
    // those passed to the matcher directly.
    EXPECT_EQ(lines.join('\n').toStdString(),
              R"(Fabricant affiché : « Cobalt Audio Inc. » (Cobalt : 3, Cobalt Audio Inc. : 3, nom choisi à la main).
Formats : 12 VST3 et 6 VST2 ; 9 AU sur 15 ont un VST3, 4 un VST2 ; 4 plugins VST3/VST2 seuls, 1 cas douteux, 1 fusion manuelle, 1 séparé, 1 alias de fabricant, 1 variante Mono VST2 rattachée (1 seule).
Alias de fabricant : « Cobalt Audio Inc. » = « Cobalt » — détecté : 3 plugins du même nom (Chorus, Flanger, Verb) ; plugins VST3/VST2 de « Cobalt Audio Inc. » rangés sous « Cobalt ».)");
}

} // namespace
