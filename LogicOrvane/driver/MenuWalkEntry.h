#pragma once
// One item found by the driver's breadth-first walk of a Logic menu: the item, its path (the
// walk's starting path, the titles of the submenus opened on the way, the item's own title last)
// and the depth of the menu that holds it (0 for the starting menu), with the key of its title.

#include "OrvaneCore/insertion/AXNode.h"

#include <QStringList>

namespace orvane::logic {

struct MenuWalkEntry {
    AXNode item;
    QStringList path;
    int depth = 0;
    QString key;

    bool operator==(const MenuWalkEntry&) const = default;
};

} // namespace orvane::logic
