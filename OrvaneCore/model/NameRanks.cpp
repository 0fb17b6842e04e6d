#include "OrvaneCore/model/NameRanks.h"

#include "platform/SpreadWork.h"
#include "platform/text/LocalizedCollator.h"

#include <QSet>
#include <algorithm>
#include <iterator>

namespace orvane {

namespace {

using platform::LocalizedCollator;

// Collating is slow: a thread for every few thousand texts.
constexpr std::size_t recordsPerSlice = 1500;

// The localized standard order of two ranked texts, with the collator of the calling thread for
// the rare ties of the caseless key. Texts of the same earlier ranks compare by their places there.
struct Order {
    static int compare(const NameRanks::Ranked& a, const NameRanks::Ranked& b) {
        if (a.knownPlace >= 0 && b.knownPlace >= 0)
            return (a.knownPlace > b.knownPlace) - (a.knownPlace < b.knownPlace);
        if (const int order = a.key.compare(b.key))
            return order;
        return a.text == b.text ? 0 : LocalizedCollator::current().compare(a.text, b.text);
    }
    bool operator()(const NameRanks::Ranked& a, const NameRanks::Ranked& b) const { return compare(a, b) < 0; }
};

// Both runs merged in order, a text both hold kept once.
std::vector<NameRanks::Ranked> merged(std::vector<NameRanks::Ranked> a, std::vector<NameRanks::Ranked> b) {
    std::vector<NameRanks::Ranked> out;
    out.reserve(a.size() + b.size());
    auto x = a.begin();
    auto y = b.begin();
    while (x != a.end() && y != b.end()) {
        const int sign = Order::compare(*x, *y);
        if (sign <= 0) {
            out.push_back(std::move(*x++));
            if (sign == 0)
                ++y;
        } else {
            out.push_back(std::move(*y++));
        }
    }
    std::move(x, a.end(), std::back_inserter(out));
    std::move(y, b.end(), std::back_inserter(out));
    return out;
}

// The runs merged pairwise, the pairs of each round side by side.
std::vector<NameRanks::Ranked> mergedRuns(std::vector<std::vector<NameRanks::Ranked>> runs) {
    if (runs.empty())
        return {};
    while (runs.size() > 1) {
        std::vector<std::vector<NameRanks::Ranked>> next((runs.size() + 1) / 2);
        platform::SpreadWork::forEach(next.size(), 1, [&](std::size_t i) {
            next[i] = 2 * i + 1 < runs.size() ? merged(std::move(runs[2 * i]), std::move(runs[2 * i + 1]))
                                              : std::move(runs[2 * i]);
        });
        runs = std::move(next);
    }
    return std::move(runs.front());
}

} // namespace

NameRanks NameRanks::of(const QList<AudioPlugin>& plugins, const QList<AudioPlugin>& more, const NameRanks* known) {
    NameRanks ranks;
    ranks.locale_ = LocalizedCollator::current().locale();
    if (known && known->locale_ != ranks.locale_)
        known = nullptr;
    const auto count = std::size_t(plugins.size() + more.size());
    const std::size_t slices = platform::SpreadWork::sliceCount(count, recordsPerSlice);
    // Each slice keys and sorts its texts with its thread's collator, a text kept once; a text in
    // several slices is kept once by the merge.
    std::vector<std::vector<Ranked>> runs(slices);
    platform::SpreadWork::forEachSlice(count, slices, [&](std::size_t slice, std::size_t from, std::size_t to) {
        const LocalizedCollator& collator = LocalizedCollator::current();
        std::vector<Ranked>& run = runs[slice];
        run.reserve(2 * (to - from));
        const auto add = [&](const QString& text) {
            if (known) {
                if (const auto place = known->places_.constFind(text); place != known->places_.cend()) {
                    run.push_back({known->sorted_[std::size_t(*place)].key, text, *place});
                    return;
                }
            }
            run.push_back({collator.primaryKey(text), text});
        };
        for (auto i = qsizetype(from); i < qsizetype(to); ++i) {
            const AudioPlugin& plugin = i < plugins.size() ? plugins.at(i) : more.at(i - plugins.size());
            add(plugin.name);
            // Most names have no variant suffix.
            if (QString baseName = plugin.baseName(); baseName != plugin.name)
                add(baseName);
        }
        std::sort(run.begin(), run.end(), Order());
        // Only equal texts compare equal.
        run.erase(
            std::unique(run.begin(), run.end(), [](const Ranked& a, const Ranked& b) { return a.text == b.text; }),
            run.end());
    });
    ranks.sorted_ = mergedRuns(std::move(runs));
    ranks.number();
    return ranks;
}

std::optional<int> NameRanks::rank(const QString& text) const {
    const auto found = places_.constFind(text);
    return found != places_.cend() ? std::optional<int>(*found) : std::nullopt;
}

void NameRanks::add(const QStringList& texts) {
    const LocalizedCollator& collator = LocalizedCollator::current();
    std::vector<Ranked> added;
    QSet<QString> seen;
    for (const QString& text : texts) {
        if (!places_.contains(text) && !seen.contains(text)) {
            seen.insert(text);
            added.push_back({collator.primaryKey(text), text});
        }
    }
    if (added.empty())
        return;
    std::sort(added.begin(), added.end(), Order());
    sorted_ = merged(std::move(sorted_), std::move(added));
    number();
}

void NameRanks::number() {
    places_.clear();
    places_.reserve(qsizetype(sorted_.size()));
    for (std::size_t place = 0; place < sorted_.size(); ++place) {
        sorted_[place].knownPlace = -1;
        places_.insert(sorted_[place].text, int(place));
    }
}

} // namespace orvane
