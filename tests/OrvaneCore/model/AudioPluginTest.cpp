/*
 * Checks what AudioPlugin derives from its fields: the component key, the Audio Unit codes, the
 * text for a registry mismatch, and flags for shells and VST. Small builders make an Audio Unit, a
 * legacy bundle and a native device, and the tests change single fields to see which one decides.
 * The key of a native device also depends on the DAW driver in force, so that test sets one
 * through Orvane::ConfigurationScope before asking for keys.
 */
#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/NoDAWDriver.h"
#include "OrvaneCore/model/Orvane.h"
#include "tests/support/core/FakeDAWDriver.h"
#include "tests/support/core/FakeNativeCatalog.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::testing;

namespace {

// Id, name and bundle are fixed, so differences between two of these plug-ins come from the three
// codes alone.
AudioPlugin audioUnit(const QString& type, const QString& subtype, const QString& maker) {
    return AudioPlugin{.id = "au",
                       .name = "Plug",
                       .manufacturer = "Acme",
                       .detectedType = PluginType::effect,
                       .typeCode = type,
                       .subtypeCode = subtype,
                       .manufacturerCode = maker,
                       .bundleURL = QUrl::fromLocalFile("/Library/Audio/Plug-Ins/Components/Plug.component")};
}

// It has no component codes, so its key has to come from the bundle's file name.
AudioPlugin legacyBundle(const QString& path) {
    return AudioPlugin{.id = path, .name = "Plug", .bundleURL = QUrl::fromLocalFile(path), .isLegacy = true};
}

AudioPlugin native(const QString& name) {
    return AudioPlugin{.id = name, .name = name, .location = PluginLocation::dawNative, .isNativeDAWPlugin = true};
}

// Keys are stored in users' files: this table must never change.
TEST(AudioPluginTest, ComponentKeysAreAStableContract) {
    auto catalog = std::make_shared<FakeNativeCatalog>();
    catalog->answers.keyPrefix = "logic-";
    auto driver = std::make_shared<FakeDAWDriver>();
    driver->answers.nativeCatalog = catalog;

    // This plug-in is native and has a type code as well, so the test shows that the override goes
    // before both other ways to make a key.
    AudioPlugin overridden = native("Channel EQ");
    overridden.typeCode = "aufx";
    overridden.keyOverride = "vst3-Channel_20EQ";
    // An override counts once it is set, even when empty: the key is then empty too, with no
    // return to the codes.
    AudioPlugin emptyOverride = audioUnit("aufx", "Abcd", "Manu");
    emptyOverride.keyOverride = "";

    struct Case {
        const char* what;
        AudioPlugin plugin;
        QString withCatalog;
        QString withoutCatalog;
    };
    // Only a native device's key differs between the two columns. For bundles the folder, a final
    // slash and the ".component" ending are dropped, while other dots stay and are escaped:
    // "WaveShell1-AU 14.0.component" gives "WaveShell1_2dAU_2014_2e0" after "bundle-".
    const Case cases[] = {
        {"override wins", overridden, "vst3-Channel_20EQ", "vst3-Channel_20EQ"},
        {"empty override", emptyOverride, "", ""},
        {"native device", native("Channel EQ"), "logic-Channel_20EQ", "native-Channel_20EQ"},
        {"native emoji", native("Beat 😀"), "logic-Beat_20_1f600", "native-Beat_20_1f600"},
        {"audio unit", audioUnit("aufx", "Abcd", "Manu"), "aufx-Abcd-Manu", "aufx-Abcd-Manu"},
        {"space in a code", audioUnit("aufx", "Ab d", "Manu"), "aufx-Ab_20d-Manu", "aufx-Ab_20d-Manu"},
        {"empty codes", audioUnit("aumu", "", ""), "aumu--", "aumu--"},
        {"type constant", audioUnit("kAudioUnitType_Effect", "abcd", "Manu"), "kAudioUnitType_5fEffect-abcd-Manu",
         "kAudioUnitType_5fEffect-abcd-Manu"},
        {"legacy bundle", legacyBundle("/Library/Audio/Plug-Ins/Components/My Plug.component"), "bundle-My_20Plug",
         "bundle-My_20Plug"},
        {"bundle folder URL", legacyBundle("/Users/me/My Plug.component/"), "bundle-My_20Plug", "bundle-My_20Plug"},
        {"bundle with dots", legacyBundle("/x/WaveShell1-AU 14.0.component"), "bundle-WaveShell1_2dAU_2014_2e0",
         "bundle-WaveShell1_2dAU_2014_2e0"},
    };
    for (const Case& c : cases) {
        {
            // The inner block ends this scope before the next one starts. The same plug-in objects
            // then give both keys, so a key is computed at each call from the driver in force.
            Orvane::ConfigurationScope scope("LogicOrvane", driver);
            EXPECT_EQ(c.plugin.componentKey(), c.withCatalog) << c.what;
        }
        Orvane::ConfigurationScope scope("Orvane", std::make_shared<NoDAWDriver>());
        EXPECT_EQ(c.plugin.componentKey(), c.withoutCatalog) << c.what;
    }
}

// Each other character becomes "_" and its code point in lower-case hex, with at least two digits:
// a tab gives "_09". The emoji, two units in UTF-16, is written as one code point, "_1f600". The
// underscore is escaped too, as "_5f".
TEST(AudioPluginTest, SanitizedKeyComponentWritesEveryScalarButAsciiLettersAndDigitsInHex) {
    const std::pair<const char*, const char*> cases[] = {
        {"Channel EQ", "Channel_20EQ"},
        {"Délai", "D_e9lai"},
        {"a-b", "a_2db"},
        {"€", "_20ac"},
        {"😀", "_1f600"},
        {"\t_", "_09_5f"},
        {"Az09", "Az09"},
        {"", ""},
    };
    for (const auto& [text, sanitized] : cases)
        EXPECT_EQ(sanitizedKeyComponent(QString::fromUtf8(text)), sanitized) << text;
}

TEST(AudioPluginTest, EveryFieldCountsForEqualityButNotForTheKey) {
    const AudioPlugin a = audioUnit("aufx", "abcd", "Manu");
    AudioPlugin b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // The picture's key changes equality but not the component key, so two plug-ins with one key
    // may still be unequal.
    b.visualKeyOverride = "other";
    EXPECT_NE(a, b);
    EXPECT_EQ(a.componentKey(), b.componentKey());
    EXPECT_EQ(b.visualKey(), "other");
    // Without an override, the visual key is the component key.
    EXPECT_EQ(a.visualKey(), a.componentKey());
    b = a;
    b.sourceManufacturer = "ACME Inc.";
    EXPECT_NE(a, b);
    EXPECT_EQ(b.listedManufacturer(), "ACME Inc.");
}

TEST(AudioPluginTest, ComponentCodesFromTextsOrTheRegistry) {
    // Each code packs four characters, the first in the highest byte: "a" 61, "u" 75, "f" 66, "x"
    // 78 give 0x61756678.
    const ComponentCodes registry{0x61756678, 0x61626364, 0x4D616E75}; // aufx abcd Manu
    AudioPlugin legacy = legacyBundle("/x/Old.component");
    legacy.registryCodes = ComponentCodes{1, 2, 3};

    struct Case {
        const char* what;
        AudioPlugin plugin;
        std::optional<ComponentCodes> codes;
    };
    // The type constant is trimmed and read as "aufx", so it gives the same codes as the short
    // form. A text that is neither a known constant nor four characters long gives no codes at
    // all, even if the other two are valid. A legacy bundle takes its codes from the registry,
    // when it has them.
    const Case cases[] = {
        {"four characters", audioUnit("aufx", "abcd", "Manu"), registry},
        {"type constant", audioUnit(" kAudioUnitType_Effect ", "abcd", "Manu"), registry},
        {"three-letter subtype", audioUnit("aufx", "abc", "Manu"), std::nullopt},
        {"unknown type name", audioUnit("effect", "abcd", "Manu"), std::nullopt},
        {"registry codes", legacy, ComponentCodes{1, 2, 3}},
        {"nothing", legacyBundle("/x/Old.component"), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.plugin.componentCodes(), c.codes) << c.what;
}

TEST(AudioPluginTest, RegistryMismatchTextNamesTheDeclaredCodes) {
    EXPECT_EQ(audioUnit("aufx", "abcd", "Manu").registryMismatchText(),
              QString::fromUtf8("type « aufx », sous-type « abcd », fabricant « Manu »"));
    // A constant is shown as declared, followed by the code it was read as, so the user can
    // compare both with the registry.
    EXPECT_EQ(audioUnit("kAudioUnitType_Effect", "abcd", "Manu").registryMismatchText(),
              QString::fromUtf8("type « kAudioUnitType_Effect », sous-type « abcd », fabricant « Manu » "
                                "(type interprété comme « aufx »)"));
    AudioPlugin legacy = legacyBundle("/x/Old.component");
    EXPECT_EQ(legacy.registryMismatchText(), "bundle sans AudioComponents, absent du registre Audio Unit de macOS");
    legacy.registryCodes = ComponentCodes{0x61756D75, 0x61626364, 0x4D616E75};
    EXPECT_EQ(legacy.registryMismatchText(), "bundle sans AudioComponents, codes du registre macOS aumu/abcd/Manu");
}

TEST(AudioPluginTest, WavesShellsAreLegacyBundlesWithoutCodes) {
    // The name is "Plug", so the shell is recognised by its file name here.
    AudioPlugin shell = legacyBundle("/x/WaveShell1-AU 14.0.component");
    EXPECT_TRUE(shell.isWavesShell());

    AudioPlugin withRegistry = shell;
    // Codes in the registry make it an ordinary component, whatever its file is called.
    withRegistry.registryCodes = ComponentCodes{1, 2, 3};
    EXPECT_FALSE(withRegistry.isWavesShell());

    AudioPlugin notLegacy = shell;
    notLegacy.isLegacy = false;
    EXPECT_FALSE(notLegacy.isWavesShell());

    // Once the file is renamed, the name alone is not enough: with the same name, changing only
    // the identifier turns the answer to false.
    AudioPlugin byIdentifier = legacyBundle("/x/Renamed.component");
    byIdentifier.name = "WaveShell2-AU";
    byIdentifier.bundleIdentifier = "com.WavesAudio.WaveShell";
    EXPECT_TRUE(byIdentifier.isWavesShell());
    byIdentifier.bundleIdentifier = "com.other.WaveShell";
    EXPECT_FALSE(byIdentifier.isWavesShell());
}

TEST(AudioPluginTest, VSTFlagsFollowFormatTypeAndSharedPicture) {
    AudioPlugin vst = audioUnit("", "", "");
    vst.format = PluginFormat::vst3;
    vst.detectedType = PluginType::unknown;
    EXPECT_TRUE(vst.isVSTOfUnknownType());
    EXPECT_TRUE(vst.isVSTWithoutSharedVisual());
    // Each flag has its own remedy: a type override settles the unknown type, and a visual key
    // override gives a shared picture.
    vst.typeOverride = PluginType::effect;
    vst.visualKeyOverride = "aufx-abcd-Manu";
    EXPECT_FALSE(vst.isVSTOfUnknownType());
    EXPECT_FALSE(vst.isVSTWithoutSharedVisual());

    // The same unknown type on an Audio Unit raises neither flag, as both are for VST formats.
    AudioPlugin au = audioUnit("aufx", "abcd", "Manu");
    au.detectedType = PluginType::unknown;
    EXPECT_FALSE(au.isVSTOfUnknownType());
    EXPECT_FALSE(au.isVSTWithoutSharedVisual());
}

} // namespace
