/*
 * Gathers a rack module's texts and badges from its family and the stores. groupIndex() flattens
 * the groups once, and make() follows the index for each variant's key to find the family's groups
 * without searching every group's keys. The index passed to make() must be built from the same
 * groups, or badges can go missing.
 */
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
    index.heads.reserve(filed);
    // One more than the filed keys, for the end marker at position 0; repeated keys only make the
    // reserve too large.
    index.entries.reserve(filed + 1);
    for (const FavoriteGroup& group : groups.groups())
        for (const QString& key : group.keys) {
            // operator[] creates a new key with 0, the end marker. The reference stays valid
            // through the append, which grows the list and not the hash.
            qsizetype& head = index.heads[key];
            // A key filed twice in one group heads its chain with that group already.
            if (head != 0 && index.entries.at(head).group == group.id)
                continue;
            // The new entry goes in front. A key in group A and then B gives entry 1 {A, 0} and
            // entry 2 {B, 1}; its head is 2 and the walk meets B, then A.
            index.entries.append({group.id, head});
            head = index.entries.size() - 1;
        }
    return index;
}

RackModuleContent RackModuleContent::make(const PluginFamily& family, const HiddenItemsStore& hiddenItems,
                                          const FavoriteGroupsStore& groups, const GroupIndex& index) {
    RackModuleContent content{.family = family, .hidden = hiddenItems.hiddenReasonForFamily(family.variants)};
    // A set, so two variants filed in the same group yield one badge.
    QSet<QUuid> ids;
    for (const AudioPlugin& variant : family.variants)
        for (qsizetype entry = index.heads.value(variant.componentKey()); entry != 0;
             entry = index.entries.at(entry).next)
            ids.insert(index.entries.at(entry).group);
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
    // Selection wins over hover; a module with neither keeps a width of 1 at opacity 0.
    if (selected)
        return {2, 0.85};
    return {1, hovering ? 0.4 : 0.0};
}

QStringList RackModuleContent::tagBadges() const {
    // mid() returns what there is when the family has fewer than four tags.
    return representative().tags.mid(0, shownTags);
}

std::optional<QString> RackModuleContent::overflowText() const {
    const qsizetype count = representative().tags.size();
    if (count <= shownTags)
        return std::nullopt;
    // Six tags show four badges and "+2".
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
