#include "OrvaneCore/model/NameRanks.h"

#include "platform/SpreadWork.h"

#include <QSet>
#include <algorithm>

namespace orvane {

namespace {

using platform::LocalizedCollator;

// Collating is slow: a thread for every few thousand texts.
constexpr std::size_t recordsPerSlice = 1500;

} // namespace

NameRanks NameRanks::of(const QList<AudioPlugin>& plugins, const QList<AudioPlugin>& more) {
    const auto count = std::size_t(plugins.size() + more.size());
    const std::size_t slices = platform::SpreadWork::sliceCount(count, recordsPerSlice);
    // Each slice keys its distinct texts with its thread's collator; a text in several slices is
    // keyed in each and kept once below.
    std::vector<std::vector<LocalizedCollator::SortKey>> keyed(slices);
    platform::SpreadWork::forEachSlice(count, slices, [&](std::size_t slice, std::size_t from, std::size_t to) {
        const LocalizedCollator& collator = LocalizedCollator::current();
        std::vector<LocalizedCollator::SortKey>& keys = keyed[slice];
        QSet<QString> seen;
        const auto add = [&](const QString& text) {
            if (!seen.contains(text)) {
                seen.insert(text);
                keys.push_back(collator.sortKey(text));
            }
        };
        for (auto i = qsizetype(from); i < qsizetype(to); ++i) {
            const AudioPlugin& plugin = i < plugins.size() ? plugins.at(i) : more.at(i - plugins.size());
            add(plugin.name);
            add(plugin.baseName());
        }
    });
    NameRanks ranks;
    ranks.locale_ = LocalizedCollator::current().locale();
    ranks.sorted_ = std::move(keyed.front());
    for (std::size_t slice = 1; slice < keyed.size(); ++slice)
        std::move(keyed[slice].begin(), keyed[slice].end(), std::back_inserter(ranks.sorted_));
    std::sort(ranks.sorted_.begin(), ranks.sorted_.end());
    // Only equal texts compare equal.
    ranks.sorted_.erase(std::unique(ranks.sorted_.begin(), ranks.sorted_.end()), ranks.sorted_.end());
    ranks.places_.reserve(qsizetype(ranks.sorted_.size()));
    for (std::size_t place = 0; place < ranks.sorted_.size(); ++place)
        ranks.places_.insert(ranks.sorted_[place].text(), int(place));
    return ranks;
}

std::optional<int> NameRanks::rank(const QString& text) const {
    const auto found = places_.constFind(text);
    return found != places_.cend() ? std::optional<int>(*found) : std::nullopt;
}

void NameRanks::add(const QStringList& texts) {
    const LocalizedCollator& collator = LocalizedCollator::current();
    std::vector<LocalizedCollator::SortKey> added;
    QSet<QString> seen;
    for (const QString& text : texts) {
        if (!places_.contains(text) && !seen.contains(text)) {
            seen.insert(text);
            added.push_back(collator.sortKey(text));
        }
    }
    if (added.empty())
        return;
    std::sort(added.begin(), added.end());
    std::vector<LocalizedCollator::SortKey> merged;
    merged.reserve(sorted_.size() + added.size());
    std::merge(sorted_.begin(), sorted_.end(), added.begin(), added.end(), std::back_inserter(merged));
    sorted_ = std::move(merged);
    places_.clear();
    places_.reserve(qsizetype(sorted_.size()));
    for (std::size_t place = 0; place < sorted_.size(); ++place)
        places_.insert(sorted_[place].text(), int(place));
}

} // namespace orvane
