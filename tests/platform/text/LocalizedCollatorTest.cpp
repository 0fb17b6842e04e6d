/*
 * Checks the collator's order through each of its routes: direct comparison, precomputed sort
 * keys, whole-list sorting and merging of runs sorted on separate threads. All must agree, so the
 * same names go through several routes and meet one expected list. The current collator follows
 * the default QLocale, which one test changes and puts back. The last test covers substring
 * search, which uses no collator object.
 */
#include "platform/text/LocalizedCollator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace orvane::platform;

namespace {

QStringList sortedByCompare(QStringList names) {
    // The collator itself serves as the less-than predicate.
    std::stable_sort(names.begin(), names.end(), LocalizedCollator::current());
    return names;
}

// Sorts the keys alone, then reads the names back from them, so a key has to keep its original
// text.
QStringList sortedByKeys(const QStringList& names) {
    std::vector<LocalizedCollator::SortKey> keys;
    for (const QString& name : names)
        keys.push_back(LocalizedCollator::current().sortKey(name));
    std::stable_sort(keys.begin(), keys.end());
    QStringList out;
    for (const auto& key : keys)
        out << key.text();
    return out;
}

TEST(LocalizedCollatorTest, OrdersNumericallyIgnoringCase) {
    const QStringList names = {"Plug 10", "plug 2", "eq 10", "EQ 9", "Zeta", "écho", "Delta", "alpha"};
    // Digits count as numbers, so "EQ 9" precedes "eq 10", and "écho" is placed as "echo", ahead
    // of "EQ" because c comes before q.
    const QStringList expected = {"alpha", "Delta", "écho", "EQ 9", "eq 10", "plug 2", "Plug 10", "Zeta"};
    EXPECT_EQ(sortedByCompare(names), expected);
    EXPECT_EQ(sortedByKeys(names), expected);
}

// The C and POSIX locales, the default of many machines, collate by ICU's root rules rather than
// as plain text.
TEST(LocalizedCollatorTest, OrdersNumericallyIgnoringCaseInEveryLocale) {
    const QStringList names = {"Plug 100", "maker104", "Plug 2", "eq 10",  "Eclair", "Plug 10",
                               "maker14",  "EQ 9",     "Plug 1", "Éclair", "écho"};
    // Accents decide only between otherwise equal names: "écho" precedes "Eclair" because h comes
    // before l, while "Eclair" and "Éclair" differ by the accent alone.
    const QStringList expected = {"écho",     "Eclair", "Éclair", "EQ 9",    "eq 10",   "maker14",
                                  "maker104", "Plug 1", "Plug 2", "Plug 10", "Plug 100"};
    // A default-constructed QLocale is the default in force here, kept so that it can be restored.
    const QLocale french;
    for (const char* name : {"C.UTF-8", "POSIX", "C", "fr_FR.UTF-8", "en_US.UTF-8"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        // Fetched after the default has changed; a collator left over from the previous locale
        // would fail the check on its locale below.
        const LocalizedCollator& collator = LocalizedCollator::current();
        const QStringList byCompare = sortedByCompare(names);
        const QStringList byKeys = sortedByKeys(names);
        const QStringList bySorted = collator.sorted(names);
        const QLocale used = collator.locale();
        // Restored before the checks, once all results have been gathered, so no later test
        // inherits the locale.
        QLocale::setDefault(french);
        EXPECT_EQ(used, QLocale(QString::fromLatin1(name))) << name;
        EXPECT_EQ(byCompare, expected) << name;
        EXPECT_EQ(byKeys, expected) << name;
        EXPECT_EQ(bySorted, expected) << name;
    }
}

TEST(LocalizedCollatorTest, DifferentTextsNeverCompareEqualAndTiesBreakTheSameWayEveryTime) {
    // The last two are the same letter composed and decomposed: equivalent under Unicode, yet
    // different strings, so they must not compare equal.
    const QStringList variants = {"eq", "EQ", "Eq", "eQ", "éq", "e\u0301q"};
    const LocalizedCollator& collator = LocalizedCollator::current();
    for (const QString& a : variants) {
        for (const QString& b : variants) {
            const int order = collator.compare(a, b);
            EXPECT_EQ(order == 0, a == b) << a.toStdString() << " " << b.toStdString();
            // Exact negation and equality with the key comparison are required, not merely the
            // same sign.
            EXPECT_EQ(order, -collator.compare(b, a));
            EXPECT_EQ(order, collator.sortKey(a).compare(collator.sortKey(b)));
        }
    }

    // The same order whatever the input order, and on another thread's collator.
    QStringList reversed = variants;
    std::reverse(reversed.begin(), reversed.end());
    const QStringList sorted = sortedByCompare(variants);
    EXPECT_EQ(sortedByCompare(reversed), sorted);
    QStringList fromOtherThread;
    // The collator is fetched inside the new thread, and the join makes the result readable here.
    std::thread([&] { fromOtherThread = sortedByCompare(reversed); }).join();
    EXPECT_EQ(fromOtherThread, sorted);
}

TEST(LocalizedCollatorTest, RunsSortedApartMergeIntoTheOrderOfOneSort) {
    // Case variants tie under the primary key and may sit in different runs; one run is empty.
    const QList<QStringList> parts = {{"Plug 10", "eq", "Zeta", "écho"}, {}, {"EQ", "plug 2", "Eq 9"}, {"alpha", "Eq"}};
    QStringList all;
    std::vector<LocalizedCollator::SortedRun> runs;
    std::vector<std::thread> threads;
    // Sized before any thread starts, since each writes into its own slot and growing the vector
    // would move the slots under them.
    runs.resize(parts.size());
    for (qsizetype p = 0; p < parts.size(); ++p) {
        all += parts[p];
        // The index is captured by value because the loop goes on changing it while the threads
        // run.
        threads.emplace_back([&, p] { runs[std::size_t(p)] = LocalizedCollator::current().sortedRun(parts[p]); });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Checked before the merge, which takes the runs by move.
    EXPECT_EQ(runs[0].texts, LocalizedCollator::current().sorted(parts[0]));
    EXPECT_EQ(LocalizedCollator::current().merged(std::move(runs)), LocalizedCollator::current().sorted(all));
    EXPECT_TRUE(LocalizedCollator::current().merged({}).isEmpty());
}

TEST(LocalizedCollatorTest, ContainsIgnoresCaseAndDiacritics) {
    const QString text = QString::fromUtf8("Délai Stéréo VST3");
    EXPECT_TRUE(LocalizedCollator::contains(text, QString::fromUtf8("stereo")));
    EXPECT_TRUE(LocalizedCollator::contains(text, QString::fromUtf8("DELAI")));
    // The match crosses the space between two words, so the search is not done word by word.
    EXPECT_TRUE(LocalizedCollator::contains(text, QString::fromUtf8("éréo v")));
    EXPECT_FALSE(LocalizedCollator::contains(text, QString::fromUtf8("mono")));
    // An empty search text matches nothing, unlike QString::contains.
    EXPECT_FALSE(LocalizedCollator::contains(text, QString()));
}

} // namespace
