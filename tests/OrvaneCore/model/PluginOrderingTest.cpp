/*
 * Checks the orders used to list plugins: families by name, variants by code and format, variants
 * by visual rank, and the choice of a preferred stereo variant. Inputs are deliberately shuffled
 * and include ties, since the ties show which orders are stable.
 */
#include "OrvaneCore/model/PluginOrdering.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// The key is both id and key override, so componentKey() tells apart members with equal name and
// format, such as s-vst3 and s-vst3-2.
AudioPlugin member(const QString& name, PluginFormat format, const QString& key) {
    return AudioPlugin{.id = key, .name = name, .manufacturer = "Acme", .format = format, .keyOverride = key};
}

QStringList keysOf(const QList<AudioPlugin>& plugins) {
    QStringList keys;
    for (const AudioPlugin& plugin : plugins)
        keys << plugin.componentKey();
    return keys;
}

PluginFamily family(const QString& id, const QString& name) {
    return PluginFamily{.id = id, .baseName = name, .variants = {member(name, PluginFormat::au, id)}};
}

TEST(PluginOrderingTest, FamiliesByNameNumericCaseInsensitiveStable) {
    // Digits compare as numbers, so "EQ 9" precedes "eq 10". "Écho" sorts as if unaccented, ahead
    // of "EQ", and the two Alphas keep their input order.
    const QList<PluginFamily> families = {family("1", "eq 10"), family("2", "Zeta"),  family("3", "EQ 9"),
                                          family("4", "Alpha"), family("5", "Alpha"), family("6", "Écho")};
    QStringList ids;
    for (const PluginFamily& f : PluginOrdering::familyOrder(families))
        ids << f.id;
    EXPECT_EQ(ids, QStringList({"4", "5", "6", "3", "1", "2"}));
}

TEST(PluginOrderingTest, VariantAndVisualOrders) {
    const QList<AudioPlugin> members = {
        member("Comp (s)", PluginFormat::vst3, "s-vst3"), member("Comp", PluginFormat::au, "none"),
        member("Comp (m)", PluginFormat::au, "m-au"),     member("Comp (s)", PluginFormat::au, "s-au"),
        member("Comp (1->2)", PluginFormat::au, "1-2"),   member("Comp (s)", PluginFormat::vst3, "s-vst3-2"),
    };
    const QList<AudioPlugin> variants = PluginOrdering::variantOrder(members);
    // Code decides first: m, s, 1->2, then no code. Within s, au comes before vst3 although it was
    // given later, and the two vst3 members stay in input order.
    EXPECT_EQ(keysOf(variants), QStringList({"m-au", "s-au", "s-vst3", "s-vst3-2", "1-2", "none"}));
    // Equal visual ranks keep the variant order: the no-code member stays behind 1->2.
    EXPECT_EQ(keysOf(PluginOrdering::visualOrder(variants)),
              QStringList({"s-au", "s-vst3", "s-vst3-2", "m-au", "1-2", "none"}));
}

TEST(PluginOrderingTest, StereoPreferenceTakesTheFirstOfTheLowestRank) {
    struct Case {
        QList<AudioPlugin> members;
        QString key;
    };
    // Format plays no part: s1 wins over s2 by position, though it is vst3. In the last row m and
    // m->s tie, so the first is taken.
    const Case cases[] = {
        {{member("A", PluginFormat::au, "none"), member("A (0->2)", PluginFormat::au, "02")}, "02"},
        {{member("A", PluginFormat::au, "none1"), member("B", PluginFormat::au, "none2")}, "none1"},
        {{member("A (0->2)", PluginFormat::au, "02"), member("A (s)", PluginFormat::vst3, "s1"),
          member("A (s)", PluginFormat::au, "s2")},
         "s1"},
        {{member("A (m)", PluginFormat::au, "m"), member("A (m->s)", PluginFormat::au, "ms")}, "m"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PluginOrdering::stereoPreferred(c.members).componentKey(), c.key);
}

} // namespace
