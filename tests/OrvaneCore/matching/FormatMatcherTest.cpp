#include "OrvaneCore/matching/FormatMatcher.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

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

TEST(FormatMatcherTest, ARunThatPairsNothingReturnsTheDAWRecordsAndCountsThemAlone) {
    const QList<AudioPlugin> audioUnits{{.id = "a", .name = "Echo", .manufacturer = "Acme"}};
    const QList<AudioPlugin> external{
        {.id = "/b", .name = "Zap", .manufacturer = "Acme", .format = PluginFormat::vst3, .keyOverride = "vst3-Zap"},
        {.id = "/c",
         .name = "Bass",
         .manufacturer = FormatMatcher::unknownVST2Manufacturer,
         .format = PluginFormat::vst2,
         .browserPath = QStringList{"Plug-ins", "Bass"},
         .keyOverride = "vst2-Bass"},
    };

    const FormatMatcher::Output output =
        FormatMatcher::match(audioUnits, external, {}, {external[0].componentKey()}, {});

    EXPECT_EQ(output.plugins, external);
    EXPECT_TRUE(output.auVariantCodes.isEmpty());
    EXPECT_EQ(output.report.auCount, 1);
    EXPECT_EQ(output.report.externalCount(PluginFormat::vst3), 1);
    EXPECT_EQ(output.report.externalCount(PluginFormat::vst2), 1);
    EXPECT_EQ(output.report.externalOnly,
              QStringList({QString::fromUtf8("« Bass » (VST2 (fabricant inconnu), VST2) — Plug-ins › Bass"),
                           QString::fromUtf8("« Zap » (Acme, VST3) — Zap")}));
    EXPECT_EQ(output.report.splitCount, 1);
    EXPECT_EQ(output.report.unknownManufacturerCount, 1);
    EXPECT_TRUE(output.report.aliases.isEmpty());
}

} // namespace
