#include "bench/support/PeakMemory.h"

#include <sys/resource.h>

namespace orvane::bench {

double PeakMemory::residentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

} // namespace orvane::bench
