#pragma once
// What the classification of Logic's candidate windows found: the plug-in window, if any, and why
// each candidate examined before it was passed over. Made by LogicWindowFinder.

#include "LogicOrvane/capture/LogicWindow.h"

#include <QHash>
#include <QString>
#include <optional>

namespace orvane::logic {

struct LogicWindowScan {
    std::optional<LogicWindow> pluginWindow;
    // By window number; candidates after the chosen one have none.
    QHash<quint32, QString> reasons;

    bool operator==(const LogicWindowScan&) const = default;
};

} // namespace orvane::logic
