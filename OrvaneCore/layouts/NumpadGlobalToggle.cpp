/*
 * Reads the global hot key state and the refused digits from a NumpadSlotsStore on every call and
 * turns them into menu items; nothing is kept here.
 */
#include "OrvaneCore/layouts/NumpadGlobalToggle.h"

#include <QStringList>

namespace orvane {

using platform::MenuItem;

std::optional<QString> NumpadGlobalToggle::warning(const NumpadSlotsStore& store) {
    const QList<int>& digits = store.unavailableGlobalDigits();
    if (!store.globalHotKeysEnabled() || digits.isEmpty())
        return std::nullopt;
    QStringList listed;
    for (int digit : digits)
        listed << QString::number(digit);
    // Both values go in with one arg() call: digits 3 and 7 give "pavé 3, 7 déjà utilisés".
    return QStringLiteral("⚠︎ Ctrl + pavé %1 déjà %2 par une autre app")
        .arg(listed.join(QStringLiteral(", ")),
             digits.size() > 1 ? QStringLiteral("utilisés") : QStringLiteral("utilisé"));
}

QList<MenuItem> NumpadGlobalToggle::items(const QString& title, NumpadSlotsStore& store) {
    // The action holds the store by reference, so the store must outlive the item; it flips the
    // value found at the click.
    MenuItem toggle = MenuItem::toggle(title, store.globalHotKeysEnabled(),
                                       [&store] { store.setGlobalHotKeysEnabled(!store.globalHotKeysEnabled()); });
    toggle.help = help();
    QList<MenuItem> items{toggle};
    if (const std::optional<QString> text = warning(store)) {
        MenuItem line = MenuItem::text(*text);
        line.help = help();
        items << line;
    }
    return items;
}

} // namespace orvane
