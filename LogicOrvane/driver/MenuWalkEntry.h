#pragma once
// One item found by the driver's breadth-first walk of a Logic menu: the item, the path of the
// menu that holds it (the walk's starting path and the titles of the submenus opened on the way,
// shared by that menu's items), its title and the key of its title, the depth of that menu (0
// for the starting menu), and whether the walk opened the item's submenu.

#include "OrvaneCore/insertion/AXNode.h"

#include <QStringList>

namespace orvane::logic {

struct MenuWalkEntry {
    AXNode item;
    QStringList menuPath;
    QString title;
    int depth = 0;
    QString key;
    // The walk opened the item's submenu and read it: a folder, not a plug-in.
    bool opened = false;

    // The menu's path, the item's own title last.
    QStringList path() const {
        QStringList path = menuPath;
        path.append(title);
        return path;
    }

    bool operator==(const MenuWalkEntry&) const = default;
};

} // namespace orvane::logic
