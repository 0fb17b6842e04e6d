/*
 * Turns entries from Live's browser into plugin records and compares their keys, makers, types,
 * places and order with expected values. A record draws on the entry's path, the bundle on disk
 * and the learned types. The tests therefore lay out bundles in a PluginFolderTree and types in
 * fake defaults first, then call makePlugins through the fixture's helpers.
 */
#include "AbletonOrvane/driver/LivePluginSource.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "tests/support/live/PluginFolderTree.h"

#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>

using namespace orvane;
using namespace orvane::live;
using orvane::live::testing::PluginFolderTree;
using Entry = LivePluginSource::Entry;

namespace {

class LivePluginSourceRecordsTest : public ::testing::Test {
protected:
    QList<AudioPlugin> records(const QList<Entry>& entries) { return source.makePlugins(entries); }
    // The size check cannot stop the test, because ASSERT needs a method that returns nothing;
    // value(0) then gives a default record instead of reading past an empty list.
    AudioPlugin record(const Entry& entry) {
        const auto found = records({entry});
        EXPECT_EQ(found.size(), 1);
        return found.value(0);
    }
    static QStringList keys(const QList<AudioPlugin>& plugins) {
        QStringList result;
        for (const auto& plugin : plugins)
            result << plugin.componentKey();
        return result;
    }

    PluginFolderTree tree;
    platform::FakeUserDefaults defaults;
    // Declared after defaults and tree because it is built from them. It exists before a test body
    // writes its bundles, so the expected results hold only if the folders are read when records
    // are asked for.
    LivePluginSource source{defaults, tree.paths()};
};

TEST_F(LivePluginSourceRecordsTest, ARecordFromLivesEntryAndTheBundleOnDisk) {
    const QString bundle =
        tree.writeVST3("Acme/Verb.vst3", PluginFolderTree::moduleInfo("Verb", "Acme", {"Fx"}, "2.1"));
    const AudioPlugin plugin = record({"VST3", {"VST3", "Acme", "Verb"}, "Verb"});
    AudioPlugin expected{.id = "vst3-Acme-Verb",
                         .name = "Verb",
                         .manufacturer = "Acme",
                         .detectedType = PluginType::effect,
                         .version = "2.1",
                         .bundleURL = QUrl::fromLocalFile(bundle),
                         .location = PluginLocation::system};
    expected.format = PluginFormat::vst3;
    expected.browserPath = QStringList{"VST3", "Acme", "Verb"};
    // The key is kept here as well as in id; comparing whole records also catches a field that
    // should have stayed at its default.
    expected.keyOverride = "vst3-Acme-Verb";
    EXPECT_EQ(plugin, expected);
    EXPECT_EQ(plugin.componentKey(), "vst3-Acme-Verb");
}

TEST_F(LivePluginSourceRecordsTest, MakersIdentifiersAndPlaces) {
    tree.writeVST2("Zeta/Comp.vst", {{"CFBundleIdentifier", "com.qux.comp"}, {"CFBundleShortVersionString", "1.4"}});
    const QString mine = tree.writeVST2("Gate.vst", {{"NSHumanReadableCopyright", "© 2021 ZETA Inc."}}, true);
    // From the top: a VST3 path without a maker folder falls back on its root, VST3; a VST2 with
    // neither maker nor bundle gets the unknown-maker text; the folder below User gives Acme, and
    // the space in Echo Tape becomes _20, its hexadecimal code; Comp takes qux from com.qux.comp,
    // not Zeta from its folder on disk. Where no bundle is found, the URL is the format's system
    // folder.
    const struct {
        Entry entry;
        const char* manufacturer;
        const char* key;
        QString bundle;
        PluginLocation location;
    } cases[] = {
        {{"VST3", {"VST3", "Verb"}, "Verb"}, "VST3", "vst3-VST3-Verb", tree.folder("VST3"), PluginLocation::system},
        {{"VST", {"VST", "Local", "Verb"}, "Verb"},
         "VST2 (fabricant inconnu)",
         "vst2-Verb",
         tree.folder("VST"),
         PluginLocation::system},
        {{"VST", {"VST", "User", "Acme", "Echo Tape"}, "Echo Tape"},
         "Acme",
         "vst2-Echo_20Tape",
         tree.folder("VST"),
         PluginLocation::system},
        {{"VST", {"VST", "Comp"}, "Comp"},
         "qux",
         "vst2-Comp",
         tree.folder("VST") + "/Zeta/Comp.vst",
         PluginLocation::system},
        // The Audio Units' vendor folders give Live's spelling of a VST2 maker.
        {{"VST", {"VST", "Gate"}, "Gate"}, "Zeta", "vst2-Gate", mine, PluginLocation::user},
    };
    const Entry audioUnit{"AU", {"AUv2", "Zeta", "Gate"}, "Gate"};
    for (const auto& c : cases) {
        // The Audio Unit gives no record, hence a size of 1, but its path lends the folder name
        // Zeta, so ZETA Inc. in the notice becomes Zeta.
        const auto found = records({audioUnit, c.entry});
        ASSERT_EQ(found.size(), 1) << c.key;
        EXPECT_EQ(found[0].manufacturer, c.manufacturer) << c.key;
        EXPECT_EQ(found[0].componentKey(), c.key);
        EXPECT_EQ(found[0].bundleURL, QUrl::fromLocalFile(c.bundle)) << c.key;
        EXPECT_EQ(found[0].location, c.location) << c.key;
        EXPECT_EQ(found[0].format, c.entry.format == "VST" ? PluginFormat::vst2 : PluginFormat::vst3);
    }
    const auto comp = record({"VST", {"VST", "Comp"}, "Comp"});
    EXPECT_EQ(comp.bundleIdentifier, "com.qux.comp");
    EXPECT_EQ(comp.version, "1.4");
}

TEST_F(LivePluginSourceRecordsTest, ABundleNotIndexedIsLookedForWhereLiveWouldKeepIt) {
    // This place follows the path, VST3/Acme/Verb giving Acme/Verb.vst3. Echo.vst lies directly in
    // the user's folder although its path names Tools, and must be found as well.
    const QString nested = tree.folder("VST3") + "/Acme/Verb.vst3";
    const QString flat = tree.folder("VST", true) + "/Echo.vst";
    ASSERT_TRUE(QDir().mkpath(nested) && QDir().mkpath(flat));
    // Not a bundle of the index: a folder without moduleinfo.
    EXPECT_EQ(record({"VST3", {"VST3", "Acme", "Verb"}, "Verb"}).bundleURL, QUrl::fromLocalFile(nested));
    const auto echo = record({"VST", {"VST", "Local", "Tools", "Echo"}, "Echo"});
    EXPECT_EQ(echo.bundleURL, QUrl::fromLocalFile(flat));
    EXPECT_EQ(echo.location, PluginLocation::user);
    // Names that would leave the folder are never tried.
    EXPECT_EQ(source.guessedBundleURL({"VST3", {"VST3", "..", "Verb"}, "Verb"}, "VST3"),
              QUrl::fromLocalFile(tree.folder("VST3")));
}

TEST_F(LivePluginSourceRecordsTest, TheBundlesTypeBeatsTheLearnedOneWhichBeatsUnknown) {
    tree.writeVST3("Acme/Synth.vst3", PluginFolderTree::moduleInfo("Synth", "Acme", {"Instrument"}));
    // Synth is learned as an effect, but its bundle says Instrument and wins. Pad and Arp have no
    // bundle and take the learned type. A word that names no type gives unknown for Bad, as does
    // the lack of a value for New, and the number under Odd must not spoil the others.
    defaults.set("learnedVSTPluginTypes", QVariantMap{{"vst3-Acme-Synth", "effect"},
                                                      {"vst3-Acme-Pad", "instrument"},
                                                      {"vst2-Arp", "midiProcessor"},
                                                      {"vst2-Bad", "instrumnet"},
                                                      {"vst2-Odd", 3}});
    const auto plugins = records({{"VST3", {"VST3", "Acme", "Synth"}, "Synth"},
                                  {"VST3", {"VST3", "Acme", "Pad"}, "Pad"},
                                  {"VST", {"VST", "Arp"}, "Arp"},
                                  {"VST", {"VST", "Bad"}, "Bad"},
                                  {"VST", {"VST", "New"}, "New"}});
    QHash<QString, PluginType> types;
    for (const auto& plugin : plugins)
        types.insert(plugin.componentKey(), plugin.detectedType);
    EXPECT_EQ(types, (QHash<QString, PluginType>{{"vst3-Acme-Synth", PluginType::instrument},
                                                 {"vst3-Acme-Pad", PluginType::instrument},
                                                 {"vst2-Arp", PluginType::midiProcessor},
                                                 {"vst2-Bad", PluginType::unknown},
                                                 {"vst2-New", PluginType::unknown}}));
}

// Paths are compared part by part and case counts: VST comes before VST3, and B before b. Keys
// keep the case too, so the two X entries do not collide.
TEST_F(LivePluginSourceRecordsTest, RecordsComeInTheOrderOfTheirPathsAndOnlyVSTFormatsCount) {
    const auto plugins = records({{"VST3", {"VST3", "b", "X"}, "X"},
                                  {"AU", {"AUv2", "Acme", "Y"}, "Y"},
                                  {"VST3", {"VST3", "B", "X"}, "X"},
                                  {"CLAP", {"CLAP", "Z"}, "Z"},
                                  {"VST", {"VST", "A"}, "A"}});
    EXPECT_EQ(keys(plugins), (QStringList{"vst2-A", "vst3-B-X", "vst3-b-X"}));
}

// A VST3 key is normally made of format, maker and name, here vst3-Acme-Comp for both Comp
// entries. On a collision each takes a key made of its whole path, so second becomes
// vst3-Acme-A_20Sub-Comp; for first, the path spells the same text as before.
TEST_F(LivePluginSourceRecordsTest, AKeySharedByTwoEntriesGoesToNeitherAndNoOtherKeyMoves) {
    const Entry first{"VST3", {"VST3", "Acme", "Comp"}, "Comp"};
    // Installed later, and its path sorts first.
    const Entry second{"VST3", {"VST3", "Acme", "A Sub", "Comp"}, "Comp"};
    const Entry other{"VST3", {"VST3", "Acme", "Verb"}, "Verb"};
    const Entry twinOfFirst{"VST3", {"VST3", "Acme", "Comp"}, "Comp"};

    EXPECT_EQ(keys(records({first, other})), (QStringList{"vst3-Acme-Comp", "vst3-Acme-Verb"}));
    QList<Entry> entries{second, other, first};
    // Each pass hands over the same three entries in another order. A key that depended on that
    // order could pass from one plugin to another between two reads.
    do {
        const auto found = keys(records(entries));
        EXPECT_EQ(found, (QStringList{"vst3-Acme-A_20Sub-Comp", "vst3-Acme-Comp", "vst3-Acme-Verb"}));
    } while (std::next_permutation(entries.begin(), entries.end(),
                                   [](const Entry& a, const Entry& b) { return a.path < b.path; }));
    // Two entries with the same path share their path key too: the later one is left out.
    EXPECT_EQ(keys(records({first, twinOfFirst, other})), (QStringList{"vst3-Acme-Comp", "vst3-Acme-Verb"}));
    // VST2 keys hold the name alone, so makers in different folders collide.
    EXPECT_EQ(keys(records({{"VST", {"VST", "Acme", "Comp"}, "Comp"}, {"VST", {"VST", "Zeta", "Comp"}, "Comp"}})),
              (QStringList{"vst2-Acme-Comp", "vst2-Zeta-Comp"}));
}

TEST_F(LivePluginSourceRecordsTest, LearnedTypesSurviveOneBadValue) {
    defaults.set("learnedVSTPluginTypes", QVariantMap{{"vst2-A", "effect"}, {"vst2-B", true}, {"vst2-C", "nope"}});
    // B is not text and C names no type, so reading skips both.
    EXPECT_EQ(source.learnedPluginTypes(), (QHash<QString, PluginType>{{"vst2-A", PluginType::effect}}));

    // The result tells whether anything changed: true for a new key, false for the same type
    // again, true for a different type.
    EXPECT_TRUE(source.learnPluginType(PluginType::instrument, "vst3-X"));
    EXPECT_FALSE(source.learnPluginType(PluginType::instrument, "vst3-X"));
    EXPECT_TRUE(source.learnPluginType(PluginType::effect, "vst3-X"));
    // Writing drops the value that is not text but keeps the word nope, although reading ignores
    // both.
    EXPECT_EQ(defaults.dictionary("learnedVSTPluginTypes"),
              (QVariantMap{{"vst2-A", "effect"}, {"vst2-C", "nope"}, {"vst3-X", "effect"}}));
}

} // namespace
