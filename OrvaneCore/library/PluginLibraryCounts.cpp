#include "OrvaneCore/library/PluginLibrary.h"

#include "OrvaneCore/favorites/FavoriteGroupsStore.h"
#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/library/HiddenItemsStore.h"
#include "OrvaneCore/model/Plural.h"
#include "platform/text/LocalizedCollator.h"

#include <QSet>
#include <algorithm>
#include <array>

namespace orvane {

namespace {

QList<AudioPlugin> keyedIn(const QList<AudioPlugin>& plugins, const QSet<QString>& keys) {
    QList<AudioPlugin> kept;
    std::copy_if(plugins.cbegin(), plugins.cend(), std::back_inserter(kept),
                 [&](const AudioPlugin& plugin) { return keys.contains(plugin.componentKey()); });
    return kept;
}

} // namespace

PluginLibrary::VisualScope
PluginLibrary::VisualScope::filtered(const std::function<bool(const AudioPlugin&)>& predicate) const {
    VisualScope scope;
    std::copy_if(visible.cbegin(), visible.cend(), std::back_inserter(scope.visible), predicate);
    std::copy_if(hidden.cbegin(), hidden.cend(), std::back_inserter(scope.hidden), predicate);
    return scope;
}

int PluginLibrary::familyCount(const QList<AudioPlugin>& plugins) {
    QSet<QString> families;
    for (const AudioPlugin& plugin : plugins)
        families.insert(plugin.familyKey());
    return int(families.size());
}

int PluginLibrary::hiddenFamilyCount() const {
    const QList<AudioPlugin> offered = plugins();
    return familyCount(offered) - familyCount(visibleAmong(offered));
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
        return plugin.isNativeDAWPlugin && plugin.nativeCategory == categoryID;
    }));
}

int PluginLibrary::favoriteFamilyCount() const {
    return familyCount(keyedIn(listedPlugins(), favorites_.keys()));
}

int PluginLibrary::familyCountInGroup(const FavoriteGroup& group) const {
    return familyCountsInGroups({group}).value(group.id);
}

QHash<QUuid, int> PluginLibrary::familyCountsInGroups(const QList<FavoriteGroup>& groups) const {
    QHash<QUuid, QSet<QString>> keysByGroup;
    QSet<QString> filed;
    for (const FavoriteGroup& group : groups) {
        const QSet<QString> keys = groups_.keysInSubtree(group.id);
        filed.unite(keys);
        keysByGroup.insert(group.id, keys);
    }
    // One pass over the listed plug-ins for every group; family keys only for filed plug-ins.
    QHash<QString, QSet<QString>> familiesByKey;
    if (!filed.isEmpty()) {
        for (const AudioPlugin& plugin : listedPlugins()) {
            const QString key = plugin.componentKey();
            if (filed.contains(key))
                familiesByKey[key].insert(plugin.familyKey());
        }
    }
    QHash<QUuid, int> counts;
    for (auto group = keysByGroup.cbegin(); group != keysByGroup.cend(); ++group) {
        QSet<QString> families;
        for (const QString& key : *group)
            families.unite(familiesByKey.value(key));
        counts.insert(group.key(), int(families.size()));
    }
    return counts;
}

QList<PluginLibrary::TypeEntry> PluginLibrary::typeEntries() const {
    std::array<QSet<QString>, PluginType::allCases.size()> familiesByType;
    for (const AudioPlugin& plugin : listedPlugins()) {
        if (!selectedManufacturer_ || plugin.manufacturer == *selectedManufacturer_)
            familiesByType[PluginType::Value(plugin.effectiveType())].insert(plugin.familyKey());
    }
    QList<TypeEntry> entries;
    for (const PluginType::Value type : PluginType::allCases) {
        if (!familiesByType[type].isEmpty())
            entries.append({type, int(familiesByType[type].size())});
    }
    return entries;
}

QList<PluginLibrary::ManufacturerEntry> PluginLibrary::manufacturerEntries() const {
    QList<AudioPlugin> listed = listedPlugins();
    if (selectedType_)
        listed.removeIf([&](const AudioPlugin& plugin) { return plugin.effectiveType() != *selectedType_; });
    const QHash<QString, QList<AudioPlugin>> byManufacturer = groupedByManufacturer(listed);
    QList<ManufacturerEntry> entries;
    entries.reserve(byManufacturer.size());
    for (auto it = byManufacturer.cbegin(); it != byManufacturer.cend(); ++it)
        entries.append({it.key(), familyCount(it.value())});
    const platform::LocalizedCollator& collator = platform::LocalizedCollator::current();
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

PluginLibrary::VisualScope PluginLibrary::visualScope(const QList<AudioPlugin>& plugins) const {
    if (hiddenItems_.isEmpty())
        return {plugins, {}};
    QSet<QString> shownFamilies;
    for (const AudioPlugin& plugin : plugins) {
        if (!hiddenItems_.hiddenReason(plugin))
            shownFamilies.insert(plugin.familyKey());
    }
    VisualScope scope;
    for (const AudioPlugin& plugin : plugins)
        (shownFamilies.contains(plugin.familyKey()) ? scope.visible : scope.hidden).append(plugin);
    return scope;
}

std::optional<QString> PluginLibrary::hiddenExcludedText(const QList<AudioPlugin>& hidden) {
    const int count = familyCount(hidden);
    if (count == 0)
        return std::nullopt;
    return QStringLiteral("%1 %2 %3")
        .arg(Plural::counted(count, QStringLiteral("plugin")), Plural::word(count, QStringLiteral("masqué")),
             Plural::word(count, QStringLiteral("non concerné")));
}

} // namespace orvane
