#pragma once
// LogicOrvane's own command of the application menu: whether an instrument that the selected
// track cannot take goes on a new software-instrument track without asking (the setting that
// the new-track alert's check box also sets).

#include "platform/MenuItem.h"
#include "platform/UserDefaults.h"

#include <QList>

namespace orvane::logic {

class LogicNewTrackCommands {
public:
    LogicNewTrackCommands() = delete;

    // One toggle showing the setting as it is now; switching it writes the other value.
    static QList<platform::MenuItem> items(platform::UserDefaults& defaults = platform::UserDefaults::standard());
};

} // namespace orvane::logic
