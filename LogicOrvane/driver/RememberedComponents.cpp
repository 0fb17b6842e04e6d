/*
 * Answers from two lists of component keys in the user defaults. Nothing is cached here: a
 * question reads the stored list again, and the changes go through remember(), which rewrites a
 * list when its content changes.
 */
#include "LogicOrvane/driver/RememberedComponents.h"

#include <QSet>
#include <QStringList>
#include <algorithm>

namespace orvane::logic {

RememberedComponents::RememberedComponents(platform::UserDefaults& defaults) : defaults_(defaults) {}

bool RememberedComponents::isStereoOnly(const QString& componentKey) const {
    return defaults_.stringArray(stereoOnlyKeysSetting()).contains(componentKey);
}

void RememberedComponents::rememberStereoOnly(const QString& componentKey) const {
    remember(stereoOnlyKeysSetting(), componentKey, true);
}

bool RememberedComponents::isLegacyMenu(const QString& componentKey) const {
    return defaults_.stringArray(legacyMenuKeysSetting()).contains(componentKey);
}

void RememberedComponents::rememberLegacyMenu(const QString& componentKey) const {
    remember(legacyMenuKeysSetting(), componentKey, true);
}

void RememberedComponents::forgetLegacyMenu(const QString& componentKey) const {
    remember(legacyMenuKeysSetting(), componentKey, false);
}

void RememberedComponents::remember(const QString& setting, const QString& componentKey, bool present) const {
    const QStringList stored = defaults_.stringArray(setting);
    QSet<QString> keys(stored.cbegin(), stored.cend());
    // Adding is a change when the key is missing, removing when it is there. Otherwise nothing is
    // written, so repeated calls leave the defaults alone.
    const bool changed = present ? !keys.contains(componentKey) : keys.contains(componentKey);
    if (!changed)
        return;
    if (present)
        keys.insert(componentKey);
    else
        keys.remove(componentKey);
    // A QSet has no dependable order: sorting makes the same keys give the same stored list.
    QStringList sorted(keys.cbegin(), keys.cend());
    std::sort(sorted.begin(), sorted.end());
    defaults_.set(setting, sorted);
}

} // namespace orvane::logic
