#pragma once
// The favourite groups below one parent as menu items: a toggle per group without children, a
// submenu per group with children, recursively. The content of AddToGroupMenu.

#include "OrvaneCore/favorites/FavoriteGroupsStore.h"
#include "OrvaneCore/model/AudioPlugin.h"
#include "platform/MenuItem.h"

#include <QList>
#include <QUuid>
#include <optional>

namespace orvane {

class GroupMenuItems {
public:
    GroupMenuItems() = delete;

    // Toggles follow a group's own keys; a submenu's "  ✓" follows its whole subtree.
    static QList<platform::MenuItem> items(const AudioPlugin& plugin, const std::optional<QUuid>& parentID,
                                           FavoriteGroupsStore& groups = FavoriteGroupsStore::shared());
};

} // namespace orvane
