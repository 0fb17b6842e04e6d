/*
 * Turns the setting into its French label, and a stored raw text back into the setting through the
 * defaults passed in.
 */
#include "OrvaneCore/quick/QuickPanelPosition.h"

#include "platform/UserDefaults.h"

namespace orvane {

QString QuickPanelPosition::title() const {
    return value_ == cursor ? QStringLiteral("Près du curseur") : QStringLiteral("Centre de l'écran");
}

QuickPanelPosition QuickPanelPosition::stored(const platform::UserDefaults& defaults) {
    return fromRaw(defaults.string(defaultsKey)).value_or(center);
}

} // namespace orvane
