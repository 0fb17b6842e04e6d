/*
 * Counts the plug-ins and families behind the library's filters and builds the type and
 * manufacturer rows. Most member counts start from listedWithKeys(), which pairs the listed
 * plug-ins with their PluginListKeys: position i in one describes position i in the other. The
 * keys give families and manufacturers as integers, so a count can mark flags or sort pairs
 * instead of hashing names. The native device counts read scannedPlugins_ directly, one per
 * record, so neither the settings nor the hidden items affect them. No filter or setting is
 * changed here.
 */
#include "OrvaneCore/library/PluginLibrary.h"

#include "OrvaneCore/favorites/FavoriteGroupsStore.h"
#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/library/HiddenItemsStore.h"
#include "OrvaneCore/library/PluginLibraryReadCache.h"
#include "OrvaneCore/library/PluginListKeys.h"
#include "OrvaneCore/model/Plural.h"
#include "platform/text/LocalizedCollator.h"

#include <QSet>
#include <algorithm>
#include <array>
#include <utility>

namespace orvane {

// Reuses the family count of a list whose keys are already known; any other list has its distinct
// family keys collected in a set.
int PluginLibrary::familyCount(const QList<AudioPlugin>& plugins) {
    if (const std::shared_ptr<const PluginListKeys> keys = PluginListKeys::known(plugins))
        return keys->familyCount();
    QSet<QString> families;
    for (const AudioPlugin& plugin : plugins)
        families.insert(plugin.familyKey());
    return int(families.size());
}

int PluginLibrary::hiddenFamilyCount() const {
    ReadCache& c = reads();
    const std::vector<bool>& hidden = hiddenFlags(c);
    // The flags and the family numbers are both indexed by offered plug-in, so they must come from
    // the same read cache.
    const PluginListKeys& offered = *c.offeredKeys;
    // Counted from the flags: the visible list need not be made for it.
    std::vector<bool> shown(std::size_t(offered.familyNumbers()), false);
    int shownCount = 0;
    for (std::size_t i = 0; i < hidden.size(); ++i) {
        const auto family = std::size_t(offered.families()[i]);
        if (!hidden[i] && !shown[family]) {
            shown[family] = true;
            ++shownCount;
        }
    }
    // Subtracts the families with at least one unhidden member. With family A half hidden and
    // family B wholly hidden, 2 - 1 gives 1.
    return offered.familyCount() - shownCount;
}

int PluginLibrary::nativePluginCount() const {
    QSet<QString> optional;
    for (const NativeOptionalCategory& category : optionalCategories())
        optional.insert(category.id);
    return int(std::count_if(scannedPlugins_.cbegin(), scannedPlugins_.cend(), [&](const AudioPlugin& plugin) {
        return plugin.isNativeDAWPlugin && !optional.contains(plugin.nativeCategory.value_or(QString()));
    }));
}

int PluginLibrary::nativePluginCount(const QString& categoryID) const {
    return int(std::count_if(scannedPlugins_.cbegin(), scannedPlugins_.cend(), [&](const AudioPlugin& plugin) {
        // A device without a category matches no id, because an empty optional never equals a
        // string.
        return plugin.isNativeDAWPlugin && plugin.nativeCategory == categoryID;
    }));
}

int PluginLibrary::favoriteFamilyCount() const {
    const auto [listed, keys] = listedWithKeys();
    const QSet<QString>& favorites = favorites_.keys();
    std::vector<bool> counted(std::size_t(keys->familyNumbers()), false);
    int count = 0;
    for (qsizetype i = 0; i < listed.size(); ++i) {
        const auto family = std::size_t(keys->families()[std::size_t(i)]);
        // The family is marked at its first favourite member, so a family with two favourite
        // formats adds one.
        if (!counted[family] && favorites.contains(keys->componentKeys().at(i))) {
            counted[family] = true;
            ++count;
        }
    }
    return count;
}

int PluginLibrary::familyCountInGroup(const FavoriteGroup& group) const {
    // The id is present in the result even when nothing is filed under the group; the count is
    // then 0.
    return familyCountsInGroups({group}).value(group.id);
}

QHash<QUuid, int> PluginLibrary::familyCountsInGroups(const QList<FavoriteGroup>& groups) const {
    QHash<QUuid, QSet<QString>> keysByGroup;
    QSet<QString> filed;
    for (const FavoriteGroup& group : groups) {
        const QSet<QString> keys = groups_.keysInSubtree(group.id);
        // The union lets the single pass below skip a plug-in that no requested group holds.
        filed.unite(keys);
        keysByGroup.insert(group.id, keys);
    }
    // One pass over the listed plug-ins for every group; family keys only for filed plug-ins.
    QHash<QString, QSet<int>> familiesByKey;
    // With nothing filed, the listed plug-ins are not read and every group gets 0.
    if (!filed.isEmpty()) {
        const auto [listed, keys] = listedWithKeys();
        for (qsizetype i = 0; i < listed.size(); ++i) {
            const QString& key = keys->componentKeys().at(i);
            if (filed.contains(key))
                familiesByKey[key].insert(keys->families()[std::size_t(i)]);
        }
    }
    QHash<QUuid, int> counts;
    for (auto group = keysByGroup.cbegin(); group != keysByGroup.cend(); ++group) {
        // A union rather than a sum: if keys a and b belong to family 4 and c to family 7, a group
        // holding all three counts 2. For the same reason a parent can count less than its
        // subgroups added together.
        QSet<int> families;
        for (const QString& key : *group)
            families.unite(familiesByKey.value(key));
        counts.insert(group.key(), int(families.size()));
    }
    return counts;
}

QList<PluginLibrary::TypeEntry> PluginLibrary::typeEntries() const {
    const auto [listed, keys] = listedWithKeys();
    std::array<std::vector<bool>, PluginType::allCases.size()> familiesByType;
    std::array<int, PluginType::allCases.size()> counts{};
    for (std::vector<bool>& families : familiesByType)
        families.assign(std::size_t(keys->familyNumbers()), false);
    for (qsizetype i = 0; i < listed.size(); ++i) {
        const AudioPlugin& plugin = listed.at(i);
        if (selectedManufacturer_ && plugin.manufacturer != *selectedManufacturer_)
            continue;
        // The enum value serves directly as an array index, so the values in allCases must stay
        // within 0 to size - 1. A family whose members have different effective types counts once
        // under each type.
        const auto type = std::size_t(PluginType::Value(plugin.effectiveType()));
        const auto family = std::size_t(keys->families()[std::size_t(i)]);
        if (!familiesByType[type][family]) {
            familiesByType[type][family] = true;
            ++counts[type];
        }
    }
    QList<TypeEntry> entries;
    for (const PluginType::Value type : PluginType::allCases) {
        if (counts[type] > 0)
            entries.append({type, counts[type]});
    }
    return entries;
}

QList<PluginLibrary::ManufacturerEntry> PluginLibrary::manufacturerEntries() const {
    const auto [listed, keys] = listedWithKeys();
    // Each manufacturer with its families, counted once each.
    std::vector<std::pair<int, int>> pairs; // manufacturer number, family number
    pairs.reserve(std::size_t(listed.size()));
    for (qsizetype i = 0; i < listed.size(); ++i) {
        if (!selectedType_ || listed.at(i).effectiveType() == *selectedType_)
            pairs.emplace_back(keys->manufacturerNumbers()[std::size_t(i)], keys->families()[std::size_t(i)]);
    }
    // Sorting brings duplicates together for unique() and puts each manufacturer's pairs in one
    // run. Pairs (2,5), (0,1), (2,5), (2,6) become (0,1), (2,5), (2,6), which gives manufacturer 0
    // one family and manufacturer 2 two.
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    QList<ManufacturerEntry> entries;
    int last = -1;
    for (const auto& [maker, family] : pairs) {
        // A new row opens when the manufacturer number changes; starting from -1, which is no
        // valid index, makes the first pair open one too.
        if (std::exchange(last, maker) != maker)
            entries.append({keys->manufacturers().at(maker), 0});
        ++entries.last().second;
    }
    const platform::LocalizedCollator& collator = platform::LocalizedCollator::current();
    // Rows come out of the loop in manufacturer number order, so they are sorted by name last.
    std::sort(entries.begin(), entries.end(), [&](const ManufacturerEntry& a, const ManufacturerEntry& b) {
        return collator.lessThan(a.first, b.first);
    });
    return entries;
}

QHash<QString, QList<AudioPlugin>> PluginLibrary::groupedByManufacturer(const QList<AudioPlugin>& plugins) {
    QHash<QString, QList<AudioPlugin>> grouped;
    for (const AudioPlugin& plugin : plugins)
        grouped[plugin.manufacturer].append(plugin);
    return grouped;
}

std::optional<QString> PluginLibrary::hiddenExcludedText(const QList<AudioPlugin>& hidden) {
    // Two hidden formats of one family therefore read as one plug-in, and the same number decides
    // singular or plural for all three pieces.
    const int count = familyCount(hidden);
    if (count == 0)
        return std::nullopt;
    return QStringLiteral("%1 %2 %3")
        .arg(Plural::counted(count, QStringLiteral("plugin")), Plural::word(count, QStringLiteral("masqué")),
             Plural::word(count, QStringLiteral("non concerné")));
}

} // namespace orvane
