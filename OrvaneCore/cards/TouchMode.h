#pragma once
// The main window's "touchMode" setting, which enlarges targets, paddings and spacing in the
// card views. Read at each use, so a change shows at the next redraw.

#include "platform/UserDefaults.h"

namespace orvane {

class TouchMode {
public:
    TouchMode() = delete;

    static inline const QString defaultsKey = QStringLiteral("touchMode");

    static bool isOn(const platform::UserDefaults& defaults = platform::UserDefaults::standard()) {
        return defaults.boolValue(defaultsKey, false);
    }
};

} // namespace orvane
