#pragma once
// A process's resident memory now, as the memory targets of the benchmarks compare it between two
// moments of one run (PeakMemory gives the largest so far).

#include <QtGlobal>

namespace orvane::bench {

class ResidentMemory {
public:
    ResidentMemory() = delete;

    // The resident set of process `pid` (VmRSS of /proc/<pid>/status), in MiB; 0 when unreadable.
    static double ofProcessMiB(qint64 pid);
    // The same for this process, once the allocator has handed its free pages back (malloc_trim):
    // what the process holds, not the pages a large picture freed just before left cached.
    static double heldMiB();
};

} // namespace orvane::bench
