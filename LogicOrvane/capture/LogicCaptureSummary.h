#pragma once
// The closing sentence of a batch capture inside Logic, from the run's counts.

#include <QString>
#include <optional>

namespace orvane::logic {

struct LogicCaptureSummary {
    std::optional<QString> stopReason{};
    bool cancelled = false;
    int succeeded = 0;
    int failed = 0;
    // Pictures taken from another variant, counted among `succeeded`.
    int reused = 0;
    int surroundSkipped = 0;
    int ignored = 0;

    QString text() const;
};

} // namespace orvane::logic
