/*
 * Checks how manufacturer aliases join spellings and makers into groups, and how the name shown
 * for a group is picked. A ManufacturerGroups is built from the aliases, the plug-ins, whose
 * makers are counted, and the names chosen by the user, looked up by manufacturer key. The tests
 * then read its groups and its map from key to shown name, or rename a plug-in with
 * applyingDisplayName.
 */
#include "OrvaneCore/matching/ManufacturerGroups.h"

#include "OrvaneCore/matching/FormatMatcher.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

ManufacturerAlias alias(const QString& from, const QString& to) {
    // fromKey is computed as the matcher does it, since groups are looked up by key and not by
    // spelling.
    return {.from = from, .fromKey = FormatMatcher::manufacturerKey(from), .to = to};
}

// Ids and names depend only on the maker and the index, so two calls with the same arguments give
// equal plug-ins, which the comparisons of whole plug-ins rely on.
QList<AudioPlugin> made(const QString& maker, int count) {
    QList<AudioPlugin> plugins;
    for (int i = 0; i < count; ++i)
        plugins << AudioPlugin{
            .id = maker + QString::number(i), .name = "P" + QString::number(i), .manufacturer = maker};
    return plugins;
}

TEST(ManufacturerGroupsTest, WithoutAliasThereIsNoGroupAndNoPluginChanges) {
    // A name is chosen for "acme", but without an alias it must have no effect.
    const ManufacturerGroups groups({}, made("Acme", 2), {{"acme", "Other"}});
    EXPECT_TRUE(groups.groups.isEmpty());
    EXPECT_TRUE(groups.displayByKey.isEmpty());
    EXPECT_EQ(groups.applyingDisplayName(made("Acme", 1).first()), made("Acme", 1).first());
}

TEST(ManufacturerGroupsTest, JoinsAliasesTransitivelyInAnyOrder) {
    const QList<QList<ManufacturerAlias>> orders{{alias("A", "B"), alias("B", "C")},
                                                 {alias("B", "C"), alias("A", "B")}};
    for (const auto& aliases : orders) {
        const ManufacturerGroups groups(aliases, made("C", 2) + made("A", 1), {});
        ASSERT_EQ(groups.groups.size(), 1);
        const ManufacturerGroup& group = groups.groups.first();
        // Members go by falling plug-in count: C has 2, A has 1, and B, known only from the
        // aliases, has 0 but still belongs to the group.
        EXPECT_EQ(group.members, QStringList({"C", "A", "B"}));
        EXPECT_EQ(group.displayName, "C");
        EXPECT_FALSE(group.isChosen);
        EXPECT_EQ(group.aliases, aliases);
        EXPECT_EQ(groups.displayByKey, (QHash<QString, QString>{{"a", "C"}, {"b", "C"}, {"c", "C"}}));
        EXPECT_EQ(group.summary(), QString::fromUtf8("« C » (C : 2, A : 1, B : 0, nom le plus fréquent)"));
    }
}

TEST(ManufacturerGroupsTest, SpellingsOfOneKeyFoldIntoTheirMostFrequentAndTiesGoToCodeOrder) {
    // "Foo Audio" and "FooAudio" have the same key, so their 3 and 1 plug-ins count as 4 under the
    // more frequent spelling. Bar, with 5, still comes first.
    const ManufacturerGroups frequent({alias("Bar", "Foo Audio")},
                                      made("Foo Audio", 3) + made("FooAudio", 1) + made("Bar", 5), {});
    ASSERT_EQ(frequent.groups.size(), 1);
    EXPECT_EQ(frequent.groups[0].members, QStringList({"Bar", "Foo Audio"}));
    EXPECT_EQ(frequent.groups[0].counts.value("Foo Audio"), 4);

    // Each spelling has one plug-in, so code order decides: "F" comes before "f". The spelling
    // used in the alias gets no preference.
    const ManufacturerGroups tied({alias("Bar", "foo audio")}, made("foo audio", 1) + made("Foo Audio", 1), {});
    EXPECT_EQ(tied.groups[0].members, QStringList({"Foo Audio", "Bar"}));
}

TEST(ManufacturerGroupsTest, EqualCountsOrderMembersByName) {
    const ManufacturerGroups groups({alias("beta", "Alpha")}, made("beta", 1) + made("Alpha", 1), {});
    EXPECT_EQ(groups.groups[0].members, QStringList({"Alpha", "beta"}));
    EXPECT_EQ(groups.groups[0].displayName, "Alpha");
}

TEST(ManufacturerGroupsTest, AChosenNameCountsOnlyWhenItNamesAMember) {
    const QList<AudioPlugin> plugins = made("Acme", 3) + made("Acme Audio", 1);
    // Both sides of a choice are matched by key. "ACME AUDIO inc" gives "acmeaudio" and so selects
    // the member, shown in the member's own spelling. "Elsewhere" names no member: it is passed
    // over, and the next choice or the most frequent name is used.
    const struct {
        QHash<QString, QString> chosen;
        QString displayName;
        bool isChosen;
    } cases[] = {
        {{{"acme", "Elsewhere"}}, "Acme", false},
        {{{"acme", "Elsewhere"}, {"acmeaudio", "ACME AUDIO inc"}}, "Acme Audio", true},
        {{{"acmeaudio", "acme"}}, "Acme", true},
    };
    for (const auto& c : cases) {
        const ManufacturerGroups groups({alias("Acme Audio", "Acme")}, plugins, c.chosen);
        EXPECT_EQ(groups.groups[0].displayName, c.displayName);
        EXPECT_EQ(groups.groups[0].isChosen, c.isChosen);
    }
}

TEST(ManufacturerGroupsTest, RenamingKeepsFamilyAndFirstSpellingAndLeavesNativeDevicesAlone) {
    const ManufacturerGroups groups({alias("Acme Audio", "Acme")}, made("Acme", 2), {});
    const AudioPlugin mono{.id = "m", .name = "Gate (m)", .manufacturer = "Acme Audio"};
    const AudioPlugin renamed = groups.applyingDisplayName(mono);
    EXPECT_EQ(renamed.manufacturer, "Acme");
    EXPECT_EQ(renamed.sourceManufacturer, "Acme Audio");
    // The maker is part of this plug-in's family key, so renaming has to keep the old key or the
    // plug-in would leave its family.
    EXPECT_EQ(renamed.familyKey(), mono.familyKey());

    // A source name that is already set is the first spelling and must survive the renaming.
    // "Plain" needs no family override.
    AudioPlugin plain{.id = "p", .name = "Plain", .manufacturer = "ACME AUDIO", .sourceManufacturer = "Acme Audio Ltd"};
    EXPECT_EQ(groups.applyingDisplayName(plain).sourceManufacturer, "Acme Audio Ltd");
    EXPECT_FALSE(groups.applyingDisplayName(plain).familyKeyOverride);

    const AudioPlugin native{.id = "n", .name = "Gate (m)", .manufacturer = "Acme Audio", .isNativeDAWPlugin = true};
    EXPECT_EQ(groups.applyingDisplayName(native), native);
}

} // namespace
