/*
 * Checks the store of manual corrections to plugin matching: links from a variant to its anchor,
 * splits, manufacturer aliases and display names. The static refusals say whether a merge or an
 * alias is allowed; merge and aliasManufacturer throw a MergeError when it is not, and otherwise
 * save the change and return a French sentence for the user. Merging and splitting work against
 * each other: a merge clears the splits of the variants it links, and a split removes links.
 */
#include "OrvaneCore/matching/FormatLinkStore.h"
#include "OrvaneCore/matching/FormatMatcher.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/model/PluginVariant.h"
#include "tests/support/core/FakeDAWDriver.h"
#include "tests/support/core/FakeNativeCatalog.h"
#include "tests/support/core/PluginFixture.h"

#include <gtest/gtest.h>

using namespace orvane;
using orvane::testing::PluginFixture;

namespace {

// The base name is parsed from the first variant alone, so "Foo (s)" in front gives "Foo". The
// list must not be empty, since first() needs an element.
PluginFamily card(const QString& id, const QList<AudioPlugin>& variants) {
    return PluginFamily{
        .id = id, .baseName = PluginVariant::parse(variants.first().name).baseName, .variants = variants};
}

// Turns a missing reason into "(none)", so that allowed pairs can stand in the same tables as
// refused ones.
std::string text(const std::optional<QString>& reason) {
    return reason ? reason->toStdString() : "(none)";
}

class FormatLinkStoreTest : public ::testing::Test {
protected:
    // The members exist before this body runs, so the configuration already holds the driver. They
    // share it through the pointer, and the answers set here still reach it. The messages take
    // "Logic" from the short name, and aliasRefusal recognises "Logic Pro" as the maker of the
    // native plugins.
    FormatLinkStoreTest() {
        auto catalog = std::make_shared<orvane::testing::FakeNativeCatalog>();
        catalog->answers.manufacturer = "Logic Pro";
        driver->answers.shortName = "Logic";
        driver->answers.nativeCatalog = catalog;
    }

    // Declared before the configuration that takes it, as defaults is before store, because
    // members are constructed in this order.
    std::shared_ptr<orvane::testing::FakeDAWDriver> driver = std::make_shared<orvane::testing::FakeDAWDriver>();
    Orvane::ConfigurationScope configuration{"LogicOrvane", driver};
    platform::UserDefaults defaults;
    FormatLinkStore store{defaults};

    const AudioPlugin auFoo = PluginFixture::au("Foo", "Acme");
    const AudioPlugin auFooMono = PluginFixture::au("Foo (m)", "Acme");
    const AudioPlugin auFooStereo = PluginFixture::au("Foo (s)", "Acme");
    const AudioPlugin vst3Foo = PluginFixture::vst3("Foo", "Acme");
    const AudioPlugin vst3FooStereo = PluginFixture::vst3("Foo (s)", "Acme");
    const AudioPlugin vst2Foo = PluginFixture::vst2("Foo", "Acme");
    const AudioPlugin vst2FooStereo = PluginFixture::vst2("Foo (s)", "Acme");
    const AudioPlugin native = orvane::testing::FakeNativeCatalog().device("Channel EQ");
};

TEST_F(FormatLinkStoreTest, MergeRefusalsComeInRuleOrder) {
    const PluginFamily withAU = card("au", {auFoo, vst3Foo});
    const PluginFamily otherAU = card("au2", {auFooStereo});
    const PluginFamily nativeCard = card("native", {native});
    // The first rule that applies gives the reason: withAU against itself also has two Audio
    // Units, yet is refused as the same card. A clash needs the same format and the same code, and
    // the code may come from an override, so "Foo Stereo" with code "s" collides with "Foo (s)".
    // "Foo 2" and "Foo" collide as two VST3 without a code. Cards that share neither an Audio Unit
    // nor such a pair may merge.
    const struct {
        PluginFamily first;
        PluginFamily second;
        const char* reason;
    } cases[] = {
        {withAU, withAU, "c'est la même carte"},
        {nativeCard, withAU, "les plugins natifs de Logic n'ont qu'un format"},
        {withAU, nativeCard, "les plugins natifs de Logic n'ont qu'un format"},
        {withAU, otherAU, "les deux cartes ont un Audio Unit : ce ne sont pas deux formats du même plugin"},
        {otherAU, withAU, "les deux cartes ont un Audio Unit : ce ne sont pas deux formats du même plugin"},
        {card("v", {vst3FooStereo}),
         card("s", {auFooStereo, PluginFixture::vst3("Foo Stereo", "Acme").variantCode("s")}),
         "« Foo » a déjà une version VST3 Stéréo"},
        {card("v", {PluginFixture::vst3("Foo 2", "Acme")}), withAU, "« Foo » a déjà une version VST3"},
        {card("v", {vst2Foo}), withAU, "(none)"},
        {card("v", {vst3Foo}), card("w", {vst2Foo}), "(none)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(FormatLinkStore::mergeRefusal(c.first, c.second)), c.reason);

    int changes = 0;
    QObject::connect(&store, &FormatLinkStore::changed, [&] { ++changes; });
    // A refused merge must leave no trace: the exception carries the text of the refusal, here
    // that of two Audio Units, and there is no link, no saved key and no signal.
    try {
        store.merge(withAU, otherAU);
        ADD_FAILURE() << "merged";
    } catch (const FormatLinkStore::MergeError& error) {
        EXPECT_EQ(error.description().toStdString(), cases[3].reason);
    }
    EXPECT_TRUE(store.links().isEmpty());
    EXPECT_FALSE(defaults.contains(FormatLinkStore::linksKey));
    EXPECT_EQ(changes, 0);
}

TEST_F(FormatLinkStoreTest, MergeLinksEachSourceVariantToItsAnchorAndClearsItsSplits) {
    // The cases go from the first choice of anchor to the last resort. An Audio Unit of another
    // code comes before the same code in another format: with a stereo VST2 and a mono Audio Unit
    // in the target, the stereo VST3 is linked to the mono Audio Unit.
    const struct {
        const char* what;
        PluginFamily source;
        PluginFamily target;
        QString anchor;
    } cases[] = {
        {"the Audio Unit of the same code", card("v", {vst3FooStereo}), card("t", {auFooMono, auFooStereo}),
         auFooStereo.componentKey()},
        {"the first Audio Unit", card("v", {vst3FooStereo}), card("t", {vst2FooStereo, auFooMono}),
         auFooMono.componentKey()},
        {"a variant of the same code", card("v", {vst3FooStereo}),
         card("t", {PluginFixture::vst2("Foo (m)", "Acme"), vst2FooStereo}), vst2FooStereo.componentKey()},
        {"the first variant", card("v", {vst3FooStereo}), card("t", {vst2Foo}), vst2Foo.componentKey()},
    };
    // The cases share one store. A variant has a single anchor, so each merge replaces the link
    // made by the one before, and the last leaves the stereo VST3 linked to vst2Foo.
    for (const auto& c : cases) {
        store.merge(c.source, c.target);
        EXPECT_EQ(store.links().value(vst3FooStereo.componentKey()), c.anchor) << c.what;
    }

    // Marks three keys as split: vst3Foo, vst2Foo and the stereo VST3 linked to the latter. The
    // next merge clears the two it links but not the target's, which is why one key remains.
    store.split(card("s", {auFoo, vst3Foo, vst2Foo}));
    // Counting starts after the split, so the single change expected below is one signal for a
    // merge that links two variants.
    int changes = 0;
    QObject::connect(&store, &FormatLinkStore::changed, [&] { ++changes; });
    // Neither card has an Audio Unit: the first is merged into the second.
    EXPECT_EQ(store.merge(card("v", {vst3Foo, vst2Foo}), card("w", {vst3FooStereo})),
              "« Foo » (VST3, VST2) fusionné avec « Foo (s) ».");
    EXPECT_EQ(store.links().value(vst3Foo.componentKey()), vst3FooStereo.componentKey());
    // The Stereo VST3 was linked to the split card's VST2, so it was split off too.
    EXPECT_EQ(store.splits(), QSet<QString>({vst3FooStereo.componentKey()}));
    store.merge(card("v", {vst3Foo, vst2Foo}), card("w", {vst3FooStereo}));
    EXPECT_EQ(changes, 1) << "the same merge again changes nothing";
}

TEST_F(FormatLinkStoreTest, SplitSeparatesTheExternalsAndWhatWasLinkedToTheCard) {
    store.merge(card("v", {vst3Foo}), card("a", {auFoo}));
    store.merge(card("w", {vst2FooStereo}), card("a", {auFoo}));
    // The card lists only vst3Foo beside the Audio Unit; the stereo VST2 is found through its link
    // to auFoo. Both are split off, but the message names just what the card lists. The Audio Unit
    // itself does not enter the splits.
    EXPECT_EQ(store.split(card("a", {auFoo, vst3Foo})), "Formats de « Foo » séparés : « Foo » (VST3).");
    EXPECT_TRUE(store.links().isEmpty());
    EXPECT_EQ(store.splits(), QSet<QString>({vst3Foo.componentKey(), vst2FooStereo.componentKey()}));

    // vst2Foo is linked to auFoo but absent from the card split next, so the message has no format
    // to list and the split is recorded all the same.
    store.merge(card("w", {vst2Foo}), card("a", {auFoo}));
    EXPECT_EQ(store.split(card("a", {auFoo})), "Formats de « Foo » séparés : .");
    EXPECT_TRUE(store.splits().contains(vst2Foo.componentKey()));
    // A QSet has no fixed order, so the keys are sorted when saved and equal sets give equal
    // arrays.
    EXPECT_EQ(defaults.stringArray(FormatLinkStore::splitsKey),
              QStringList({vst2Foo.componentKey(), vst2FooStereo.componentKey(), vst3Foo.componentKey()}));
}

TEST_F(FormatLinkStoreTest, ManufacturerAliasesAreRefusedFiledAndUndone) {
    // Names are compared in a reduced form: "Foo Inc" becomes "foo" and so matches it, while a
    // lone dash reduces to nothing and counts as unnamed. Each reason must hold in both
    // directions.
    const std::pair<QString, const char*> refusals[] = {
        {"foo", "c'est le même fabricant"},
        {"", "fabricant sans nom"},
        {"—", "fabricant sans nom"},
        {FormatMatcher::unknownVST2Manufacturer, "« VST2 (fabricant inconnu) » regroupe des plugins de fabricants "
                                                 "différents"},
        {"Logic Pro", "les plugins natifs de Logic n'ont qu'un format"},
        {"Bar", "(none)"},
    };
    for (const auto& [other, reason] : refusals) {
        EXPECT_EQ(text(FormatLinkStore::aliasRefusal("Foo Inc", other)), reason) << other.toStdString();
        EXPECT_EQ(text(FormatLinkStore::aliasRefusal(other, "Foo Inc")), reason) << other.toStdString();
    }
    // The refusal is thrown before anything is filed, so the alias map stays empty.
    EXPECT_THROW(store.aliasManufacturer("", "Acme", false, true), FormatLinkStore::MergeError);
    EXPECT_TRUE(store.manufacturerAliases().isEmpty());

    // Only the first has Audio Units: the second is filed under it.
    EXPECT_EQ(store.aliasManufacturer("Acme", "Acme Audio Inc.", true, false),
              "« Acme Audio Inc. » = « Acme » : même fabricant (plugins VST3/VST2 de « Acme Audio Inc. » rangés sous "
              "« Acme »).");
    // The key is the reduced name, "acmeaudio" for "Acme Audio Inc.", while the value keeps the
    // spelling given.
    EXPECT_EQ(store.manufacturerAliases(), (QHash<QString, QString>{{"acmeaudio", "Acme"}}));
    // The other way round replaces the reverse entry.
    store.aliasManufacturer("ACME", "Acme Audio", false, false);
    // Neither side has Audio Units here, so the first name is filed under the second. If the older
    // entry stayed, the two makers would point at each other.
    EXPECT_EQ(store.manufacturerAliases(), (QHash<QString, QString>{{"acme", "Acme Audio"}}));

    EXPECT_EQ(store.removeManufacturerAlias({.from = "ACME", .fromKey = "acme", .to = "Acme Audio"}),
              "« ACME » n'est plus regroupé avec « Acme Audio ».");
    // Removal keeps the key with an empty target instead of erasing it, so an alias that was
    // undone differs from one that never existed.
    EXPECT_EQ(store.manufacturerAliases(), (QHash<QString, QString>{{"acme", ""}}));

    EXPECT_EQ(store.setManufacturerDisplayName("Acme", {"ACME", "Acme Audio Inc."}),
              "Fabricant affiché : « Acme » pour « ACME », « Acme Audio Inc. ».");
    // Each listed name gets its own entry, so either spelling leads to "Acme".
    EXPECT_EQ(store.manufacturerDisplayNames(), (QHash<QString, QString>{{"acme", "Acme"}, {"acmeaudio", "Acme"}}));
}

TEST_F(FormatLinkStoreTest, LoadingKeepsTheGoodEntriesAndASaveRoundTripIsIdentical) {
    platform::UserDefaults stored;
    // A value of the wrong type costs only its own entry: 7, 3 and true are dropped and their
    // neighbours stay. An empty alias target is valid and must be kept, as it records an undone
    // alias.
    stored.set(FormatLinkStore::linksKey, QVariantMap{{"vst3-a", "au-a"}, {"vst3-b", 7}, {"vst3-c", "au-c"}});
    stored.set(FormatLinkStore::splitsKey, QVariantList{"vst2-z", 3, "vst2-a"});
    stored.set(FormatLinkStore::manufacturerAliasesKey, QVariantMap{{"acme", ""}, {"zed", true}});
    stored.set(FormatLinkStore::manufacturerDisplayNamesKey, QVariantMap{{"acme", "ACME"}});

    FormatLinkStore loaded(stored);
    EXPECT_EQ(loaded.links(), (QHash<QString, QString>{{"vst3-a", "au-a"}, {"vst3-c", "au-c"}}));
    EXPECT_EQ(loaded.splits(), QSet<QString>({"vst2-z", "vst2-a"}));
    EXPECT_EQ(loaded.manufacturerAliases(), (QHash<QString, QString>{{"acme", ""}}));

    // Called without names to file, for the save it triggers. That save covers the links and
    // splits too, so the entries dropped on load now leave the defaults.
    loaded.setManufacturerDisplayName("ACME", {});
    const QVariantMap firstSave{{"links", stored.object(FormatLinkStore::linksKey)},
                                {"splits", stored.object(FormatLinkStore::splitsKey)},
                                {"aliases", stored.object(FormatLinkStore::manufacturerAliasesKey)},
                                {"names", stored.object(FormatLinkStore::manufacturerDisplayNamesKey)}};
    EXPECT_EQ(firstSave["links"], QVariant(QVariantMap{{"vst3-a", "au-a"}, {"vst3-c", "au-c"}}));
    EXPECT_EQ(firstSave["splits"], QVariant(QVariantList{"vst2-a", "vst2-z"}));

    // This store starts from the cleaned values, so its save must reproduce all four objects.
    // Splits written in hash order could differ here.
    FormatLinkStore reloaded(stored);
    reloaded.setManufacturerDisplayName("ACME", {});
    EXPECT_EQ(stored.object(FormatLinkStore::linksKey), firstSave["links"]);
    EXPECT_EQ(stored.object(FormatLinkStore::splitsKey), firstSave["splits"]);
    EXPECT_EQ(stored.object(FormatLinkStore::manufacturerAliasesKey), firstSave["aliases"]);
    EXPECT_EQ(stored.object(FormatLinkStore::manufacturerDisplayNamesKey), firstSave["names"]);
}

} // namespace
