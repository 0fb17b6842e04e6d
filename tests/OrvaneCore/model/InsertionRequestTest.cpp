/*
 * Covers how an InsertionRequest is filled, from a plug-in record or from four plain values, and
 * how withType copies it. The first test configures a fake driver whose catalog makes the native
 * plug-in the request is built from. Two mappings are checked beside it: plug-in type to insertion
 * slot, and raw text to log level.
 */
#include "OrvaneCore/model/InsertionRequest.h"
#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/InsertionSlot.h"
#include "OrvaneCore/model/LogLevel.h"
#include "OrvaneCore/model/Orvane.h"
#include "tests/support/core/FakeDAWDriver.h"
#include "tests/support/core/FakeNativeCatalog.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::testing;

namespace {

TEST(InsertionRequestTest, FromAPluginCarriesItsListedNamesTypeAndKey) {
    auto catalog = std::make_shared<FakeNativeCatalog>();
    auto driver = std::make_shared<FakeDAWDriver>();
    driver->answers.nativeCatalog = catalog;
    Orvane::ConfigurationScope scope("AbletonOrvane", driver);

    // The record starts as an effect. The fields set below disagree with one another, so each
    // expectation shows which of two values the request takes.
    AudioPlugin plugin = catalog->device("Drift", PluginType::effect, QStringLiteral("m4l"));
    plugin.manufacturer = "Unified";
    plugin.sourceManufacturer = "FakeDAW";
    plugin.typeOverride = PluginType::instrument;
    plugin.browserPath = QStringList{"Instruments", "Drift"};

    const InsertionRequest request(plugin);
    EXPECT_EQ(request.pluginName, "Drift");
    // With "Unified" and "FakeDAW" both set, the source manufacturer is the one carried.
    EXPECT_EQ(request.manufacturer, "FakeDAW");
    EXPECT_EQ(request.type, PluginType::instrument); // the override
    EXPECT_EQ(request.componentKey, "fake-Drift");
    EXPECT_TRUE(request.isNative);
    EXPECT_EQ(request.nativeCategory, "m4l");
    EXPECT_EQ(request.browserPath, plugin.browserPath);
    EXPECT_FALSE(request.loadStereoPlaceholder || request.replaceFirstEffect || request.isCapture);
    EXPECT_FALSE(request.forcedSlot);

    // A type passed in beats the override, which beats the plug-in's own type: midiProcessor here,
    // instrument above, and effect once the override is reset.
    EXPECT_EQ(InsertionRequest(plugin, PluginType::midiProcessor).type, PluginType::midiProcessor);
    plugin.typeOverride.reset();
    EXPECT_EQ(InsertionRequest(plugin).type, PluginType::effect);
}

TEST(InsertionRequestTest, FromFourValuesEverythingElseIsDefault) {
    const InsertionRequest request("Comp", "Acme", PluginType::effect, "aufx-comp-Acme");
    // The format is not among the four values, so it takes its default.
    EXPECT_EQ(request.format, PluginFormat::au);
    EXPECT_FALSE(request.forcedSlot || request.browserPath || request.nativeCategory);
    EXPECT_FALSE(request.isNative || request.loadStereoPlaceholder || request.replaceFirstEffect || request.isCapture);

    InsertionRequest changed = request;
    changed.isCapture = true;
    const InsertionRequest retried = changed.withType(PluginType::musicEffect);
    EXPECT_EQ(retried.type, PluginType::musicEffect);
    EXPECT_TRUE(retried.isCapture);
    // Going back to the first type gives a request equal to the one before, so withType changes
    // the type and loses nothing else, isCapture included.
    EXPECT_EQ(retried.withType(PluginType::effect), changed);
}

TEST(InsertionRequestTest, SlotKindOfEachType) {
    // Types that fit no slot give nullopt rather than a default slot, and callers have to handle
    // it. Effects and music effects share the audio slot, instruments and generators the
    // instrument slot, so a slot cannot be turned back into one type.
    const std::pair<PluginType, std::optional<InsertionSlot>> cases[] = {
        {PluginType::instrument, InsertionSlot::instrument},
        {PluginType::effect, InsertionSlot::audioFX},
        {PluginType::musicEffect, InsertionSlot::audioFX},
        {PluginType::midiProcessor, InsertionSlot::midiFX},
        {PluginType::generator, InsertionSlot::instrument},
        {PluginType::mixer, std::nullopt},
        {PluginType::panner, std::nullopt},
        {PluginType::formatConverter, std::nullopt},
        {PluginType::offline, std::nullopt},
        {PluginType::output, std::nullopt},
        {PluginType::unknown, std::nullopt},
    };
    for (const auto& [type, slot] : cases)
        EXPECT_EQ(InsertionSlot::fromType(type), slot) << type.rawValue().toStdString();
}

TEST(InsertionRequestTest, LogLevelsReadOnlyTheirExactRawValues) {
    // Going through allCases covers a level added there later without a change here.
    for (const LogLevel level : LogLevel::allCases)
        EXPECT_EQ(LogLevel::fromRaw(level.rawValue()), level);
    // No near match or default is accepted: a capital letter is enough for nullopt, and so is a
    // null string.
    EXPECT_EQ(LogLevel::fromRaw(QStringLiteral("Info")), std::nullopt);
    EXPECT_EQ(LogLevel::fromRaw(QString()), std::nullopt);
}

} // namespace
