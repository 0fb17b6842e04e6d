#pragma once
// What an edition tells the Hub about its picture capture: which process wrote it, whether a
// capture runs there, a short description, and when it was written.

#include <QDateTime>
#include <QString>
#include <optional>

namespace orvane::family {

struct CaptureActivityRecord {
    qint32 pid = 0;
    bool captureRunning = false;
    std::optional<QString> label;
    QDateTime updated;

    bool operator==(const CaptureActivityRecord&) const = default;
};

} // namespace orvane::family
