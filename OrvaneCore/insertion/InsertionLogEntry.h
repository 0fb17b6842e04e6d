#pragma once
// One line of the insertion journal: when it was logged, its level and the caller's text.
// InsertionCenter keeps them; the journal window lists them by `id`, the exports write them out.

#include "OrvaneCore/model/LogLevel.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

namespace orvane {

struct InsertionLogEntry {
    QUuid id{};
    QDateTime date{};
    LogLevel level{};
    QString message{};

    bool operator==(const InsertionLogEntry&) const = default;
};

} // namespace orvane
