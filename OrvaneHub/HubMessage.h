#pragma once
// The one message the Hub shows: its level, its French text and when it was posted. The tiles
// window shows it in its banner; warnings and errors may also be alerts.

#include <QDateTime>
#include <QString>

namespace orvane::hub {

struct HubMessage {
    enum class Level { info, warning, error };

    Level level = Level::info;
    QString text;
    QDateTime date;

    bool operator==(const HubMessage&) const = default;
};

} // namespace orvane::hub
