#pragma once
// "Assigner au pavé numérique…": the ten digits as check items for one plug-in, in the plug-in's
// context menu, checking a digit moving the plug-in there.

#include "OrvaneCore/favorites/NumpadSlotsStore.h"
#include "OrvaneCore/model/AudioPlugin.h"
#include "platform/MenuItem.h"

#include <QList>

namespace orvane {

class NumpadAssignMenu {
public:
    NumpadAssignMenu() = delete;

    // Ends with the plug-in's digit in parentheses when it has one.
    static QString title(const AudioPlugin& plugin, const NumpadSlotsStore& store = NumpadSlotsStore::shared());
    static QList<platform::MenuItem> items(const AudioPlugin& plugin,
                                           NumpadSlotsStore& store = NumpadSlotsStore::shared());
    static platform::MenuItem submenu(const AudioPlugin& plugin, NumpadSlotsStore& store = NumpadSlotsStore::shared());
};

} // namespace orvane
