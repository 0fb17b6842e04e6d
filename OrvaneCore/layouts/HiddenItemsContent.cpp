#include "OrvaneCore/layouts/HiddenItemsContent.h"

#include "OrvaneCore/library/HiddenItemsStore.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/model/Plural.h"
#include "platform/text/LocalizedCollator.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace orvane {

namespace {

using Row = HiddenItemsContent::Row;
using Section = HiddenItemsContent::Section;

// One sort key a row, since a thousand hidden plug-ins would otherwise be collated again and again.
void sortByTitle(QList<Row>& rows) {
    const platform::LocalizedCollator& collator = platform::LocalizedCollator::current();
    std::vector<std::pair<platform::LocalizedCollator::SortKey, Row>> keyed;
    keyed.reserve(rows.size());
    for (Row& row : rows)
        keyed.emplace_back(collator.sortKey(row.title), std::move(row));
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
    if (content.isEmpty) {
        content.summary = summaryText(0, int(all.size()));
        return content;
    }

    QHash<PluginType, int> byType;
    QHash<QString, int> byManufacturer;
    // Family key -> whether one of its members is visible.
    QHash<QString, bool> familyShown;
    // The hidden keys that a plug-in of the library carries.
    QSet<QString> installed;
    QSet<QString> hiddenKeys;
    for (const QHash<QString, QString>* entries : {&hidden.plugins(), &hidden.uadProfilePlugins()})
        for (auto it = entries->cbegin(); it != entries->cend(); ++it)
            hiddenKeys.insert(it.key());
    for (const AudioPlugin& plugin : all) {
        ++byType[plugin.effectiveType()];
        if (hidden.isManufacturerHidden(plugin.manufacturer))
            ++byManufacturer[plugin.manufacturer];
        const QString key = plugin.componentKey();
        bool& shown = familyShown[plugin.familyKey()];
        shown = shown || !hidden.hiddenReason(plugin, key);
        if (hiddenKeys.isEmpty())
            continue;
        if (hiddenKeys.contains(key))
            installed.insert(key);
        if (plugin.visualKeyOverride && hiddenKeys.contains(*plugin.visualKeyOverride))
            installed.insert(*plugin.visualKeyOverride);
    }
    const int hiddenFamilies = int(std::count(familyShown.cbegin(), familyShown.cend(), false));
    content.summary = summaryText(hiddenFamilies, int(all.size()));

    for (PluginType::Value value : PluginType::allCases) {
        const PluginType type(value);
        if (!hidden.types().contains(type))
            continue;
        content.types.append({.section = Section::types,
                              .id = QString::fromLatin1(PluginType::rawValues[std::size_t(value)]),
                              .title = type.label(),
                              .detail = countText(byType.value(type)),
                              .type = type});
    }
    for (const QString& name : hidden.manufacturers())
        content.manufacturers.append({.section = Section::manufacturers,
                                      .id = name,
                                      .title = name,
                                      .detail = countText(byManufacturer.value(name))});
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
