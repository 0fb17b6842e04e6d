/*
 * Checks the keys kept for a plugin list: their values against those each record computes, the
 * numbering of families and manufacturers, and the reuse of one keys object for the same records.
 * Two helpers turn the per-row numbers back into text, so that the tests compare keys and not
 * numbers. A fake driver with a fake catalog is configured around each test, because the keys of
 * native devices depend on it.
 */
#include "OrvaneCore/library/PluginListKeys.h"
#include "OrvaneCore/model/Orvane.h"
#include "tests/support/core/FakeDAWDriver.h"
#include "tests/support/core/FakeNativeCatalog.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

AudioPlugin plug(const QString& name, const QString& id, const QString& maker = "Acme") {
    return AudioPlugin{.id = id,
                       .name = name,
                       .manufacturer = maker,
                       .typeCode = "aufx",
                       .subtypeCode = id,
                       .manufacturerCode = "Acme"};
}

class PluginListKeysTest : public ::testing::Test {
protected:
    PluginListKeysTest() { driver->answers.nativeCatalog = catalog; }

    std::shared_ptr<orvane::testing::FakeNativeCatalog> catalog =
        std::make_shared<orvane::testing::FakeNativeCatalog>();
    // Declared before the configuration, whose initializer uses it: members are initialized in
    // declaration order.
    std::shared_ptr<orvane::testing::FakeDAWDriver> driver = std::make_shared<orvane::testing::FakeDAWDriver>();
    Orvane::ConfigurationScope configuration{"AbletonOrvane", driver};
};

QStringList familiesOf(const PluginListKeys& keys) {
    QStringList families;
    // A row's family is an index into familyKeys(), so rows of one family repeat its text here.
    for (const int family : keys.families())
        families << keys.familyKeys().at(family);
    return families;
}

QStringList manufacturersOf(const PluginListKeys& keys) {
    QStringList names;
    for (const int maker : keys.manufacturerNumbers())
        names << keys.manufacturers().at(maker);
    return names;
}

TEST_F(PluginListKeysTest, EachRecordHasItsComponentKeyAndFamilyAndFamiliesAreCountedOnce) {
    // The two Delays differ in suffix and code but share a family: four rows, three families.
    const QList<AudioPlugin> plugins{plug("Delay (m)", "dlym"), plug("Solo", "solo", "acme"), plug("Delay (s)", "dlys"),
                                     catalog->device("Reverb")};
    const PluginListKeys keys(plugins);
    QStringList componentKeys, familyKeys;
    for (const AudioPlugin& plugin : plugins) {
        componentKeys << plugin.componentKey();
        familyKeys << plugin.familyKey();
    }
    EXPECT_EQ(keys.componentKeys(), componentKeys);
    EXPECT_EQ(familiesOf(keys), familyKeys);
    EXPECT_EQ(keys.familyCount(), 3);
    EXPECT_EQ(manufacturersOf(keys), QStringList({"Acme", "acme", "Acme", "FakeDAW"}));

    // Rows of the list, in their order, keep their keys without making any.
    const PluginListKeys rows(keys, {2, 3});
    EXPECT_EQ(rows.componentKeys(), QStringList({componentKeys[2], componentKeys[3]}));
    EXPECT_EQ(familiesOf(rows), QStringList({familyKeys[2], familyKeys[3]}));
    EXPECT_EQ(rows.familyCount(), 2);
    EXPECT_EQ(manufacturersOf(rows), QStringList({"Acme", "FakeDAW"}));
    EXPECT_EQ(PluginListKeys(keys, {0, 2}).familyCount(), 1);
}

TEST_F(PluginListKeysTest, KeysFollowTheListAsItIsNow) {
    QList<AudioPlugin> plugins{plug("Alpha", "alph"), catalog->device("Reverb")};
    const std::shared_ptr<const PluginListKeys> first = PluginListKeys::of(plugins);
    // The copy shares the list's storage until the write below and keeps the old records after it,
    // so it still finds the first keys.
    const QList<AudioPlugin> copy = plugins;
    EXPECT_EQ(PluginListKeys::of(copy), first);
    EXPECT_EQ(PluginListKeys::known(copy), first);

    // A record changed in place: the list no longer shares the records the keys were made for.
    plugins[0].subtypeCode = "beta";
    EXPECT_EQ(PluginListKeys::of(plugins)->componentKeys().first(), plugins[0].componentKey());
    EXPECT_EQ(PluginListKeys::of(copy), first);

    // The native devices' keys follow the driver's prefix.
    catalog->answers.keyPrefix = "other-";
    // The records are unchanged, but the new prefix makes their keys stale: known() gives null
    // until of() has made new ones.
    EXPECT_FALSE(PluginListKeys::known(copy));
    EXPECT_EQ(PluginListKeys::of(copy)->componentKeys().last(), "other-Reverb");
    EXPECT_EQ(PluginListKeys::known(copy)->componentKeys().last(), "other-Reverb");

    // Keys handed over for a list are the ones of() gives for it.
    const QList<AudioPlugin> derived{copy.first()};
    const auto handed = std::make_shared<const PluginListKeys>(*PluginListKeys::of(copy), std::vector<qsizetype>{0});
    PluginListKeys::remember(derived, handed);
    EXPECT_EQ(PluginListKeys::of(derived), handed);
}

} // namespace
