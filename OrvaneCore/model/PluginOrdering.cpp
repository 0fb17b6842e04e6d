/*
 * Sorts families and plug-ins by working out one key or rank per item first, then ordering
 * positions and moving or copying the records into a new list. Name orders come from a collator or
 * from ranks made beforehand; the ranked form looks its names up in parallel slices and sorts on
 * the calling thread. Variant, visual and stereo orders take their ranks from the variant code.
 * Ties keep the incoming order throughout, so the order of the input shows in the result.
 */
#include "OrvaneCore/model/PluginOrdering.h"

#include "OrvaneCore/model/PluginVariant.h"
#include "platform/SpreadWork.h"
#include "platform/text/LocalizedCollator.h"

#include <algorithm>
#include <vector>

namespace orvane {

namespace {

// Sorted as their names are: one collation key per name, the full comparison only on ties.
template <typename T, typename Name> QList<T> sortedByName(QList<T> items, Name name) {
    QStringList names;
    names.reserve(items.size());
    for (const T& item : std::as_const(items))
        names.append(name(item));
    QList<T> sorted;
    sorted.reserve(items.size());
    // Positions in `names` are positions in `items`, and each comes up once, so a record is never
    // read after it was moved out.
    for (const qsizetype i : platform::LocalizedCollator::current().sortedOrder(names))
        sorted.append(std::move(items[i]));
    return sorted;
}

} // namespace

QList<PluginFamily> PluginOrdering::familyOrder(QList<PluginFamily> families) {
    return sortedByName(std::move(families), [](const PluginFamily& family) { return family.displayName(); });
}

QList<AudioPlugin> PluginOrdering::nameOrder(QList<AudioPlugin> plugins) {
    return sortedByName(std::move(plugins), [](const AudioPlugin& plugin) { return plugin.name; });
}

QList<AudioPlugin> PluginOrdering::nameOrder(QList<AudioPlugin> plugins, const NameRanks& ranks) {
    const std::vector<qsizetype> order = nameOrder(
        plugins.size(), [&](qsizetype i) -> const QString& { return plugins.at(i).name; }, ranks);
    // Records are large: a list in order already (as a scan gives it) stays as it is, shared with
    // the caller's, and one shared with another list has its records copied once, not detached.
    qsizetype at = 0;
    if (std::all_of(order.cbegin(), order.cend(), [&](qsizetype i) { return i == at++; }))
        return plugins;
    // Asked before data() is called, because the non-const data() would itself detach a shared
    // list and copy all its records.
    const bool own = plugins.isDetached();
    QList<AudioPlugin> sorted;
    sorted.reserve(plugins.size());
    for (const qsizetype i : order) {
        if (own)
            sorted.append(std::move(plugins.data()[i]));
        else
            sorted.append(std::as_const(plugins).at(i));
    }
    return sorted;
}

std::vector<qsizetype> PluginOrdering::nameOrder(qsizetype count, const std::function<const QString&(qsizetype)>& name,
                                                 const NameRanks& ranks) {
    // Thousands of look-ups: in slices.
    constexpr std::size_t namesPerSlice = 2000;
    const std::size_t slices = platform::SpreadWork::sliceCount(std::size_t(count), namesPerSlice);
    // Sized in full beforehand: each slice writes only its own indices, so the threads need no
    // lock and the vector never reallocates under them.
    std::vector<std::pair<int, qsizetype>> places(static_cast<std::size_t>(count));
    // One list per slice, since appending to a common one from several threads would be a data
    // race.
    std::vector<QStringList> unrankedBySlice(slices);
    platform::SpreadWork::forEachSlice(std::size_t(count), slices,
                                       [&](std::size_t slice, std::size_t from, std::size_t to) {
                                           for (auto i = qsizetype(from); i < qsizetype(to); ++i) {
                                               const std::optional<int> rank = ranks.rank(name(i));
                                               if (!rank)
                                                   unrankedBySlice[slice] << name(i);
                                               // The 0 for an unranked name is a mere placeholder:
                                               // if there is one such name, these places are
                                               // dropped and worked out again below.
                                               places[std::size_t(i)] = {rank.value_or(0), i};
                                           }
                                       });
    QStringList unranked;
    for (const QStringList& names : unrankedBySlice)
        unranked += names;
    // Ranks are completed in a copy, so the caller's stay as they were, and the whole pass runs
    // again. This relies on add() ranking each name given to it; one still without a rank would
    // start yet another pass.
    if (!unranked.isEmpty()) {
        NameRanks more = ranks;
        more.add(unranked);
        return nameOrder(count, name, more);
    }
    // Places were filled by index, so a stable sort on the rank alone keeps equal names as given:
    // ranks 2, 0, 2 give the positions 1, 0, 2.
    std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<qsizetype> order;
    order.reserve(places.size());
    for (const auto& place : places)
        order.push_back(place.second);
    return order;
}

// Members s/vst2, m/vst3, s/au have the sort ranks 1, 0, 1 and come out as m/vst3, s/au, s/vst2.
// Members without a code rank 99 and go last.
QList<AudioPlugin> PluginOrdering::variantOrder(QList<AudioPlugin> members) {
    if (members.size() < 2)
        return members;
    // Each member's code is read once, not at every comparison.
    struct Keyed {
        int rank, format;
        qsizetype index;
    };
    std::vector<Keyed> keys;
    keys.reserve(members.size());
    for (qsizetype i = 0; i < members.size(); ++i)
        keys.push_back({PluginVariant::sortRank(members[i].variantCode()), members[i].format.order(), i});
    std::stable_sort(keys.begin(), keys.end(), [](const Keyed& a, const Keyed& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.format < b.format;
    });
    QList<AudioPlugin> sorted;
    sorted.reserve(members.size());
    for (const Keyed& key : keys)
        sorted.append(std::move(members[key.index]));
    return sorted;
}

// Stereo (0) comes first, then m->s (1), m (2) and 0->2 (3); other codes and members without one
// share rank 10.
QList<AudioPlugin> PluginOrdering::visualOrder(QList<AudioPlugin> members) {
    std::stable_sort(members.begin(), members.end(), [](const AudioPlugin& a, const AudioPlugin& b) {
        return PluginVariant::visualRank(a.variantCode()) < PluginVariant::visualRank(b.variantCode());
    });
    return members;
}

// The result refers into `members`, so the list must outlive it and stay unchanged while it is
// used.
const AudioPlugin& PluginOrdering::stereoPreferred(const QList<AudioPlugin>& members) {
    Q_ASSERT(!members.isEmpty());
    // Each member's code is read once: the first of the lowest rank.
    qsizetype best = 0;
    int bestRank = PluginVariant::stereoRank(members.first().variantCode());
    for (qsizetype i = 1; i < members.size(); ++i) {
        const int rank = PluginVariant::stereoRank(members[i].variantCode());
        // Strictly lower, so the earliest of equals stays: m and m->s both rank 10 and the first
        // is kept, while a later 0->2 (1) or s (0) replaces it.
        if (rank < bestRank) {
            best = i;
            bestRank = rank;
        }
    }
    return members[best];
}

} // namespace orvane
