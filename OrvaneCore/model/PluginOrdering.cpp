#include "OrvaneCore/model/PluginOrdering.h"

#include "OrvaneCore/model/PluginVariant.h"
#include "platform/text/LocalizedCollator.h"

#include <algorithm>
#include <vector>

namespace orvane {

QList<PluginFamily> PluginOrdering::familyOrder(QList<PluginFamily> families) {
    // One sort key per family: it orders exactly as comparing the names would.
    const platform::LocalizedCollator& collator = platform::LocalizedCollator::current();
    std::vector<std::pair<platform::LocalizedCollator::SortKey, qsizetype>> keys;
    keys.reserve(families.size());
    for (qsizetype i = 0; i < families.size(); ++i)
        keys.emplace_back(collator.sortKey(families[i].displayName()), i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<PluginFamily> sorted;
    sorted.reserve(families.size());
    for (const auto& key : keys)
        sorted.append(std::move(families[key.second]));
    return sorted;
}

QList<AudioPlugin> PluginOrdering::variantOrder(QList<AudioPlugin> members) {
    std::stable_sort(members.begin(), members.end(), [](const AudioPlugin& a, const AudioPlugin& b) {
        const int rankA = PluginVariant::sortRank(a.variantCode());
        const int rankB = PluginVariant::sortRank(b.variantCode());
        if (rankA != rankB)
            return rankA < rankB;
        return a.format.order() < b.format.order();
    });
    return members;
}

QList<AudioPlugin> PluginOrdering::visualOrder(QList<AudioPlugin> members) {
    std::stable_sort(members.begin(), members.end(), [](const AudioPlugin& a, const AudioPlugin& b) {
        return PluginVariant::visualRank(a.variantCode()) < PluginVariant::visualRank(b.variantCode());
    });
    return members;
}

const AudioPlugin& PluginOrdering::stereoPreferred(const QList<AudioPlugin>& members) {
    Q_ASSERT(!members.isEmpty());
    const auto best =
        std::min_element(members.cbegin(), members.cend(), [](const AudioPlugin& a, const AudioPlugin& b) {
            return PluginVariant::stereoRank(a.variantCode()) < PluginVariant::stereoRank(b.variantCode());
        });
    return *best;
}

} // namespace orvane
