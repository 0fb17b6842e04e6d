/*
 * Builds the menu that assigns a plug-in to a numeric keypad digit. Titles and check marks are
 * read from the store when the menu is built, while the items' actions change the store when
 * chosen.
 */
#include "OrvaneCore/layouts/NumpadAssignMenu.h"

namespace orvane {

using platform::MenuItem;

QString NumpadAssignMenu::title(const AudioPlugin& plugin, const NumpadSlotsStore& store) {
    const QString base = QStringLiteral("Assigner au pavé numérique…");
    const std::optional<qint64> digit = store.digit(plugin);
    return digit ? QStringLiteral("%1 (%2)").arg(base, QString::number(*digit)) : base;
}

QList<MenuItem> NumpadAssignMenu::items(const AudioPlugin& plugin, NumpadSlotsStore& store) {
    QList<MenuItem> items;
    const QString key = plugin.componentKey();
    for (int digit : NumpadSlotsStore::digits()) {
        const std::optional<NumpadSlot> slot = store.slot(digit);
        // Matched by component key, so the name stored in the slot plays no part.
        const bool checked = slot && slot->componentKey == key;
        const QString title =
            QStringLiteral("%1   —   %2").arg(QString::number(digit), slot ? slot->name : QStringLiteral("Vide"));
        // The plug-in is captured by value because the action can run after this function returns;
        // the store is captured by reference and must outlive the menu. Choosing the checked digit
        // empties its slot.
        items << MenuItem::toggle(title, checked, [&store, plugin, digit, checked] {
            if (checked)
                store.clear(digit);
            else
                store.assign(plugin, digit);
        });
    }
    if (store.digit(plugin)) {
        // Looked up again when chosen: the menu may have stayed open across a change.
        items << MenuItem::separator()
              << MenuItem::button(QStringLiteral("Retirer du pavé numérique"),
                                  [&store, plugin] { store.clear(plugin); });
    }
    return items;
}

MenuItem NumpadAssignMenu::submenu(const AudioPlugin& plugin, NumpadSlotsStore& store) {
    return MenuItem::submenu(title(plugin, store), items(plugin, store));
}

} // namespace orvane
