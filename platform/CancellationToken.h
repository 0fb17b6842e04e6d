#pragma once
// A cancellation flag shared by copies: long work and sleeps check it, any copy can fire it.

#include <chrono>
#include <memory>

namespace orvane::platform {

class CancellationToken {
public:
    CancellationToken();

    void cancel() const;
    bool isCancelled() const;
    // Waits up to `duration` in real time; true when the token fired meanwhile (or before).
    bool waitFor(std::chrono::nanoseconds duration) const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace orvane::platform
