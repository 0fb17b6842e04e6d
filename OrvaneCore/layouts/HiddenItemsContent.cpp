/*
 * Turns the plug-in list and the hidden-items store into rows for four sections and a summary.
 * make walks the plug-ins once, counting them by type and manufacturer, noting which families
 * still have a visible member and which hidden keys are present in the library. The rows are then
 * built from the store's entries, with those counts and keys supplying their details. showAgain
 * goes the other way, from a row back to the store. The content is a snapshot, so make must run
 * again to reflect a change in the store.
 */
#include "OrvaneCore/layouts/HiddenItemsContent.h"

#include "OrvaneCore/library/HiddenItemsStore.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/library/PluginListKeys.h"
#include "OrvaneCore/model/Plural.h"
#include "platform/text/LocalizedCollator.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <vector>

namespace orvane {

namespace {

using Row = HiddenItemsContent::Row;
using Section = HiddenItemsContent::Section;

// One sort key a row, since a thousand hidden plug-ins would otherwise be collated again and again.
void sortByTitle(QList<Row>& rows) {
    const platform::LocalizedCollator& collator = platform::LocalizedCollator::current();
    std::vector<std::pair<platform::LocalizedCollator::SortKey, Row>> keyed;
    keyed.reserve(rows.size());
    // std::move is only a cast here: the sort key is computed from the title before the pair's
    // constructor takes the row's contents.
    for (Row& row : rows)
        keyed.emplace_back(collator.sortKey(row.title), std::move(row));
    // Only the keys are compared, as Row defines equality but no order. Rows with equal keys keep
    // their incoming order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    rows.clear();
    for (auto& [key, row] : keyed)
        rows.append(std::move(row));
}

// Hidden keys may be component keys or visual-key overrides, so both count as installed.
QList<Row> pluginRows(Section section, const QHash<QString, QString>& entries, const QSet<QString>& installed) {
    QList<Row> rows;
    rows.reserve(entries.size());
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        Row row{.section = section, .id = it.key(), .title = it.value(), .detail = std::nullopt};
        // An entry stays listed when no plug-in in the library carries its key, so it can still be
        // shown again; the detail tells it apart.
        if (!installed.contains(it.key()))
            row.detail = QStringLiteral("non installé");
        rows.append(row);
    }
    sortByTitle(rows);
    return rows;
}

} // namespace

HiddenItemsContent HiddenItemsContent::make(const QList<AudioPlugin>& all, const HiddenItemsStore& hidden) {
    HiddenItemsContent content;
    content.isEmpty = hidden.isEmpty();
    // With nothing hidden, the sections stay empty and the walk over the plug-ins is skipped.
    if (content.isEmpty) {
        content.summary = summaryText(0, int(all.size()));
        return content;
    }

    // The per-plug-in lists in `keys` are read with the index of `all`, so they must come from
    // this same list in this same order.
    const std::shared_ptr<const PluginListKeys> keys = PluginListKeys::of(all);
    // Indexed by the type's enum value, which must therefore stay below the number of cases.
    std::array<int, PluginType::allCases.size()> byType{};
    std::vector<int> byManufacturer(std::size_t(keys->manufacturers().size()), 0);
    // Family number -> whether one of its members is visible.
    std::vector<bool> familyShown(std::size_t(keys->familyNumbers()), false);
    int shownFamilies = 0;
    // The hidden keys that a plug-in of the library carries.
    QSet<QString> installed;
    const std::vector<bool> hiddenFlags = hidden.hiddenFlags(all, *keys);
    const QHash<QString, QString>& byHand = hidden.plugins();
    const QHash<QString, QString>& byUAD = hidden.uadProfilePlugins();
    const auto isHiddenKey = [&](const QString& key) { return byHand.contains(key) || byUAD.contains(key); };
    const bool anyKey = !byHand.isEmpty() || !byUAD.isEmpty();
    for (qsizetype i = 0; i < all.size(); ++i) {
        const AudioPlugin& plugin = all.at(i);
        // The type and manufacturer counts include hidden and visible plug-ins alike, so they come
        // before any test of visibility.
        ++byType[std::size_t(PluginType::Value(plugin.effectiveType()))];
        ++byManufacturer[std::size_t(keys->manufacturerNumbers()[std::size_t(i)])];
        const auto family = std::size_t(keys->families()[std::size_t(i)]);
        // A family counts once, at its first visible member. If its VST3 is hidden but its Audio
        // Unit is not, the family still counts as shown.
        if (!hiddenFlags[std::size_t(i)] && !familyShown[family]) {
            familyShown[family] = true;
            ++shownFamilies;
        }
        // When only types or manufacturers are hidden, there are no keys to look for. The counting
        // above must still happen for each plug-in, so this test comes after it.
        if (!anyKey)
            continue;
        if (const QString& key = keys->componentKeys().at(i); isHiddenKey(key))
            installed.insert(key);
        if (plugin.visualKeyOverride && isHiddenKey(*plugin.visualKeyOverride))
            installed.insert(*plugin.visualKeyOverride);
    }
    // With three families, one of them hidden entirely, shownFamilies is 2 and the summary reports
    // 3 - 2 = 1.
    content.summary = summaryText(keys->familyCount() - shownFamilies, int(all.size()));
    // The store holds manufacturers by name while the walk counted them by number, so the counts
    // are filed again under the names.
    QHash<QString, int> countByManufacturer;
    for (qsizetype m = 0; m < keys->manufacturers().size(); ++m)
        countByManufacturer.insert(keys->manufacturers().at(m), byManufacturer[std::size_t(m)]);

    // Walking the enum's cases rather than the store's set gives these rows a fixed order without
    // sorting.
    for (PluginType::Value value : PluginType::allCases) {
        const PluginType type(value);
        if (!hidden.types().contains(type))
            continue;
        content.types.append({.section = Section::types,
                              .id = QString::fromLatin1(PluginType::rawValues[std::size_t(value)]),
                              .title = type.label(),
                              .detail = countText(byType[std::size_t(value)]),
                              .type = type});
    }
    // A hidden manufacturer that has no plug-in in the library gets the default count of 0, shown
    // as "0 plugins".
    for (const QString& name : hidden.manufacturers())
        content.manufacturers.append({.section = Section::manufacturers,
                                      .id = name,
                                      .title = name,
                                      .detail = countText(countByManufacturer.value(name))});
    sortByTitle(content.manufacturers);
    content.plugins = pluginRows(Section::plugins, hidden.plugins(), installed);
    content.uadProfile = pluginRows(Section::uadProfile, hidden.uadProfilePlugins(), installed);
    return content;
}

HiddenItemsContent HiddenItemsContent::of(const PluginLibrary& library, const HiddenItemsStore& hidden) {
    return make(library.plugins(), hidden);
}

QString HiddenItemsContent::countText(int count) {
    return count == 1 ? QStringLiteral("1 plugin") : QStringLiteral("%1 plugins").arg(count);
}

QString HiddenItemsContent::summaryText(int hiddenFamilies, int total) {
    return QStringLiteral("%1 %2 sur %3")
        .arg(Plural::counted(hiddenFamilies, QStringLiteral("plugin")),
             Plural::word(hiddenFamilies, QStringLiteral("masqué")), QString::number(total));
}

void HiddenItemsContent::showAgain(HiddenItemsStore& hidden, const Row& row) {
    // A type is passed back as the row's `type`, since its id is only the raw text; the other
    // sections need the id alone. The section also tells entries hidden by hand from those of the
    // UAD profile, which the store removes through different calls.
    switch (row.section) {
    case Section::types:
        hidden.setType(false, row.type);
        return;
    case Section::manufacturers:
        hidden.setManufacturer(false, row.id);
        return;
    case Section::plugins:
        hidden.unhidePlugin(row.id);
        return;
    case Section::uadProfile:
        hidden.unhideUADProfilePlugin(row.id);
        return;
    }
}

} // namespace orvane
