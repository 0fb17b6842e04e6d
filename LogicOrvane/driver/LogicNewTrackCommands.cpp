/*
 * Builds one menu toggle whose action writes the opposite of the value read at building time, so
 * the items must be built again after a switch.
 */
#include "LogicOrvane/driver/LogicNewTrackCommands.h"

#include "LogicOrvane/driver/LogicAlerts.h"

namespace orvane::logic {

QList<platform::MenuItem> LogicNewTrackCommands::items(platform::UserDefaults& defaults) {
    const QString key = LogicAlerts::alwaysCreateSetting();
    const bool alwaysCreate = defaults.boolValue(key);
    // The defaults are captured by reference and must outlive the item.
    return {platform::MenuItem::toggle(
        QStringLiteral(
            "Instrument sur une pile, une piste audio, aux ou de sortie : toujours créer une nouvelle piste"),
        alwaysCreate, [&defaults, key, alwaysCreate] { defaults.set(key, !alwaysCreate); })};
}

} // namespace orvane::logic
