/*
 * Checks that NameRanks gives each text its place in the locale's collation order, however the
 * ranks were made: from one or two plug-in lists, by adding texts later, or with the help of
 * earlier ranks. The tests before the last one list the texts that should be ranked and let a
 * helper sort them with the collator and compare places. The last one checks the use of the ranks:
 * ordering plug-ins by them has to give the same list as ordering by name.
 */
#include "OrvaneCore/model/NameRanks.h"

#include "OrvaneCore/model/PluginOrdering.h"
#include "platform/text/LocalizedCollator.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace orvane;

namespace {

// The key may stay empty where names alone matter. The ordering test sets it to tell apart
// plug-ins of the same name.
AudioPlugin named(const QString& name, const QString& key = {}) {
    return AudioPlugin{.id = key, .name = name, .manufacturer = "Acme", .keyOverride = key};
}

// Each text's place is its position among the distinct texts sorted by the collator.
void expectPlacesOfTheCollator(const NameRanks& ranks, const QStringList& texts) {
    // Places are counted without gaps, so duplicates have to go first: b, a, b gives a = 0 and b =
    // 1. For the same reason the texts passed in must be the complete ranked set, as one left out
    // would shift the places after it.
    const QSet<QString> distinct(texts.cbegin(), texts.cend());
    const QStringList sorted =
        platform::LocalizedCollator::current().sorted(QStringList(distinct.cbegin(), distinct.cend()));
    for (qsizetype place = 0; place < sorted.size(); ++place)
        EXPECT_EQ(ranks.rank(sorted[place]), int(place)) << sorted[place].toStdString();
}

TEST(NameRanksTest, NamesAndBaseNamesTakeTheCollatorsPlacesAndAddedTextsTheirsAmongThem) {
    const QList<AudioPlugin> plugins = {named("eq 10"),     named("Zeta"),
                                        named("EQ 9"),      named(QString::fromUtf8("Écho")),
                                        named("Alpha (m)"), named("alpha")};
    // A name ending in "(m)" or "(s)" is ranked whole and again without its suffix: "Mid (s)"
    // brings in "Mid" too, which is why the list below holds both.
    NameRanks ranks = NameRanks::of(plugins, {named("Zeta"), named("Mid (s)")});
    QStringList texts = {"eq 10", "Zeta",    "EQ 9", QString::fromUtf8("Écho"), "Alpha (m)", "Alpha",
                         "alpha", "Mid (s)", "Mid"};
    expectPlacesOfTheCollator(ranks, texts);
    EXPECT_EQ(ranks.rank("Beta"), std::nullopt);

    // Five texts give three new places, as "Alpha" is already ranked and "Beta" comes twice. "0"
    // sorts before the letters and moves the others up by one, so a rank read before add() no
    // longer holds after it.
    ranks.add({"Beta", "zz", "Alpha", "Beta", "0"});
    texts << "Beta"
          << "zz"
          << "0";
    expectPlacesOfTheCollator(ranks, texts);
}

TEST(NameRanksTest, ManyRecordsRankedInSlicesShareOnePlaceByText) {
    QList<AudioPlugin> plugins;
    QStringList texts;
    // The same names in every slice, and names only one slice has.
    for (int i = 0; i < 6000; ++i) {
        // 700 is even, so an odd i keeps an odd remainder: 1, 701 and 1401 all give "Plug 1 (s)".
        // These 350 names recur on both sides of the cut at 2500, while each even i has a name of
        // its own.
        const QString name = i % 2 ? QStringLiteral("Plug %1 (s)").arg(i % 700) : QStringLiteral("Solo %1").arg(i);
        plugins << named(name);
        texts << name << (i % 2 ? QStringLiteral("Plug %1").arg(i % 700) : name);
    }
    expectPlacesOfTheCollator(NameRanks::of(plugins.mid(0, 2500), plugins.mid(2500)), texts);
}

// A rebuild ranks its list from the ranks of the one before: texts kept, renamed, added and gone,
// case and accent variants among them, all take the collator's places.
TEST(NameRanksTest, RanksMadeFromEarlierOnesTakeTheCollatorsPlaces) {
    QList<AudioPlugin> before;
    QList<AudioPlugin> after;
    QStringList texts;
    for (int i = 0; i < 4000; ++i) {
        const QString name = i % 3 ? QStringLiteral("Plug %1 (s)").arg(i % 900) : QStringLiteral("Solo %1").arg(i);
        before << named(name);
        if (i % 5 == 0)
            continue; // gone
        // Both cases of one name end up in the list: i = 7 gives "plug 7 (s)", while i = 907 keeps
        // "Plug 7 (s)".
        const QString kept = i % 7 == 0 ? name.toLower() : name;
        after << named(kept);
        // The four characters taken off are " (s)", which leaves the base name that is ranked too.
        // A "Solo" name has no suffix and is simply listed twice.
        texts << kept << (i % 3 ? kept.chopped(4) : kept);
    }
    // "Solo 3" is already in the list from i = 3, so it must not take a second place.
    for (const char* added : {"alpha", "Alpha", "Écho", "echo", "Zeta (m)", "Solo 3"}) {
        after << named(QString::fromUtf8(added));
        texts << QString::fromUtf8(added)
              << (QString::fromUtf8(added).endsWith(u')') ? "Zeta" : QString::fromUtf8(added));
    }
    const NameRanks earlier = NameRanks::of(before);
    expectPlacesOfTheCollator(NameRanks::of(after.mid(0, 1800), after.mid(1800), &earlier), texts);
}

// Ranks of another locale give no keys: their order is not this one's.
TEST(NameRanksTest, EarlierRanksOfAnotherLocaleAreNotTaken) {
    const QList<AudioPlugin> plugins = {named("Zeta"), named(QString::fromUtf8("Öl")), named("Alpha")};
    // A default-constructed QLocale copies the current default, so this keeps the locale to put
    // back. It has to be restored before the ranks under test are made, or both sets would be in
    // Swedish.
    const QLocale french;
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    const NameRanks swedish = NameRanks::of(plugins);
    QLocale::setDefault(french);
    expectPlacesOfTheCollator(NameRanks::of(plugins, {}, &swedish), {"Zeta", QString::fromUtf8("Öl"), "Alpha"});
    // Swedish puts Ö after Z, where French sorts it with O. Without this difference the check
    // above would pass even if the Swedish order were taken over.
    EXPECT_LT(swedish.rank("Zeta"), swedish.rank(QString::fromUtf8("Öl")));
}

TEST(NameRanksTest, TheOrderByRanksIsTheOrderByName) {
    const QList<AudioPlugin> plugins = {named("b", "1"),       named("A", "2"),      named("a", "3"),  named("b", "4"),
                                        named("Plug 10", "5"), named("plug 9", "6"), named("New", "7")};
    const NameRanks ranks = NameRanks::of(plugins.mid(0, 6));
    QStringList expected;
    for (const AudioPlugin& plugin : PluginOrdering::nameOrder(plugins))
        expected << plugin.componentKey();
    QStringList ordered;
    // "New" is not ranked: the order ranks it.
    for (const AudioPlugin& plugin : PluginOrdering::nameOrder(plugins, ranks))
        ordered << plugin.componentKey();
    EXPECT_EQ(ordered, expected);
    // Lower case comes before upper case, so "a" (3) precedes "A" (2). The two "b" keep their
    // input order, 1 then 4, and numbers compare by value, which puts "plug 9" (6) before "Plug
    // 10" (5).
    EXPECT_EQ(expected, QStringList({"3", "2", "1", "4", "7", "6", "5"}));
}

} // namespace
