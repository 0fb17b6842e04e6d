#include "OrvaneCore/layouts/RackModuleContent.h"
#include "OrvaneCore/favorites/FavoriteGroupsStore.h"
#include "family/French.h"
#include "platform/text/LocalizedCollator.h"

#include <QSet>

namespace orvane {

RackModuleContent::GroupIndex RackModuleContent::groupIndex(const FavoriteGroupsStore& groups) {
    qsizetype filed = 0;
    for (const FavoriteGroup& group : groups.groups())
        filed += group.keys.size();
    GroupIndex index;
    index.reserve(filed);
    for (const FavoriteGroup& group : groups.groups())
        for (const QString& key : group.keys) {
            QList<QUuid>& ids = index[key];
            // A key filed twice in one group is met again before the next group.
            if (ids.isEmpty() || ids.constLast() != group.id)
                ids << group.id;
        }
    return index;
}

RackModuleContent RackModuleContent::make(const PluginFamily& family, const HiddenItemsStore& hiddenItems,
                                          const FavoriteGroupsStore& groups, const GroupIndex& index) {
    RackModuleContent content{.family = family, .hidden = hiddenItems.hiddenReasonForFamily(family.variants)};
    QSet<QUuid> ids;
    for (const AudioPlugin& variant : family.variants)
        for (const QUuid& id : index.value(variant.componentKey()))
            ids.insert(id);
    // In the groups' stored order, then sorted by their paths.
    for (const FavoriteGroup& group : groups.groups()) {
        if (!ids.contains(group.id))
            continue;
        QStringList names;
        for (const FavoriteGroup& step : groups.path(group.id))
            names << step.name;
        content.groupPaths << names.join(QStringLiteral(" › "));
    }
    content.groupPaths = platform::LocalizedCollator::current().sorted(content.groupPaths);
    return content;
}

RackModuleContent::Ring RackModuleContent::ring(bool selected, bool hovering) {
    if (selected)
        return {2, 0.85};
    return {1, hovering ? 0.4 : 0.0};
}

QStringList RackModuleContent::tagBadges() const {
    return representative().tags.mid(0, shownTags);
}

std::optional<QString> RackModuleContent::overflowText() const {
    const qsizetype count = representative().tags.size();
    if (count <= shownTags)
        return std::nullopt;
    return QStringLiteral("+%1").arg(count - shownTags);
}

QString RackModuleContent::overflowHelp() const {
    return representative().tags.join(QStringLiteral(", "));
}

QString RackModuleContent::tooltip(const QString& dawDisplayName) const {
    const AudioPlugin plugin = representative();
    return title() + QStringLiteral(" — ") + plugin.manufacturer +
           QStringLiteral("\nDouble-clic ou Entrée pour insérer dans ") + dawDisplayName + QLatin1Char('\n') +
           plugin.bundleURL.path();
}

QString RackModuleContent::insertHelp(const QString& dawDisplayName) const {
    return QStringLiteral("Insérer « ") + representative().name + QStringLiteral(" » sur la tranche sélectionnée ") +
           French::de(dawDisplayName);
}

} // namespace orvane
