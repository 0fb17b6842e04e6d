/*
 * Checks the grouping of plug-ins into families with their component and visual keys, and that a
 * kept grouping is not served once its inputs have changed. One CaptureFamilies object is read
 * again and again with a single input changed in between, so a stale answer would show up as the
 * previous rows.
 */
#include "OrvaneCore/capture/CaptureFamilies.h"

#include "OrvaneCore/model/Orvane.h"
#include "tests/support/core/FakeDAWDriver.h"
#include "tests/support/core/FakeNativeCatalog.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// Kept families are a data fault as soon as anything they were made from has changed.
TEST(CaptureFamiliesTest, AreMadeAgainForAnotherListLocaleOrNativeKeyPrefix) {
    const auto catalog = std::make_shared<orvane::testing::FakeNativeCatalog>();
    const auto driver = std::make_shared<orvane::testing::FakeDAWDriver>();
    driver->answers.nativeCatalog = catalog;
    Orvane::ConfigurationScope scope("LogicOrvane", driver);

    QList<AudioPlugin> plugins = {
        AudioPlugin{.id = "z", .name = "Zeta", .manufacturer = "Acme", .keyOverride = "z"},
        AudioPlugin{.id = "o", .name = "Öl", .manufacturer = "Acme", .keyOverride = "o", .visualKeyOverride = "ol"},
        catalog->device("EQ"),
    };
    CaptureFamilies families;
    const auto read = [&] {
        QStringList rows;
        for (const CaptureFamilies::Family& entry : families.of(plugins))
            rows << entry.family.displayName() + " " + entry.keys.join(',') + " " + entry.visualKeys.join(',');
        return rows;
    };
    EXPECT_EQ(read(), QStringList({"EQ fake-EQ fake-EQ", "Öl o ol", "Zeta z z"}));
    // Nothing has changed since the first read, so the repeated one has to give the same rows.
    EXPECT_EQ(read(), QStringList({"EQ fake-EQ fake-EQ", "Öl o ol", "Zeta z z"}));

    plugins[0].name = "Alpha";
    EXPECT_EQ(read(), QStringList({"Alpha z z", "EQ fake-EQ fake-EQ", "Öl o ol"}));

    // The plug-in list stays as it was: only the catalog's prefix changes, and the native
    // plug-in's keys with it.
    catalog->answers.keyPrefix = "other-";
    EXPECT_EQ(read().value(1), "EQ other-EQ other-EQ");

    plugins[0].name = "Zeta";
    // A default-constructed QLocale takes the current default, which saves it for restoring below.
    const QLocale french;
    // Swedish sorts Ö after Z, so Öl moves behind Zeta.
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    const QStringList swedish = read();
    QLocale::setDefault(french);
    EXPECT_EQ(swedish, QStringList({"EQ other-EQ other-EQ", "Zeta z z", "Öl o ol"}));
    EXPECT_EQ(read(), QStringList({"EQ other-EQ other-EQ", "Öl o ol", "Zeta z z"}));
}

} // namespace
