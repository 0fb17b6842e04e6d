#pragma once
// The switch of the Control + keypad digit global hot keys, with the warning naming the digits
// another application holds. The bar's header lays the two side by side; the menu-bar menu
// shows them as two items.

#include "OrvaneCore/favorites/NumpadSlotsStore.h"
#include "platform/MenuItem.h"

#include <QList>
#include <QString>
#include <optional>

namespace orvane {

class NumpadGlobalToggle {
public:
    NumpadGlobalToggle() = delete;

    // The bar's title for the switch.
    static QString barTitle() { return QStringLiteral("Ctrl + pavé global"); }
    static QString help() {
        return QStringLiteral(
            "Déclencher les emplacements avec Ctrl + pavé numérique, même quand le panneau rapide est "
            "fermé");
    }

    // Shown only while the hot keys are on and some digit was refused.
    static std::optional<QString> warning(const NumpadSlotsStore& store = NumpadSlotsStore::shared());
    // The switch, then the warning as a text line when there is one.
    static QList<platform::MenuItem> items(const QString& title, NumpadSlotsStore& store = NumpadSlotsStore::shared());
};

} // namespace orvane
