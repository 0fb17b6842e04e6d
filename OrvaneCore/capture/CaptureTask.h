#pragma once
// The handle of one capture run, out of process or inside the DAW: stopping it fires its token,
// which the run looks at between its steps, and the run marks its end on it. The capture service
// keeps the current one; copies share one state.

#include "platform/CancellationToken.h"

#include <chrono>
#include <memory>

namespace orvane {

class CaptureTask {
public:
    CaptureTask();

    const platform::CancellationToken& token() const;
    void cancel() const;
    bool isCancelled() const;

    // Called by the run once it has written its end.
    void markFinished() const;
    bool isFinished() const;
    // True when the run ended within `timeout`.
    bool waitUntilFinished(std::chrono::milliseconds timeout) const;

    bool operator==(const CaptureTask& other) const { return state_ == other.state_; }

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace orvane
