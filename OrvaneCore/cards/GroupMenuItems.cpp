/*
 * Walks the favourite groups depth first and turns them into menu items whose actions hold the
 * store by reference, so the store must outlive the menu.
 */
#include "OrvaneCore/cards/GroupMenuItems.h"

#include "OrvaneCore/favorites/FavoriteGroup.h"

namespace orvane {

using platform::MenuItem;

QList<MenuItem> GroupMenuItems::items(const AudioPlugin& plugin, const std::optional<QUuid>& parentID,
                                      FavoriteGroupsStore& groups) {
    const QString key = plugin.componentKey();
    QList<MenuItem> entries;
    for (const FavoriteGroup& group : groups.children(parentID)) {
        const bool member = group.keys.contains(key);
        // The target state is fixed while the menu is built: a ticked group removes the plug-in,
        // an unticked one adds it.
        auto switchMembership = [&groups, plugin, member, id = group.id] { groups.setMembership(!member, plugin, id); };
        if (!groups.hasChildren(group.id)) {
            entries.append(MenuItem::toggle(group.name, member, switchMembership));
            continue;
        }
        QList<MenuItem> content = {
            MenuItem::toggle(QStringLiteral("Dans « ") + group.name + QStringLiteral(" » directement"), member,
                             switchMembership),
            MenuItem::separator()};
        // Ends at groups without children, so the parent links must form no cycle.
        content.append(GroupMenuItems::items(plugin, group.id, groups));
        content.append(MenuItem::separator());
        content.append(MenuItem::button(QStringLiteral("Nouveau sous-groupe…"),
                                        [&groups, plugin, id = group.id] { groups.promptNewGroup(id, plugin); }));
        // A plug-in held only by a nested group ticks the submenus above it while their own
        // toggles stay off.
        const QString title =
            groups.keysInSubtree(group.id).contains(key) ? group.name + QStringLiteral("  ✓") : group.name;
        entries.append(MenuItem::submenu(title, content));
    }
    return entries;
}

} // namespace orvane
