#pragma once
// A menu's titled items with their titles and the keys the name match compares, read once so that
// the plug-in search matches every alias, in both of its passes, without reading them again.

#include "LogicOrvane/driver/LogicNames.h"
#include "OrvaneCore/insertion/AXNode.h"

#include <QList>
#include <QStringList>

namespace orvane::logic {

struct KeyedMenuItems {
    explicit KeyedMenuItems(QList<AXNode> items);

    QList<AXNode> titled;
    QStringList titles;
    NameKeys keys;
};

} // namespace orvane::logic
