#pragma once
// What one out-of-process capture run keeps while it goes, on its own thread and nowhere else:
// the work list and position, the time-out waiting for its verdict, the retries, the recycle
// and stall counters and why the run stopped early.

#include "OrvaneCore/capture/CaptureTask.h"
#include "OrvaneCore/model/AudioPlugin.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace orvane {

struct VisualCaptureRunState {
    using Failure = std::pair<AudioPlugin, QString>; // the plug-in and its failure text

    QList<AudioPlugin> work;
    qsizetype position = 0;
    qsizetype inputCount = 0;
    bool batch = true;
    std::optional<Failure> pendingTimeout;
    QList<Failure> retryQueue;
    QSet<QString> retriedKeys;
    QStringList dawMarkedNames;
    int recycleCount = 0;
    int capturesSinceRecycle = 0;
    int stallRecoveries = 0;
    bool probeAvailable = false;
    std::optional<QString> stopReason;
    CaptureTask task;
};

} // namespace orvane
