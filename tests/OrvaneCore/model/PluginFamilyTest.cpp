/*
 * Checks how PluginFamily::group gathers plug-in records into families, and how a family then
 * picks its name, formats, labels and the member that stands for it. A family holds its members,
 * but several answers also depend on shared stores: the preferred format, the default variant, the
 * favourites and the pictures on hand. The fixture installs fresh stores, and tests change one
 * after grouping to see the same family answer differently. Records carry short component keys,
 * and results are mostly compared by key.
 */
#include "OrvaneCore/model/PluginFamily.h"
#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/library/PluginVariantStore.h"
#include "OrvaneCore/model/PluginFormatPreference.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "platform/SharedInstance.h"
#include "platform/fakes/FakeUserDefaults.h"

#include <gtest/gtest.h>

using namespace orvane;
using orvane::platform::FakeUserDefaults;
using orvane::platform::SharedInstance;

namespace {

using F = PluginFormat;

// A plug-in whose component key is `key`.
AudioPlugin plug(const QString& name, PluginFormat format, const QString& key, const QString& maker = "Acme") {
    return AudioPlugin{.id = key, .name = name, .manufacturer = maker, .format = format, .keyOverride = key};
}

// Gives the record a family key common to the test, so group() joins it with others even when the
// maker, the format or the name would keep them apart. The record is taken by value, so the
// caller's stays as it was.
AudioPlugin joined(AudioPlugin plugin) {
    plugin.familyKeyOverride = "fam";
    return plugin;
}

QStringList keysOf(const QList<AudioPlugin>& plugins) {
    QStringList keys;
    for (const AudioPlugin& plugin : plugins)
        keys << plugin.componentKey();
    return keys;
}

// value(0) gives a default-made family when the list is empty, where an index would read out of
// bounds, so a wrong count is reported as a plain test failure.
PluginFamily only(const QList<AudioPlugin>& plugins) {
    const QList<PluginFamily> families = PluginFamily::group(plugins);
    EXPECT_EQ(families.size(), 1);
    return families.value(0);
}

// Families read the shared stores: each test gets fresh ones.
class PluginFamilyTest : public ::testing::Test {
protected:
    // The order of these members matters. The stores are built on the defaults, the variant store
    // also on the format preference, and the scopes come last so that they end before the stores
    // they install.
    FakeUserDefaults defaults;
    PluginFormatPreference formats{defaults};
    PluginVariantStore variantStore{defaults, formats};
    FavoritesStore favorites{defaults};
    ThumbnailStore thumbnails{defaults};
    SharedInstance<PluginFormatPreference>::Scope formatsScope{formats};
    SharedInstance<PluginVariantStore>::Scope variantScope{variantStore};
    SharedInstance<FavoritesStore>::Scope favoritesScope{favorites};
    SharedInstance<ThumbnailStore>::Scope thumbnailsScope{thumbnails};
};

TEST_F(PluginFamilyTest, GroupJoinsSuffixedNamesOfOneMakerAndSortsByDisplayName) {
    const QList<PluginFamily> families = PluginFamily::group({
        plug("Delay (s)", F::au, "ds"),
        plug("Solo", F::au, "solo-b"),
        plug("Delay (m)", F::au, "bm", "Bcme"),
        plug("Delay (m)", F::au, "dm"),
        plug("Reverb", F::au, "rv"),
        plug("Solo", F::au, "solo-a"),
    });
    QStringList ids, names;
    for (const PluginFamily& family : families) {
        ids << family.id;
        names << family.displayName();
    }
    // A name with a channel suffix is grouped by maker and base name and gets a "family:" id, even
    // alone as with Bcme. A name without one gets a "plugin:" id from its key, so two plug-ins
    // called "Solo" stay apart.
    EXPECT_EQ(ids,
              QStringList({"family:Acme|Delay", "family:Bcme|Delay", "plugin:rv", "plugin:solo-b", "plugin:solo-a"}));
    // Acme's family has two variants and shows the base name "Delay", while Bcme's has one and
    // shows that member's full name. The equal "Solo" names keep their input order, solo-b first.
    EXPECT_EQ(names, QStringList({"Delay", "Delay (m)", "Reverb", "Solo", "Solo"}));
    // Variants go in channel order, mono before stereo, although "ds" came first in the input.
    EXPECT_EQ(keysOf(families[0].variants), QStringList({"dm", "ds"}));
    EXPECT_EQ(families[0].baseName, "Delay");
    EXPECT_EQ(families[0].manufacturer, "Acme");
    EXPECT_TRUE(PluginFamily::group({}).isEmpty());
}

TEST_F(PluginFamilyTest, NamesEqualButForTheCaseAreSortedByIt) {
    QStringList ids;
    for (const PluginFamily& family : PluginFamily::group({plug("ALPHA", F::au, "a1"), plug("Beta (s)", F::au, "bs"),
                                                           plug("alpha", F::au, "a2"), plug("Alpha", F::au, "a3")}))
        ids << family.id;
    // The lower-case name comes first, then the one with a capital, then the one all in capitals,
    // whatever the input order. Case decides only between names that are otherwise equal, so
    // "Beta" still follows them all.
    EXPECT_EQ(ids, QStringList({"plugin:a2", "plugin:a3", "plugin:a1", "family:Acme|Beta"}));
}

TEST_F(PluginFamilyTest, GroupFiltersAndRecordsThePreferredMember) {
    const QList<AudioPlugin> plugins = {plug("Delay (s)", F::au, "ds"), plug("Delay (m)", F::au, "dm"),
                                        plug("Delay (0->2)", F::au, "d02"), plug("Reverb", F::au, "rv")};
    const auto notReverb = [](const AudioPlugin& p) { return p.componentKey() != "rv"; };
    const auto notMono = [](const AudioPlugin& p) { return p.componentKey() != "dm"; };

    // The two predicates do different work. The first leaves the reverb out, and its family with
    // it. The second removes no one: it decides which member is recorded as preferred.
    const QList<PluginFamily> families = PluginFamily::group(plugins, notReverb, notMono);
    ASSERT_EQ(families.size(), 1);
    EXPECT_EQ(keysOf(families[0].variants), QStringList({"dm", "ds", "d02"}));
    EXPECT_EQ(keysOf(families[0].matching), QStringList({"dm", "ds", "d02"}));
    // "dm" is refused by the second predicate, so the key recorded is that of "ds", which follows
    // it among the variants.
    EXPECT_EQ(families[0].preferredKey, "ds");
    EXPECT_EQ(families[0].representative().componentKey(), "ds");

    const auto nothing = [](const AudioPlugin&) { return false; };
    // An empty function means no filter. When no member passes the second predicate, or none is
    // given, there is no preferred key.
    EXPECT_EQ(PluginFamily::group(plugins, {}, nothing)[0].preferredKey, std::nullopt);
    EXPECT_EQ(PluginFamily::group(plugins)[0].preferredKey, std::nullopt);
}

TEST_F(PluginFamilyTest, APrimaryAudioUnitNamesTheFamilyAcrossFormats) {
    // The AU record comes second in the input and has another maker than the VST3 ones, yet it
    // gives the family its base name and maker.
    AudioPlugin auStereo = joined(plug("Delay (s)", F::au, "au-s"));
    auStereo.baseNameOverride = "Délai";
    const PluginFamily family = only({joined(plug("Delay (s)", F::vst3, "v3-s", "Acme Inc")), auStereo,
                                      joined(plug("Delay (m)", F::vst3, "v3-m", "Acme Inc"))});
    // Sorted by channel code first and by format within a code: mono as VST3, then stereo as AU
    // and as VST3.
    EXPECT_EQ(keysOf(family.variants), QStringList({"v3-m", "au-s", "v3-s"}));
    EXPECT_EQ(family.baseName, QString::fromUtf8("Délai"));
    EXPECT_EQ(family.manufacturer, "Acme");
    EXPECT_EQ(family.formats(), (QList<PluginFormat>{F::au, F::vst3}));
    EXPECT_EQ(family.formats(QString("m")), (QList<PluginFormat>{F::vst3}));
    // nullopt asks for members without a channel code, not for every code. This family has none,
    // so the answer is empty, whereas formats() without an argument covers all members.
    EXPECT_EQ(family.formats(std::nullopt), QList<PluginFormat>());
    EXPECT_EQ(family.variant(QString("s"), F::vst3)->componentKey(), "v3-s");
    EXPECT_EQ(family.variant(std::nullopt, F::au), std::nullopt);
    EXPECT_TRUE(family.hasMultipleFormats());

    // The representative is the AU stereo: mono exists only as VST3.
    EXPECT_EQ(family.representative().componentKey(), "au-s");
    // One member is shown per channel code. Stereo is shown as AU, and mono falls back on VST3
    // rather than disappear.
    EXPECT_EQ(keysOf(family.displayVariants()), QStringList({"v3-m", "au-s"}));
    EXPECT_TRUE(family.hasVariantChoice());

    // Chosen as VST3, every code that VST3 carries is shown in VST3.
    variantStore.setDefaultVariant(family.variants[2]);
    EXPECT_EQ(keysOf(family.displayVariants()), QStringList({"v3-m", "v3-s"}));
}

TEST_F(PluginFamilyTest, DisplayVariantsFallBackOnThePreferredFormat) {
    const PluginFamily family = only({joined(plug("Amp (s)", F::au, "au-s")), joined(plug("Amp (m)", F::vst3, "v3-m")),
                                      joined(plug("Amp (m)", F::vst2, "v2-m"))});
    // Stereo has an AU member alone, but mono exists as VST3 and VST2, and the format preference
    // decides between them: VST3 until another is set.
    EXPECT_EQ(keysOf(family.displayVariants()), QStringList({"v3-m", "au-s"}));
    formats.setPreferred(F::vst2);
    // The family is not grouped again, so the preference is read at the time of the call.
    EXPECT_EQ(keysOf(family.displayVariants()), QStringList({"v2-m", "au-s"}));

    const PluginFamily oneFormat = only({plug("Amp (s)", F::au, "s"), plug("Amp (m)", F::au, "m")});
    EXPECT_EQ(oneFormat.displayVariants(), oneFormat.variants);
    EXPECT_FALSE(only({plug("Amp (s)", F::au, "s")}).hasVariantChoice());
}

TEST_F(PluginFamilyTest, ChannelAndVariantLabels) {
    const PluginFamily oneFormat = only({joined(plug("A (5->6)", F::au, "56")), joined(plug("A (6->6)", F::au, "66")),
                                         joined(plug("A (s)", F::au, "s")), joined(plug("A (0->2)", F::au, "02")),
                                         joined(plug("A (m)", F::au, "m")), joined(plug("A plain", F::au, "plain"))});
    // In one format, two members that would read the same get their code added: "(s)" and "(0->2)"
    // are both Stéréo, "(5->6)" and "(6->6)" both Surround 5.1. Mono has no rival and stays bare.
    // A name without a code is shown whole.
    const std::pair<const char*, const char*> oneFormatLabels[] = {
        {"56", "Surround 5.1 (5->6)"},
        {"66", "Surround 5.1 (6->6)"},
        {"s", "Stéréo (s)"},
        {"02", "Stéréo (0->2)"},
        {"m", "Mono"},
        {"plain", "A plain"},
    };
    for (const auto& [key, label] : oneFormatLabels) {
        // The result is dereferenced at once, so each key in the table must belong to a member of
        // the family.
        const AudioPlugin member = *std::find_if(oneFormat.variants.cbegin(), oneFormat.variants.cend(),
                                                 [&](const AudioPlugin& p) { return p.componentKey() == key; });
        EXPECT_EQ(oneFormat.channelLabel(member), QString::fromUtf8(label)) << key;
        EXPECT_EQ(oneFormat.variantLabel(member), QString::fromUtf8(label)) << key;
    }

    // Across formats one code in two formats is no ambiguity; in one format two members are.
    const PluginFamily twoFormats = only({joined(plug("A (s)", F::au, "au-s")), joined(plug("A (s)", F::vst3, "v3-s")),
                                          joined(plug("A", F::vst3, "v3"))});
    // The two stereo members differ in format, so no code is added and variantLabel tells them
    // apart by the format. The third member has no code and is labelled by its format alone.
    EXPECT_EQ(twoFormats.channelLabel(twoFormats.variants[0]), QString::fromUtf8("Stéréo"));
    EXPECT_EQ(twoFormats.variantLabel(twoFormats.variants[0]), QString::fromUtf8("Stéréo · AU"));
    EXPECT_EQ(twoFormats.variantLabel(twoFormats.variants[1]), QString::fromUtf8("Stéréo · VST3"));
    EXPECT_EQ(twoFormats.variantLabel(twoFormats.variants[2]), "VST3");
    // Same code and same format: this does count as an ambiguity, so the code is shown.
    const PluginFamily twins = only({joined(plug("A (s)", F::au, "s1")), joined(plug("A (s)", F::au, "s2"))});
    EXPECT_EQ(twins.channelLabel(twins.variants[0]), QString::fromUtf8("Stéréo (s)"));
}

TEST_F(PluginFamilyTest, AVst2OnlyVariantIsNotedUnlessTheFamilyGoesInAsVst2) {
    const PluginFamily family = only({joined(plug("A (s)", F::au, "au-s")), joined(plug("A (m)", F::vst2, "v2-m"))});
    const AudioPlugin& mono = family.variants[0];
    const AudioPlugin& stereo = family.variants[1];
    // Stereo represents the family as AU, so choosing mono would mean changing to VST2, and the
    // note says so. Stereo itself has an AU member and needs no note.
    EXPECT_EQ(family.vst2OnlyNote(mono), QString::fromUtf8("Mono : VST2 seulement"));
    EXPECT_EQ(family.vst2OnlyNote(stereo), std::nullopt);

    // Once the VST2 mono is the stored default it represents the family, and the note about it
    // goes away.
    variantStore.setDefaultVariant(mono);
    EXPECT_EQ(family.representative().componentKey(), "v2-m");
    EXPECT_EQ(family.vst2OnlyNote(mono), std::nullopt);

    // Here the representative is VST2 whichever member is chosen, so there is nothing to point
    // out.
    const PluginFamily onlyVst2 = only({plug("A (m)", F::vst2, "m"), plug("A (s)", F::vst2, "s")});
    EXPECT_EQ(onlyVst2.vst2OnlyNote(onlyVst2.variants[0]), std::nullopt);
}

TEST_F(PluginFamilyTest, RepresentativeHonoursThePreferredKeyThenTheStoreWithinMatching) {
    const QList<AudioPlugin> members = {plug("A (m)", F::au, "m"), plug("A (s)", F::au, "s")};
    const PluginFamily all = only(members);
    // With nothing stored, stereo is chosen although mono comes first among the variants.
    EXPECT_EQ(all.representative().componentKey(), "s");
    EXPECT_EQ(all.storedVariant().componentKey(), "s");

    PluginFamily monoOnly = all;
    monoOnly.matching = {members[0]};
    monoOnly.preferredKey = "s"; // not among the matching members: ignored
    EXPECT_EQ(monoOnly.representative().componentKey(), "m");

    // This family has no preferred key, so it follows the store as soon as the default changes.
    variantStore.setDefaultVariant(members[0]);
    EXPECT_EQ(all.representative().componentKey(), "m");
    PluginFamily preferringStereo = all;
    // The preferred key beats the store, which still says mono.
    preferringStereo.preferredKey = "s";
    EXPECT_EQ(preferringStereo.representative().componentKey(), "s");
}

TEST_F(PluginFamilyTest, VisualRepresentativeLooksForAPictureInVisualOrder) {
    const PluginFamily family =
        only({plug("A (m)", F::au, "m"), plug("A (s)", F::au, "s"), plug("A (m->s)", F::au, "ms")});
    struct Case {
        QSet<QString> pictures;
        QString expected;
    };
    // The store's choice, stereo here, is tried first, then the others in visual order. With no
    // picture at all the choice itself is returned, and the picture of a key outside the family,
    // "other", counts for nothing.
    const Case cases[] = {
        {{}, "s"},           // the store's choice
        {{"s", "ms"}, "s"},  // the choice has one
        {{"m", "ms"}, "ms"}, // m->s comes before m
        {{"m", "other"}, "m"},
    };
    for (const Case& c : cases) {
        // Each call has to replace the pictures of the case before: "s" left over from the second
        // case would win in the third.
        thumbnails.setExisting(c.pictures);
        EXPECT_EQ(family.visualRepresentative().componentKey(), c.expected) << c.expected.toStdString();
    }
    // With mono stored, "m" wins over "ms" from the same two pictures that gave "ms" above,
    // because the stored choice is tried before the visual order.
    variantStore.setDefaultVariant(family.variants[0]);
    thumbnails.setExisting({"m", "ms"});
    EXPECT_EQ(family.visualRepresentative().componentKey(), "m");
}

TEST_F(PluginFamilyTest, WithoutPicturesAWavesShellStandsForTheFamily) {
    AudioPlugin shell = joined(plug("Shell", F::au, "shell"));
    shell.isLegacy = true;
    shell.bundleURL = QUrl::fromLocalFile("/Library/Audio/Plug-Ins/Components/WaveShell1-AU 14.0.component");
    // Guards the setup: if the record were not recognised as a shell, the expectations below would
    // be about an ordinary member.
    ASSERT_TRUE(shell.isWavesShell());
    const PluginFamily family = only({joined(plug("A (s)", F::au, "s")), shell});
    // Without pictures the shell is taken even before the stereo member. A single picture on "s"
    // is enough to reverse that.
    EXPECT_EQ(family.visualRepresentative().componentKey(), "shell");
    thumbnails.setExisting({"s"});
    EXPECT_EQ(family.visualRepresentative().componentKey(), "s");
}

TEST_F(PluginFamilyTest, AFamilyIsAFavouriteThroughAnyMember) {
    const PluginFamily family = only({plug("A (m)", F::au, "m"), plug("A (s)", F::au, "s")});
    EXPECT_FALSE(family.isFavorite());
    // Favourites are kept by component key, and the family asks the store at each call, so one
    // built earlier sees the change.
    favorites.setFavorite(true, "s");
    EXPECT_TRUE(family.isFavorite());
}

TEST_F(PluginFamilyTest, EqualityAndHashCoverEveryField) {
    const PluginFamily family = only({plug("A (m)", F::au, "m"), plug("A (s)", F::au, "s")});
    PluginFamily copy = family;
    EXPECT_EQ(copy, family);
    EXPECT_EQ(qHash(copy), qHash(family));
    copy.preferredKey = "m";
    EXPECT_NE(copy, family);
    // Unequal values may share a hash in general. Expecting two different ones here shows that the
    // preferred key feeds the hash and not only the equality.
    EXPECT_NE(qHash(copy), qHash(family));
    // Starts again from the original, so that the shorter matching list is the one difference
    // tested next.
    copy = family;
    copy.matching.removeLast();
    EXPECT_NE(copy, family);
    EXPECT_NE(qHash(copy), qHash(family));
}

} // namespace
