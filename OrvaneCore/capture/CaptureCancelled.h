#pragma once
// A capture run that was stopped: thrown when the run's cancellation token fires during one of
// its waits, so that the stop is told apart from a failed capture and never retried.

#include <exception>

namespace orvane {

class CaptureCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "capture stopped"; }
};

} // namespace orvane
