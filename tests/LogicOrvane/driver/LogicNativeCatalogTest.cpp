/*
 * Checks how Logic's built-in plug-ins become library records and how plug-ins marked unavailable
 * are remembered. Bundles written to a temporary folder are registered in a fake workspace, from
 * which the catalog finds the copy in use and reads its version, path and localisations. Loading
 * returns the records together with the lines to log. Marks go to fake user defaults along with
 * the Logic version they were made under, so installing another copy between two calls changes
 * which marks still count.
 */
#include "LogicOrvane/driver/LogicNativeCatalog.h"
#include "platform/fakes/BundleFixture.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "platform/fakes/FakeWorkspace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::logic;
using orvane::platform::BundleFixture;
using orvane::platform::FakeUserDefaults;
using orvane::platform::FakeWorkspace;
using LogLine = NativePluginCatalog::LogLine;

namespace {

const QString logic10 = QStringLiteral("com.apple.logic10");

// The catalog is built from the two fakes, so they are declared before it. Tests go on changing
// them afterwards, and the catalog's next call sees the change.
class LogicNativeCatalogTest : public ::testing::Test {
protected:
    // A registered copy with Contents/Resources holding these localisation folders.
    QString install(const QString& name, const QString& version, const QStringList& localizations = {"en", "fr"}) {
        // The name may include a folder, as in "Old/Logic Pro.app", which lets one test hold
        // several copies side by side.
        const QString path = dir.filePath(name);
        EXPECT_TRUE(BundleFixture::write(path, BundleFixture::info(logic10, version, "6140")));
        EXPECT_TRUE(QDir().mkpath(path + "/Contents/Resources"));
        for (const QString& localization : localizations)
            EXPECT_TRUE(QDir().mkpath(path + "/Contents/Resources/" + localization + ".lproj"));
        // Copies add up under the same identifier: a second install leaves the first one
        // registered, so a test that wants a single copy must clear the list first.
        workspace.registered[logic10] << path;
        return path;
    }

    QTemporaryDir dir;
    FakeWorkspace workspace;
    FakeUserDefaults defaults;
    LogicNativeCatalog catalog{workspace, defaults};
};

TEST_F(LogicNativeCatalogTest, TheContractsConstants) {
    EXPECT_EQ(catalog.manufacturer(), "Logic Pro");
    EXPECT_EQ(catalog.examples(), "Channel EQ, Compressor, ChromaVerb, Alchemy, ES2…");
    EXPECT_EQ(catalog.symbolName(), "applelogo");
    // The keys marked in the tests below begin with this prefix, as in "logic-Sculpture".
    EXPECT_EQ(catalog.keyPrefix(), "logic-");
    EXPECT_TRUE(catalog.optionalCategories().isEmpty());
}

TEST_F(LogicNativeCatalogTest, WithoutLogicNoRecordsAndOneWarning) {
    // Nothing was installed, so neither identifier leads to a copy. The outcome is an empty list
    // and a single warning naming both identifiers, not a failure.
    const auto loaded = catalog.loadPlugins();
    EXPECT_TRUE(loaded.plugins.isEmpty());
    EXPECT_EQ(loaded.lines,
              (QList<LogLine>{{LogLevel::warning,
                               "Logic Pro introuvable (identifiants cherchés : « com.apple.logic10 », « "
                               "com.apple.mobilelogic »). Plugins natifs non ajoutés à la bibliothèque."}}));
}

TEST_F(LogicNativeCatalogTest, EveryEntryBecomesARecordOfTheCopyInUse) {
    const QString path = install("Logic Pro.app", "11.1");
    const auto loaded = catalog.loadPlugins();
    // An intact bundle gives one line and no warning. The assertion also protects the index used
    // just below.
    ASSERT_EQ(loaded.lines.size(), 1);
    EXPECT_EQ(loaded.lines[0].level, LogLevel::info);
    EXPECT_EQ(loaded.lines[0].message,
              "Logic utilisé : Logic Pro 11.1 (build 6140) — com.apple.logic10 — " + path + " (fermé)");
    ASSERT_EQ(loaded.plugins.size(), 107);
    // The whole record is compared, so a new field with a non-default value has to be added here.
    // The id joins "logic-native", the type and the name; the version and the URL come from the
    // installed copy.
    const AudioPlugin expected{
        .id = "logic-native:effect:Channel EQ",
        .name = "Channel EQ",
        .manufacturer = "Logic Pro",
        .detectedType = PluginType::effect,
        .version = "11.1",
        .bundleURL = QUrl::fromLocalFile(path),
        .bundleIdentifier = logic10,
        .location = PluginLocation::dawNative,
        .isNativeDAWPlugin = true,
        .nativeCategory = "EQ",
    };
    const auto channelEQ = std::find_if(loaded.plugins.begin(), loaded.plugins.end(),
                                        [](const AudioPlugin& plugin) { return plugin.name == "Channel EQ"; });
    ASSERT_NE(channelEQ, loaded.plugins.end());
    EXPECT_EQ(*channelEQ, expected);
    // The order of the records is fixed too: with 107 of them, index 106 is the last. An
    // instrument such as Alchemy carries no native category, unlike the effect above.
    EXPECT_EQ(loaded.plugins[72].id, "logic-native:instrument:Alchemy");
    EXPECT_EQ(loaded.plugins[72].nativeCategory, std::nullopt);
    EXPECT_EQ(loaded.plugins[106].id, "logic-native:midiProcessor:Velocity Processor");
}

TEST_F(LogicNativeCatalogTest, ADamagedBundleKeepsItsRecordsAndSaysWhatItLacks) {
    const QString localisations = "Aucune localisation (*.lproj) trouvée dans %1/Contents/Resources : langue de Logic "
                                  "déduite des seules préférences.";
    const QString noVersion =
        "Version de Logic illisible (CFBundleShortVersionString absent de %1/Contents/Info.plist).";
    // Each case starts from an intact bundle, breaks one thing and lists the exact warnings
    // expected, in order. The function receives the path of the bundle.
    const struct {
        const char* what;
        std::function<void(const QString&)> damage;
        QStringList warnings; // %1 is the bundle
    } cases[] = {
        {"no Resources",
         [](const QString& path) { QDir(path + "/Contents/Resources").removeRecursively(); },
         {"Fichier attendu absent du bundle de Logic (localisations (langue de Logic)) : %1/Contents/Resources"}},
        {"only Base.lproj",
         [](const QString& path) {
             QDir(path + "/Contents/Resources/en.lproj").removeRecursively();
             QDir(path + "/Contents/Resources/fr.lproj").removeRecursively();
             // The Resources folder still exists here, so the warning is about localisations and
             // not about a missing folder: Base.lproj does not count as one.
             QDir().mkpath(path + "/Contents/Resources/Base.lproj");
         },
         {localisations}},
        {"no version",
         [](const QString& path) {
             // Writes the property list again without a version. The file is present, so only the
             // version warning is expected, whereas removing the file altogether gives three.
             BundleFixture::write(path, BundleFixture::info(logic10), BundleFixture::Format::binary);
         },
         {noVersion}},
        {"no Info.plist",
         [](const QString& path) { QFile::remove(path + "/Contents/Info.plist"); },
         {"Fichier attendu absent du bundle de Logic (version de Logic) : %1/Contents/Info.plist", localisations,
          noVersion}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the copy of the previous case, so that the one about to be installed is the only
        // candidate.
        workspace.registered.clear();
        const QString path = install(QString::fromLatin1(c.what) + "/Logic Pro.app", "11.1");
        c.damage(path);
        const auto loaded = catalog.loadPlugins();
        QStringList warnings;
        // Skips the first line, which for an intact bundle is the information line naming the copy
        // in use; the rest must all be warnings.
        for (const LogLine& line : loaded.lines.mid(1)) {
            EXPECT_EQ(line.level, LogLevel::warning);
            warnings << line.message;
        }
        QStringList expected;
        for (const QString& warning : c.warnings)
            expected << warning.arg(path);
        EXPECT_EQ(warnings, expected);
        EXPECT_EQ(loaded.plugins.size(), 107);
        // The version is absent exactly in the cases that expect the version warning. With only
        // Base.lproj left, for instance, it is still 11.1. The number of records never changes.
        EXPECT_EQ(loaded.plugins.first().version,
                  c.warnings.contains(noVersion) ? std::nullopt : std::optional<QString>("11.1"));
    }
}

TEST_F(LogicNativeCatalogTest, MarksLapseWhenAnotherLogicVersionIsInUse) {
    install("Old/Logic Pro.app", "10.8");
    catalog.markNativeUnavailable("logic-Sculpture");
    // The mark is stored with the version in use when it was made, here 10.8, and that version is
    // what later decides whether it still holds.
    EXPECT_EQ(catalog.storedUnavailableNativeKeys(), (QHash<QString, QString>{{"logic-Sculpture", "10.8"}}));
    EXPECT_EQ(catalog.unavailableNativeKeys(), QSet<QString>{"logic-Sculpture"});

    // The old copy stays registered, yet 11.1 becomes the copy in use, so the mark made under 10.8
    // no longer applies.
    install("New/Logic Pro.app", "11.1");
    // The count is taken before the reads because reading is what drops lapsed marks from the
    // settings, at the cost of one write.
    const int writes = defaults.writes();
    EXPECT_TRUE(catalog.unavailableNativeKeys().isEmpty());
    EXPECT_TRUE(catalog.storedUnavailableNativeKeys().isEmpty());
    EXPECT_EQ(defaults.writes(), writes + 1);
    // Nothing more to drop: no further write.
    EXPECT_TRUE(catalog.unavailableNativeKeys().isEmpty());
    EXPECT_EQ(defaults.writes(), writes + 1);
}

TEST_F(LogicNativeCatalogTest, AMarkMadeWithoutLogicHoldsOnlyWhileNoLogicIsFound) {
    catalog.markNativeUnavailable("logic-Alchemy");
    // With no Logic to take a version from, "?" is stored in its place. It holds while no copy is
    // found and lapses once 11.1 is installed, since the two differ.
    EXPECT_EQ(catalog.storedUnavailableNativeKeys().value("logic-Alchemy"), "?");
    EXPECT_EQ(catalog.unavailableNativeKeys(), QSet<QString>{"logic-Alchemy"});
    install("Logic Pro.app", "11.1");
    EXPECT_TRUE(catalog.unavailableNativeKeys().isEmpty());
}

TEST_F(LogicNativeCatalogTest, OneValueThatIsNotATextCostsOnlyItself) {
    install("Logic Pro.app", "11.1");
    // The setting maps each key to a version text. The number 5 is not a text, so that entry is
    // ignored while its neighbours are still read.
    defaults.set(LogicNativeCatalog::unavailableKeysSetting(),
                 QVariantMap{{"logic-Alchemy", "11.1"}, {"logic-ES2", 5}, {"logic-Gain", "11.1"}});
    EXPECT_EQ(catalog.storedUnavailableNativeKeys(),
              (QHash<QString, QString>{{"logic-Alchemy", "11.1"}, {"logic-Gain", "11.1"}}));
    EXPECT_EQ(catalog.unavailableNativeKeys(), (QSet<QString>{"logic-Alchemy", "logic-Gain"}));
    catalog.markNativeUnavailable("logic-Sampler");
    // The next mark writes back only the entries that could be read plus the new one, so
    // "logic-ES2" disappears from the setting.
    EXPECT_EQ(defaults.object(LogicNativeCatalog::unavailableKeysSetting()),
              (QVariantMap{{"logic-Alchemy", "11.1"}, {"logic-Gain", "11.1"}, {"logic-Sampler", "11.1"}}));

    // A setting that is no dictionary reads as empty and is replaced by the next mark.
    defaults.set(LogicNativeCatalog::unavailableKeysSetting(), QStringList{"logic-Alchemy"});
    EXPECT_TRUE(catalog.unavailableNativeKeys().isEmpty());
    catalog.markNativeUnavailable("logic-Gain");
    EXPECT_EQ(defaults.object(LogicNativeCatalog::unavailableKeysSetting()), (QVariantMap{{"logic-Gain", "11.1"}}));
}

} // namespace
