/*
 * Puts the entries of GroupMenuItems first and, below a separator if there are any, one that
 * prompts for a new group, whose action copies the plug-in but refers to the store, which must
 * outlive it.
 */
#include "OrvaneCore/cards/AddToGroupMenu.h"

#include "OrvaneCore/cards/GroupMenuItems.h"

namespace orvane {

using platform::MenuItem;

QList<MenuItem> AddToGroupMenu::items(const AudioPlugin& plugin, FavoriteGroupsStore& groups) {
    QList<MenuItem> items = GroupMenuItems::items(plugin, std::nullopt, groups);
    if (!items.isEmpty())
        items.append(MenuItem::separator());
    items.append(MenuItem::button(QStringLiteral("Nouveau groupe…"),
                                  [&groups, plugin] { groups.promptNewGroup(std::nullopt, plugin); }));
    return items;
}

MenuItem AddToGroupMenu::submenu(const AudioPlugin& plugin, FavoriteGroupsStore& groups) {
    return MenuItem::submenu(title(), items(plugin, groups));
}

} // namespace orvane
