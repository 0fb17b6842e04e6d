#pragma once
// Watches, while the program runs, whether OrvaneBridge answers in a running Live: a probe every
// 5 s on a worker, and one on demand before an insertion is refused. Once Live and the program
// have both run 60 s, a silent script raises the warning of the core's warning centre; an answer
// or Live quitting withdraws it. Journals transitions only. Main thread.

#include "AbletonOrvane/bridge/BridgeClient.h"
#include "OrvaneCore/insertion/DAWWarning.h"
#include "OrvaneCore/insertion/DAWWarningCenter.h"
#include "platform/Clock.h"
#include "platform/MainQueue.h"
#include "platform/Workspace.h"

#include <QDateTime>
#include <optional>

namespace orvane::live {

class BridgeMonitor {
public:
    enum class Outcome { listening, silent, liveNotRunning };

    static constexpr auto tickInterval = std::chrono::seconds(5);
    static constexpr qint64 graceSeconds = 60;
    static constexpr double probeTimeout = 0.5;

    // `startDate` is the program's start (appStartDate() in the program).
    BridgeMonitor(BridgeClient client, DAWWarningCenter& center, BridgeClient::Journal journal, QDateTime startDate,
                  platform::MainQueue& queue = platform::MainQueue::shared(),
                  platform::Clock& clock = platform::Clock::shared(),
                  const platform::Workspace& workspace = platform::Workspace::shared());
    BridgeMonitor(const BridgeMonitor&) = delete;
    BridgeMonitor& operator=(const BridgeMonitor&) = delete;

    // Installs the centre's re-check, starts the 5 s ticks and ticks once; a second call does nothing.
    void start();
    // A periodic probe on a worker; nothing while the previous one runs.
    void tick();
    // A probe on the calling (main) thread, blocking for about 0.5 s at most. A periodic probe
    // started before it is not evaluated, so it cannot bring back a stale state.
    void checkNow();
    void evaluate(Outcome outcome, const std::optional<QDateTime>& launchDate);

    bool isProbing() const { return probeInFlight_; }

    static DAWWarning bridgeSilenceWarning();

private:
    // Live's launch date (the distant past when it gives none), or none when Live is closed.
    std::optional<QDateTime> liveLaunchDate() const;
    void scheduleTick();

    BridgeClient client_;
    DAWWarningCenter& center_;
    BridgeClient::Journal journal_;
    QDateTime startDate_;
    platform::MainQueue& queue_;
    platform::Clock& clock_;
    const platform::Workspace& workspace_;

    bool started_ = false;
    bool probeInFlight_ = false;
    // Raised by every checkNow; a periodic result of an older generation is dropped.
    quint64 generation_ = 0;
};

} // namespace orvane::live
