#include "AbletonOrvane/capture/LiveCaptureOrder.h"

#include <algorithm>
#include <vector>

namespace orvane::live {

namespace {

// 0 for the sounds played first, 1 for the rest.
int group(const AudioPlugin& plugin) {
    const PluginType type = plugin.effectiveType();
    return type == PluginType::instrument || type == PluginType::generator ? 0 : 1;
}

} // namespace

bool LiveCaptureOrder::liveCaptureOrder(const AudioPlugin& a, const AudioPlugin& b,
                                        const platform::LocalizedCollator& collator) {
    if (group(a) != group(b))
        return group(a) < group(b);
    return collator.primaryKey(a.name).compare(collator.primaryKey(b.name)) < 0;
}

QList<AudioPlugin> LiveCaptureOrder::sorted(QList<AudioPlugin> plugins, const platform::LocalizedCollator& collator) {
    struct Entry {
        int group;
        QCollatorSortKey key;
        qsizetype index;
    };
    std::vector<Entry> entries;
    entries.reserve(plugins.size());
    for (qsizetype i = 0; i < plugins.size(); ++i)
        entries.push_back({group(plugins[i]), collator.primaryKey(plugins[i].name), i});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.group != b.group)
            return a.group < b.group;
        return a.key.compare(b.key) < 0;
    });
    QList<AudioPlugin> out;
    out.reserve(plugins.size());
    for (const Entry& entry : entries)
        out.append(std::move(plugins[entry.index]));
    return out;
}

} // namespace orvane::live
