/*
 * Orders texts in three stages: a caseless numeric collation, a case-sensitive one, then the
 * UTF-16 units, each used only when the one before finds no difference. Bulk sorts compute one
 * primary key per text and turn to the full comparison only where keys are equal. The sorting
 * methods share one keyed sort, and merging applies the same rule to runs already in that order,
 * so the runs must come from sortedRun() under the same collation settings.
 */
#include "platform/text/LocalizedCollator.h"

#include "platform/text/TextFolding.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace orvane::platform {

namespace {

// Qt collates the C (and POSIX) locale as plain text, "Plug 10" before "Plug 2". There, ICU's root
// rules, which English uses untailored, keep the order numeric and caseless.
QLocale collationLocale(const QLocale& locale) {
    return locale.language() == QLocale::C ? QLocale(QLocale::English) : locale;
}

QCollator makeCollator(const QLocale& locale, Qt::CaseSensitivity caseSensitivity) {
    QCollator collator(collationLocale(locale));
    collator.setNumericMode(true);
    collator.setCaseSensitivity(caseSensitivity);
    // Punctuation stays significant, so names that differ only by it can already be told apart by
    // collation.
    collator.setIgnorePunctuation(false);
    return collator;
}

int sign(int value) {
    return (value > 0) - (value < 0);
}

} // namespace

LocalizedCollator::SortKey::SortKey(QCollatorSortKey primary, QCollatorSortKey tieBreak, QString text)
    : primary_(std::move(primary)), tieBreak_(std::move(tieBreak)), text_(std::move(text)) {}

int LocalizedCollator::SortKey::compare(const SortKey& other) const {
    if (const int order = primary_.compare(other.primary_))
        return sign(order);
    if (const int order = tieBreak_.compare(other.tieBreak_))
        return sign(order);
    // Canonically equivalent texts, such as "é" written in one scalar or in two, can pass both
    // collators as equal. The code units separate them.
    return sign(text_.compare(other.text_));
}

LocalizedCollator::LocalizedCollator(const QLocale& locale)
    : locale_(locale), primary_(makeCollator(locale, Qt::CaseInsensitive)),
      tieBreak_(makeCollator(locale, Qt::CaseSensitive)) {}

const LocalizedCollator& LocalizedCollator::current() {
    thread_local std::optional<LocalizedCollator> collator;
    const QLocale locale;
    // The rebuild happens in place: a reference kept from an earlier call on this thread refers to
    // the new collator afterwards.
    if (!collator || collator->locale() != locale)
        collator.emplace(locale);
    return *collator;
}

int LocalizedCollator::compare(QStringView a, QStringView b) const {
    if (const int order = primary_.compare(a, b))
        return sign(order);
    if (const int order = tieBreak_.compare(a, b))
        return sign(order);
    return sign(a.compare(b));
}

LocalizedCollator::SortKey LocalizedCollator::sortKey(const QString& text) const {
    return SortKey(primary_.sortKey(text), tieBreak_.sortKey(text), text);
}

QStringList LocalizedCollator::sorted(QStringList texts) const {
    QStringList out;
    out.reserve(texts.size());
    // The order is complete before the first text is moved, and it holds each position once, so no
    // text is read after its move.
    for (const qsizetype i : sortedOrder(texts))
        out.append(std::move(texts[i]));
    return out;
}

std::vector<qsizetype> LocalizedCollator::sortedOrder(const QStringList& texts) const {
    std::vector<qsizetype> order;
    order.reserve(texts.size());
    for (const auto& key : sortedKeys(texts))
        order.push_back(key.second);
    return order;
}

std::vector<std::pair<QCollatorSortKey, qsizetype>> LocalizedCollator::sortedKeys(const QStringList& texts) const {
    // The tie-break key is rarely needed: texts equal under the primary key are compared in full.
    std::vector<std::pair<QCollatorSortKey, qsizetype>> keys;
    keys.reserve(texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i)
        keys.emplace_back(primary_.sortKey(texts[i]), i);
    // Each key carries its text's original position, through which the tie-break finds the text,
    // so the list must stay untouched during the sort. For "plug 10", "Plug 2", "plug 2", the last
    // two have equal primary keys and go to the full comparison; position 0 ends up last.
    std::stable_sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
        if (const int order = a.first.compare(b.first))
            return order < 0;
        return compare(texts[a.second], texts[b.second]) < 0;
    });
    return keys;
}

LocalizedCollator::SortedRun LocalizedCollator::sortedRun(QStringList texts) const {
    SortedRun run;
    run.texts.reserve(texts.size());
    run.keys.reserve(texts.size());
    // Texts and keys are filled in step, so the same index in both belongs to one text. Merging
    // relies on this.
    for (auto& [key, i] : sortedKeys(texts)) {
        run.texts.append(std::move(texts[i]));
        run.keys.push_back(std::move(key));
    }
    return run;
}

QStringList LocalizedCollator::merged(std::vector<SortedRun> runs) const {
    if (runs.empty())
        return {};
    // Pairwise, the earlier run first on ties, as a stable sort of their concatenation.
    while (runs.size() > 1) {
        std::vector<SortedRun> next;
        for (std::size_t r = 0; r + 1 < runs.size(); r += 2) {
            SortedRun& a = runs[r];
            SortedRun& b = runs[r + 1];
            SortedRun both;
            both.texts.reserve(a.texts.size() + b.texts.size());
            both.keys.reserve(a.keys.size() + b.keys.size());
            std::size_t i = 0;
            std::size_t j = 0;
            // Moves one text with its key, keeping the two lists parallel, and advances that run's
            // index.
            const auto take = [&](SortedRun& run, std::size_t& k) {
                both.texts.append(std::move(run.texts[qsizetype(k)]));
                both.keys.push_back(std::move(run.keys[k]));
                ++k;
            };
            while (i < a.keys.size() && j < b.keys.size()) {
                // Asks whether b sorts before a, not the reverse: b is taken only when strictly
                // smaller, so a tie goes to a, the earlier run.
                int order = b.keys[j].compare(a.keys[i]);
                if (order == 0)
                    order = compare(b.texts[qsizetype(j)], a.texts[qsizetype(i)]);
                if (order < 0)
                    take(b, j);
                else
                    take(a, i);
            }
            while (i < a.keys.size())
                take(a, i);
            while (j < b.keys.size())
                take(b, j);
            next.push_back(std::move(both));
        }
        // An odd run goes on unmerged and stays last, which preserves the order of the runs. Five
        // runs become three, then two, then one.
        if (runs.size() % 2 == 1)
            next.push_back(std::move(runs.back()));
        runs = std::move(next);
    }
    return std::move(runs.front().texts);
}

bool LocalizedCollator::contains(QStringView text, QStringView term) {
    // QString::contains() finds an empty string in every text, so an empty term has to be turned
    // away first.
    if (term.isEmpty())
        return false;
    return TextFolding::fold(text).contains(TextFolding::fold(term));
}

} // namespace orvane::platform
