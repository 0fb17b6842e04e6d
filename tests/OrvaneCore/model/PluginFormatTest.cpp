/*
 * Checks how a plugin format is read from raw text, and how the preferred format is loaded, stored
 * and used to order formats. The preference tests put a FakeUserDefaults under the preference, set
 * any stored value before building it, and read the fake's write count to see what was persisted.
 * Signals are counted apart from writes, because the two follow different rules. The last test
 * reaches the same object through the shared accessor.
 */
#include "OrvaneCore/model/PluginFormatPreference.h"
#include "platform/SharedInstance.h"
#include "platform/fakes/FakeUserDefaults.h"

#include <gtest/gtest.h>

using namespace orvane;
using orvane::platform::FakeUserDefaults;

namespace {

TEST(PluginFormatTest, RawValuesAndKeyPrefixes) {
    EXPECT_EQ(PluginFormat::fromRaw(QStringLiteral("vst3")), PluginFormat::vst3);
    // Matching is case sensitive: "VST3" is the label of the format whose raw value is "vst3", so
    // it must not be accepted as stored text.
    EXPECT_EQ(PluginFormat::fromRaw(QStringLiteral("VST3")), std::nullopt);
    for (const PluginFormat format : PluginFormat::allCases)
        EXPECT_EQ(PluginFormat::fromRaw(format.rawValue()), format);
    EXPECT_EQ(PluginFormat(PluginFormat::au).keyPrefix(), "");
    EXPECT_EQ(PluginFormat(PluginFormat::vst2).keyPrefix(), "vst2-");
    EXPECT_EQ(PluginFormat(PluginFormat::vst3).label(), "VST3");
}

TEST(PluginFormatPreferenceTest, StartsFromTheStoredRawValueAndWritesNothing) {
    // No value, text with the wrong case and a number all fall back to au.
    const std::pair<QVariant, PluginFormat> cases[] = {
        {QVariant(), PluginFormat::au},        {QString("vst3"), PluginFormat::vst3},
        {QString("vst2"), PluginFormat::vst2}, {QString("VST3"), PluginFormat::au},
        {QString("au"), PluginFormat::au},     {qlonglong(1), PluginFormat::au},
    };
    for (const auto& [stored, format] : cases) {
        FakeUserDefaults defaults;
        defaults.set(PluginFormatPreference::defaultsKey, stored);
        // Storing the value goes through the same fake, so the count is compared with this one
        // rather than with 0.
        const int writesBefore = defaults.writes();
        PluginFormatPreference preference(defaults);
        EXPECT_EQ(preference.preferred(), format) << stored.toString().toStdString();
        EXPECT_EQ(defaults.writes(), writesBefore);
    }
}

TEST(PluginFormatPreferenceTest, EveryAssignmentWritesOnlyAChangeNotifies) {
    FakeUserDefaults defaults;
    PluginFormatPreference preference(defaults);
    int notifications = 0;
    QObject::connect(&preference, &PluginFormatPreference::preferredChanged, [&] { ++notifications; });

    preference.setPreferred(PluginFormat::vst3);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(defaults.string(PluginFormatPreference::defaultsKey), "vst3");
    EXPECT_EQ(defaults.writes(), 1);

    // Assigning the same format again is still written, taking the count from 1 to 2, but sends no
    // signal.
    preference.setPreferred(PluginFormat::vst3);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(defaults.writes(), 2);
}

TEST(PluginFormatPreferenceTest, OrderPutsThePreferredFirstThenDeclarationOrder) {
    FakeUserDefaults defaults;
    PluginFormatPreference preference(defaults);
    using F = PluginFormat;
    EXPECT_EQ(preference.formatOrder(), (QList<F>{F::au, F::vst3, F::vst2}));
    preference.setPreferred(F::vst2);
    EXPECT_EQ(preference.formatOrder(), (QList<F>{F::vst2, F::au, F::vst3}));

    preference.setPreferred(F::vst3);
    // With vst3 preferred the order is vst3, au, vst2, so au wins here although the argument lists
    // it second.
    EXPECT_EQ(preference.preferredFormat({F::vst2, F::au}), F::au);
    EXPECT_EQ(preference.preferredFormat({F::vst2, F::vst3}), F::vst3);
    EXPECT_EQ(preference.preferredFormat({}), std::nullopt);
}

TEST(PluginFormatPreferenceTest, TheSharedInstanceReadsTheStandardDefaults) {
    FakeUserDefaults defaults;
    defaults.set(PluginFormatPreference::defaultsKey, QString("vst2"));
    PluginFormatPreference mine(defaults);
    // Declared after mine, so it is destroyed first and does not outlive the instance it refers
    // to.
    platform::SharedInstance<PluginFormatPreference>::Scope scope(mine);
    EXPECT_EQ(&PluginFormatPreference::shared(), &mine);
    EXPECT_EQ(PluginFormatPreference::shared().preferred(), PluginFormat::vst2);
}

} // namespace
