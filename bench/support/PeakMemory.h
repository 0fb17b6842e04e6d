#pragma once
// The process's peak resident memory, as benchmarks report it next to their times.

namespace orvane::bench {

class PeakMemory {
public:
    PeakMemory() = delete;

    // The largest resident set of the process so far, in MiB (getrusage).
    static double residentMiB();
};

} // namespace orvane::bench
