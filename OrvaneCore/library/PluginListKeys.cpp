/*
 * Gives each record of a list a number for its family and one for its manufacturer, and keeps the
 * results of recently used lists in one process-wide memory guarded by a mutex. of() asks known()
 * first; on a miss it computes the keys without holding the lock, then hands them to remember().
 * Lists are matched by shared data, not by content, so an equal list built separately gets keys of
 * its own. Look-ups and insertions first drop the entries whose list nobody else holds.
 */
#include "OrvaneCore/library/PluginListKeys.h"

#include <QHash>
#include <algorithm>
#include <functional>
#include <mutex>

namespace orvane {

namespace {

// Holding a copy of the list keeps its data alive, so no other list can take the same address and
// be mistaken for it by isSharedWith().
struct Remembered {
    QList<AudioPlugin> plugins; // shares the data of the list the keys are for
    std::shared_ptr<const PluginListKeys> keys;
};

// A few lists at a time: the library's lists, the halves of its visual scopes and the one a
// window reads.
constexpr std::size_t rememberedLists = 16;

struct Memory {
    std::mutex mutex;
    std::vector<Remembered> lists; // the most recent last
};

Memory& memory() {
    static Memory instance;
    return instance;
}

// Entries only this memory still holds are for lists nobody reads any more.
void forgetUnused(std::vector<Remembered>& lists) {
    // A detached list has a single holder, here the entry itself.
    std::erase_if(lists, [](const Remembered& entry) { return entry.plugins.isDetached(); });
}

// Each text's number in `distinct`, which takes the texts in the order first met. Thousands of
// records: open addressing over their hashes, a text compared only to those of its hash.
std::vector<int> numbered(qsizetype count, const std::function<const QString&(qsizetype)>& text,
                          QStringList& distinct) {
    std::vector<std::size_t> hashes(static_cast<std::size_t>(count));
    for (qsizetype i = 0; i < count; ++i)
        hashes[std::size_t(i)] = qHash(text(i));
    // The smallest power of two at least twice the count, less one, serves as a bit mask: 5
    // records give 16 slots and mask 15. The table is at most half full, so a probe meets a free
    // slot and the loop below ends.
    std::size_t mask = 1;
    while (mask < std::size_t(count) * 2)
        mask <<= 1;
    --mask;
    std::vector<qsizetype> firsts(mask + 1, -1); // the first record of each text met
    std::vector<int> numbers(static_cast<std::size_t>(count));
    for (qsizetype i = 0; i < count; ++i) {
        const std::size_t hash = hashes[std::size_t(i)];
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const qsizetype first = firsts[slot];
            if (first < 0) {
                firsts[slot] = i;
                // Taken before the append, so the number is the index the text is about to get: A,
                // B, A give 0, 1, 0 with `distinct` holding A, B.
                numbers[std::size_t(i)] = int(distinct.size());
                distinct.append(text(i));
                break;
            }
            if (hashes[std::size_t(first)] == hash && text(first) == text(i)) {
                numbers[std::size_t(i)] = numbers[std::size_t(first)];
                break;
            }
        }
    }
    return numbers;
}

// Each number must lie in 0 to limit - 1, as it indexes `seen`: 2, 0, 2 with limit 3 give 2.
int distinctCount(const std::vector<int>& numbers, int limit) {
    std::vector<bool> seen(std::size_t(limit), false);
    int count = 0;
    for (const int number : numbers) {
        if (!seen[std::size_t(number)]) {
            seen[std::size_t(number)] = true;
            ++count;
        }
    }
    return count;
}

} // namespace

PluginListKeys::PluginListKeys(const QList<AudioPlugin>& plugins) {
    QStringList componentKeys;
    QStringList familyKeys;
    componentKeys.reserve(plugins.size());
    familyKeys.reserve(plugins.size());
    std::optional<QString> prefix;
    for (const AudioPlugin& plugin : plugins) {
        // Read before the first native key is made: if the prefix changes meanwhile, the older one
        // is stored and isCurrent() rejects the keys.
        if (plugin.isNativeDAWPlugin && !prefix)
            prefix = AudioPlugin::nativeKeyPrefix();
        componentKeys.append(plugin.componentKey());
        familyKeys.append(plugin.familyKey());
    }
    number(plugins, std::move(componentKeys), familyKeys, prefix);
}

PluginListKeys::PluginListKeys(const QList<AudioPlugin>& plugins, QStringList componentKeys,
                               const QStringList& familyKeys, std::optional<QString> nativePrefix) {
    number(plugins, std::move(componentKeys), familyKeys, std::move(nativePrefix));
}

// Both key lists must run parallel to `plugins`. Here each family key comes from a record, so the
// count is simply the size of the distinct list.
void PluginListKeys::number(const QList<AudioPlugin>& plugins, QStringList componentKeys, const QStringList& familyKeys,
                            std::optional<QString> nativePrefix) {
    componentKeys_ = std::move(componentKeys);
    nativePrefix_ = std::move(nativePrefix);
    families_ = numbered(
        plugins.size(), [&](qsizetype i) -> const QString& { return familyKeys.at(i); }, familyKeys_);
    manufacturerNumbers_ = numbered(
        plugins.size(), [&](qsizetype i) -> const QString& { return plugins.at(i).manufacturer; }, manufacturers_);
    familyCount_ = int(familyKeys_.size());
}

// The distinct tables are copied whole, so numbers mean the same in both objects. With families 0,
// 1, 0, 2, rows 3 and 0 give 2, 0: familyCount() is 2 while familyNumbers() stays 3. Each row must
// be a valid index of `from`.
PluginListKeys::PluginListKeys(const PluginListKeys& from, const std::vector<qsizetype>& rows)
    : familyKeys_(from.familyKeys_), manufacturers_(from.manufacturers_), nativePrefix_(from.nativePrefix_) {
    componentKeys_.reserve(qsizetype(rows.size()));
    families_.reserve(rows.size());
    manufacturerNumbers_.reserve(rows.size());
    for (const qsizetype row : rows) {
        componentKeys_.append(from.componentKeys_.at(row));
        families_.push_back(from.families_[std::size_t(row)]);
        manufacturerNumbers_.push_back(from.manufacturerNumbers_[std::size_t(row)]);
    }
    familyCount_ = distinctCount(families_, int(familyKeys_.size()));
}

std::shared_ptr<const PluginListKeys> PluginListKeys::known(const QList<AudioPlugin>& plugins) {
    if (plugins.isEmpty())
        return nullptr;
    std::shared_ptr<const PluginListKeys> keys;
    {
        Memory& m = memory();
        std::lock_guard lock(m.mutex);
        forgetUnused(m.lists);
        const auto found = std::find_if(m.lists.begin(), m.lists.end(),
                                        [&](const Remembered& entry) { return entry.plugins.isSharedWith(plugins); });
        if (found == m.lists.end())
            return nullptr;
        // Copied before the rotation, after which `found` points at another entry unless it was
        // already last.
        keys = found->keys;
        std::rotate(found, found + 1, m.lists.end());
    }
    // The prefix is asked outside the lock: the driver has a lock of its own.
    return keys->isCurrent() ? keys : nullptr;
}

std::shared_ptr<const PluginListKeys> PluginListKeys::of(const QList<AudioPlugin>& plugins) {
    if (std::shared_ptr<const PluginListKeys> keys = known(plugins))
        return keys;
    // Two threads may both miss and compute the same keys; the later remember() replaces the
    // earlier entry.
    auto keys = std::make_shared<const PluginListKeys>(plugins);
    remember(plugins, keys);
    return keys;
}

void PluginListKeys::releaseUnused() {
    Memory& m = memory();
    std::lock_guard lock(m.mutex);
    forgetUnused(m.lists);
}

bool PluginListKeys::isCurrent() const {
    return !nativePrefix_ || *nativePrefix_ == AudioPlugin::nativeKeyPrefix();
}

void PluginListKeys::remember(const QList<AudioPlugin>& plugins, std::shared_ptr<const PluginListKeys> keys) {
    if (plugins.isEmpty())
        return;
    Memory& m = memory();
    std::lock_guard lock(m.mutex);
    // Also removes keys made with an older prefix for the same list.
    std::erase_if(m.lists, [&](const Remembered& entry) { return entry.plugins.isSharedWith(plugins); });
    forgetUnused(m.lists);
    // The front entry is the least recently used, since known() moves each hit to the back.
    if (m.lists.size() >= rememberedLists)
        m.lists.erase(m.lists.begin());
    // The stored copy makes the caller's list shared, so a later write to it detaches and no
    // longer matches these keys.
    m.lists.push_back({plugins, std::move(keys)});
}

} // namespace orvane
