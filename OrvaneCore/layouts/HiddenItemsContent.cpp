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

void sortByTitle(QList<Row>& rows) {
    const platform::LocalizedCollator& collator = platform::LocalizedCollator::current();
    std::stable_sort(rows.begin(), rows.end(),
                     [&collator](const Row& a, const Row& b) { return collator.lessThan(a.title, b.title); });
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

HiddenItemsContent HiddenItemsContent::make(const QList<AudioPlugin>& all, int hiddenFamilies,
                                            const HiddenItemsStore& hidden) {
    HiddenItemsContent content;
    content.isEmpty = hidden.isEmpty();
    content.summary = summaryText(hiddenFamilies, int(all.size()));
    if (content.isEmpty)
        return content;

    QHash<PluginType, int> byType;
    QHash<QString, int> byManufacturer;
    QSet<QString> installed;
    const bool listsPlugins = !hidden.plugins().isEmpty() || !hidden.uadProfilePlugins().isEmpty();
    for (const AudioPlugin& plugin : all) {
        ++byType[plugin.effectiveType()];
        ++byManufacturer[plugin.manufacturer];
        if (listsPlugins) {
            installed.insert(plugin.componentKey());
            installed.insert(plugin.visualKey());
        }
    }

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
    const QList<AudioPlugin> all = library.plugins();
    const int hiddenFamilies = PluginLibrary::familyCount(all) - PluginLibrary::familyCount(library.visiblePlugins());
    return make(all, hiddenFamilies, hidden);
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
