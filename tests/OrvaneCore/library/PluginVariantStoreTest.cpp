/*
 * Checks how one variant of a plugin family is chosen, using two saved maps from family to
 * component key: the default set on purpose and the variant last used. When these do not settle
 * it, the channel code, the preferred format and the order of the list decide. The tables save a
 * state, build a store over it and ask for the preferred variant. The later tests change the maps
 * through setDefaultVariant and recordLastUsed, which follow different rules on when to write and
 * notify.
 */
#include "OrvaneCore/library/PluginVariantStore.h"
#include "platform/SharedInstance.h"
#include "platform/fakes/FakeUserDefaults.h"

#include <gtest/gtest.h>

using namespace orvane;
using orvane::platform::FakeUserDefaults;

namespace {

// Members of the family "family:Acme|Amp"; the key names code and format ("s-vst3").
AudioPlugin amp(const char* code, PluginFormat format = PluginFormat::au, const char* tag = "") {
    // An empty code gives the bare name "Amp", hence a plugin without a variant code, and a key
    // that starts with "none". The tag separates plugins of equal code and format: code "s", AU
    // and "-2" give "s-au-2".
    const QString name = *code ? QStringLiteral("Amp (%1)").arg(code) : QStringLiteral("Amp");
    const QString key = QString::fromLatin1(*code ? code : "none") + u'-' + format.rawValue() + tag;
    return AudioPlugin{.id = key, .name = name, .manufacturer = "Acme", .format = format, .keyOverride = key};
}

// stored() writes this identifier by hand, while setDefaultVariant works it out from the plugin,
// so the two spellings must agree.
const QString family = QStringLiteral("family:Acme|Amp");

class PluginVariantStoreTest : public ::testing::Test {
protected:
    // Puts the defaults in the state of one case. The removal comes first because the cases of a
    // test share one fixture: without it, a key saved for one case would decide the next. An empty
    // argument leaves no entry at all, not an entry with an empty key.
    void stored(const QString& explicitKey, const QString& lastUsedKey) {
        for (const auto& [defaultsKey, componentKey] :
             {std::pair(PluginVariantStore::explicitDefaultsKey, explicitKey),
              std::pair(PluginVariantStore::lastUsedDefaultsKey, lastUsedKey)}) {
            defaults.remove(defaultsKey);
            if (!componentKey.isEmpty())
                defaults.set(defaultsKey, QVariantMap{{family, componentKey}});
        }
    }
    // Builds a new store on each call, so the maps just saved by stored() are the ones it loads.
    QString preferred(const QList<AudioPlugin>& variants) {
        PluginVariantStore variantStore(defaults, formats);
        return variantStore.preferredVariant(variants, family).componentKey();
    }

    // Must stay above formats, which is constructed from it: members are initialised in the order
    // of their declaration.
    FakeUserDefaults defaults;
    PluginFormatPreference formats{defaults};
};

TEST_F(PluginVariantStoreTest, OneFormatTakesTheDefaultThenTheLastUsedThenStereo) {
    struct Case {
        const char* what;
        QList<AudioPlugin> variants;
        QString explicitKey, lastUsedKey; // empty: nothing stored
        QString expected;
    };
    // Its name says "s" but its code override is empty, and the override wins, so this plugin does
    // not count as stereo.
    AudioPlugin overriddenStereo = amp("s", PluginFormat::au, "-plain");
    overriddenStereo.variantCodeOverride = "";
    // Without a usable stored key, "s" comes first, then "0->2", then the first of the list. So m,
    // 0->2, s gives "s-au" although it stands last, while m, m->s gives "m-au" because "m->s" has
    // no rank of its own. A stored key that matches no variant, such as "gone", is passed over and
    // the last used decides.
    const Case cases[] = {
        {"m, s", {amp("m"), amp("s")}, {}, {}, "s-au"},
        {"m, 0->2, s", {amp("m"), amp("0->2"), amp("s")}, {}, {}, "s-au"},
        {"m, 0->2", {amp("m"), amp("0->2")}, {}, {}, "0->2-au"},
        {"m, m->s", {amp("m"), amp("m->s")}, {}, {}, "m-au"},
        {"no codes", {amp(""), amp("", PluginFormat::au, "-2")}, {}, {}, "none-au"},
        {"two s", {amp("s", PluginFormat::au, "-1"), amp("s", PluginFormat::au, "-2")}, {}, {}, "s-au-1"},
        {"stale default", {amp("m"), amp("s")}, "gone", "m-au", "m-au"},
        {"default wins", {amp("m"), amp("s"), amp("0->2")}, "0->2-au", "m-au", "0->2-au"},
        {"last used", {amp("m"), amp("s")}, {}, "m-au", "m-au"},
        {"empty code override is no stereo", {amp("m"), overriddenStereo}, {}, {}, "m-au"},
        {"empty code override first", {overriddenStereo, amp("m")}, {}, {}, "s-au-plain"},
    };
    for (const Case& c : cases) {
        stored(c.explicitKey, c.lastUsedKey);
        EXPECT_EQ(preferred(c.variants), c.expected) << c.what;
    }
}

TEST_F(PluginVariantStoreTest, AcrossFormatsTheDefaultFixesTheFormatTheLastUsedOnlyTheChannels) {
    using F = PluginFormat;
    struct Case {
        const char* what;
        QList<AudioPlugin> variants;
        QString explicitKey, lastUsedKey;
        PluginFormat preference;
        QString expected;
    };
    // A default names one exact variant, so "s-vst2" wins even when AU is preferred. The last used
    // gives only its code: "m-vst3" becomes "m-au" if an AU mono exists and stays "m-vst3" if not.
    // With nothing stored, the code is settled before the format, so the VST3 stereo beats the AU
    // mono even when AU is preferred.
    const Case cases[] = {
        {"default in VST2", {amp("s"), amp("s", F::vst2)}, "s-vst2", {}, F::au, "s-vst2"},
        {"last used VST3 mono, AU mono exists", {amp("m"), amp("m", F::vst3), amp("s")}, {}, "m-vst3", F::au, "m-au"},
        {"last used VST3 mono, no AU mono", {amp("m", F::vst3), amp("s")}, {}, "m-vst3", F::au, "m-vst3"},
        {"nothing stored, VST3 preferred", {amp("s"), amp("s", F::vst3)}, {}, {}, F::vst3, "s-vst3"},
        {"s beats an earlier 0->2", {amp("0->2", F::vst3), amp("s"), amp("s", F::vst3)}, {}, {}, F::vst3, "s-vst3"},
        {"preferred format lacks the code", {amp("s", F::vst3), amp("m")}, {}, {}, F::au, "s-vst3"},
        {"stale default, last used", {amp("m"), amp("m", F::vst3), amp("s")}, "gone", "m-vst3", F::vst3, "m-vst3"},
        {"no codes", {amp(""), amp("", F::vst2)}, {}, {}, F::vst2, "none-vst2"},
    };
    for (const Case& c : cases) {
        stored(c.explicitKey, c.lastUsedKey);
        // Has to come before preferred(), which hands formats to the store it builds.
        formats.setPreferred(c.preference);
        EXPECT_EQ(preferred(c.variants), c.expected) << c.what;
    }
}

TEST_F(PluginVariantStoreTest, AMalformedStoredMapStartsEmpty) {
    // A single value that is not a string discards the whole map, the valid "s-au" entry included.
    // A list in place of a map also loads as empty.
    defaults.set(PluginVariantStore::explicitDefaultsKey, QVariantMap{{family, "s-au"}, {"other", qlonglong(3)}});
    defaults.set(PluginVariantStore::lastUsedDefaultsKey, QStringList{"s-au"});
    PluginVariantStore variantStore(defaults, formats);
    EXPECT_TRUE(variantStore.explicitVariants().isEmpty());
    EXPECT_TRUE(variantStore.lastUsed().isEmpty());

    defaults.set(PluginVariantStore::explicitDefaultsKey, QVariantMap{{family, "s-au"}});
    PluginVariantStore reread(defaults, formats);
    EXPECT_EQ(reread.explicitVariants(), (QMap<QString, QString>{{family, "s-au"}}));
    EXPECT_TRUE(reread.isDefault(amp("s")));
    EXPECT_FALSE(reread.isDefault(amp("m")));
}

TEST_F(PluginVariantStoreTest, SetDefaultWritesAndNotifiesEveryTime) {
    PluginVariantStore variantStore(defaults, formats);
    int notifications = 0;
    QObject::connect(&variantStore, &PluginVariantStore::explicitVariantsChanged, [&] { ++notifications; });
    const int writesBefore = defaults.writes();
    // Setting the same default again still writes and notifies, unlike recordLastUsed, which
    // ignores a repeat.
    variantStore.setDefaultVariant(amp("m"));
    variantStore.setDefaultVariant(amp("m"));
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(defaults.writes() - writesBefore, 2);
    EXPECT_EQ(defaults.dictionary(PluginVariantStore::explicitDefaultsKey), (QVariantMap{{family, "m-au"}}));
    EXPECT_TRUE(variantStore.isDefault(amp("m")));

    // A family has one default, so "s" replaces "m". The temporary store loads from the defaults,
    // which shows that the replacement was saved.
    variantStore.setDefaultVariant(amp("s"));
    EXPECT_EQ(PluginVariantStore(defaults, formats).explicitVariants(), (QMap<QString, QString>{{family, "s-au"}}));
}

TEST_F(PluginVariantStoreTest, RecordLastUsedWritesOnlyAChangeOfAVariant) {
    PluginVariantStore variantStore(defaults, formats);
    int notifications = 0;
    QObject::connect(&variantStore, &PluginVariantStore::lastUsedChanged, [&] { ++notifications; });
    const int writesBefore = defaults.writes();

    // A plugin without a variant code leaves nothing to remember, so there is neither a write nor
    // a signal.
    variantStore.recordLastUsed(amp(""));
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(defaults.writes(), writesBefore);

    variantStore.recordLastUsed(amp("m"));
    variantStore.recordLastUsed(amp("m"));
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(defaults.writes() - writesBefore, 1);
    EXPECT_EQ(defaults.dictionary(PluginVariantStore::lastUsedDefaultsKey), (QVariantMap{{family, "m-au"}}));

    // The two maps are independent: using "s" last does not make it the default.
    variantStore.recordLastUsed(amp("s"));
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(variantStore.lastUsed(), (QMap<QString, QString>{{family, "s-au"}}));
    EXPECT_FALSE(variantStore.isDefault(amp("s")));
}

} // namespace
