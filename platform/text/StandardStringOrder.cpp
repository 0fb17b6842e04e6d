/*
 * Sorts texts by their composed scalars, computing each key once before sorting.
 */
#include "platform/text/StandardStringOrder.h"

#include <QList>
#include <algorithm>
#include <utility>
#include <vector>

namespace orvane::platform {

QList<uint> StandardStringOrder::sortKey(const QString& text) {
    // Comparing UTF-16 units instead would put U+1F600, stored as D83D DE00, before U+FB01.
    return text.normalized(QString::NormalizationForm_C).toUcs4();
}

QStringList StandardStringOrder::sorted(QStringList texts) {
    std::vector<std::pair<QList<uint>, QString>> keyed;
    keyed.reserve(texts.size());
    for (QString& text : texts)
        keyed.emplace_back(sortKey(text), std::move(text));
    // Stable, so texts with the same composed form keep their given order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList out;
    out.reserve(qsizetype(keyed.size()));
    for (auto& entry : keyed)
        out.append(std::move(entry.second));
    return out;
}

} // namespace orvane::platform
