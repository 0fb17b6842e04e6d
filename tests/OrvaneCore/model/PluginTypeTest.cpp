/*
 * Checks how plugin types and locations are derived from raw values, Audio Unit type names,
 * numeric codes and tags, and how their labels are made. Text that cannot be placed gives unknown
 * when it is a type name, but no value when it is a raw value or a set of tags. The last test
 * covers the four-character codes underneath, in both directions.
 */
#include "OrvaneCore/model/PluginType.h"
#include "OrvaneCore/model/ComponentCodes.h"
#include "OrvaneCore/model/FourCharCode.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/model/PluginLocation.h"
#include "tests/support/core/FakeDAWDriver.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::testing;

namespace {

// The four ASCII bytes of "aufx", first character in the highest byte: 0x61 is a, 0x75 u, 0x66 f
// and 0x78 x.
constexpr quint32 aufx = 0x61756678;

TEST(PluginTypeTest, RawValuesAreTheCaseNamesExactly) {
    for (const PluginType type : PluginType::allCases)
        EXPECT_EQ(PluginType::fromRaw(type.rawValue()), type);
    EXPECT_EQ(PluginType::fromRaw(QStringLiteral("musicEffect")), PluginType::musicEffect);
    EXPECT_EQ(PluginType::fromRaw(QStringLiteral("Effect")), std::nullopt);
    EXPECT_EQ(PluginLocation::fromRaw(QStringLiteral("dawNative")), PluginLocation::dawNative);
    EXPECT_EQ(PluginLocation::fromRaw(QStringLiteral("native")), std::nullopt);
}

TEST(PluginTypeTest, FromAudioUnitTypeNames) {
    // Surrounding blanks and case are ignored, so " AUFX\n" is still an effect.
    const std::pair<std::optional<QString>, PluginType> cases[] = {
        {" AUFX\n", PluginType::effect},
        {"aurx", PluginType::effect},
        {"kAudioUnitType_MusicDevice", PluginType::instrument},
        {"auri", PluginType::instrument},
        {"kAudioUnitType_RemoteMusicEffect", PluginType::musicEffect},
        {"aumi", PluginType::midiProcessor},
        {"aurg", PluginType::generator},
        {"aumx", PluginType::mixer},
        {"aupn", PluginType::panner},
        {"aufc", PluginType::formatConverter},
        {"auol", PluginType::offline},
        {"auou", PluginType::output},
        {"kAudioUnitType_Mixer", PluginType::unknown}, // constant names of these are not read here
        {"", PluginType::unknown},
        {std::nullopt, PluginType::unknown},
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(PluginType::fromAUTypeName(name), type) << name.value_or("(none)").toStdString();
    EXPECT_EQ(PluginType::fromAUTypeCode(aufx), PluginType::effect);
    EXPECT_EQ(PluginType::fromAUTypeCode(0), PluginType::unknown);
}

TEST(PluginTypeTest, FromTagsDecidesOnlyWhenOneKindIsNamed) {
    // Two tags may agree, as "Égaliseur" and "EQ" do, but "Synth" beside "Effects" names two kinds
    // and leaves the type undecided. "Bass" alone decides nothing either.
    const std::pair<QStringList, std::optional<PluginType>> cases[] = {
        {{"Synth", "Effects"}, std::nullopt},
        {{"Drums"}, PluginType::instrument},
        {{"Ampli"}, PluginType::effect},
        {{"Bass"}, std::nullopt},
        {{}, std::nullopt},
        {{"Égaliseur", "EQ"}, PluginType::effect},
        {{"RÉVERB"}, PluginType::effect}, // folded to "reverb"
    };
    for (const auto& [tags, type] : cases)
        EXPECT_EQ(PluginType::fromTags(tags), type) << tags.join(',').toStdString();
}

TEST(PluginTypeTest, LabelsComeFromTheCurrentDriver) {
    auto driver = std::make_shared<FakeDAWDriver>();
    driver->answers.displayName = "Ableton Live";
    // The driver answers for effects only. The nullopt for other types makes the label fall back
    // to the built-in text, as midiProcessor shows below.
    driver->answers.typeLabel = [](PluginType type) {
        return type == PluginType::effect ? std::optional<QString>("Effet audio") : std::nullopt;
    };
    // Labels are looked up through the current configuration, so the driver's answers must be
    // filled in and the scope opened before they are read.
    Orvane::ConfigurationScope scope("AbletonOrvane", driver);
    EXPECT_EQ(PluginType(PluginType::effect).label(), "Effet audio");
    EXPECT_EQ(PluginType(PluginType::midiProcessor).label(), "Processeur MIDI");
    EXPECT_EQ(PluginLocation(PluginLocation::dawNative).label(), "Ableton Live");
    EXPECT_EQ(PluginLocation(PluginLocation::system).label(), QString::fromUtf8("Système"));
    EXPECT_EQ(PluginLocation(PluginLocation::user).label(), "Utilisateur");
}

TEST(FourCharCodeTest, CodesAndTheirTexts) {
    // A code needs exactly four characters that fit one byte each. The euro sign does, as 0xDB in
    // Mac Roman, while "音乐ab" has four characters but two without such a byte.
    const std::pair<const char*, std::optional<quint32>> fourChar[] = {
        {"aufx", aufx},          {"Manu", 0x4D616E75}, {"auf", std::nullopt},
        {"aufx ", std::nullopt}, {"au€x", 0x6175DB78}, {"音乐ab", std::nullopt},
    };
    for (const auto& [text, code] : fourChar)
        EXPECT_EQ(fourCharCode(QString::fromUtf8(text)), code) << text;

    // Constant names are trimmed and matched without regard to case, but a bare code is taken as
    // it stands. The Mixer constant is read here, unlike in PluginType::fromAUTypeName.
    const std::pair<const char*, std::optional<quint32>> typeCodes[] = {
        {"aufx", aufx},
        {"  kAudioUnitType_Effect\n", aufx},
        {"KAUDIOUNITTYPE_REMOTEGENERATOR", 0x61757267},
        {"kAudioUnitType_Mixer", 0x61756D78},
        {"aufx ", std::nullopt}, // five characters, and no constant name
        {"effect", std::nullopt},
    };
    for (const auto& [text, code] : typeCodes)
        EXPECT_EQ(auTypeCode(QString::fromUtf8(text)), code) << text;

    EXPECT_EQ(fourCharString(aufx), "aufx");
    // The way back uses the same byte table, so 0xDB becomes the euro sign again.
    EXPECT_EQ(fourCharString(0x6175DB78), QString::fromUtf8("au€x"));
    EXPECT_EQ((ComponentCodes{aufx, 0x61626364, 0x4D616E75}.displayText()), "aufx/abcd/Manu");
}

} // namespace
