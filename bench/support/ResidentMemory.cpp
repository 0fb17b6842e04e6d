/*
 * Reads a process's resident set from the kernel's status text; the figure for this process takes
 * the same path after trimming the heap.
 */
#include "bench/support/ResidentMemory.h"

#include <QFile>

#include <malloc.h>
#include <unistd.h>

namespace orvane::bench {

double ResidentMemory::ofProcessMiB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // "VmRSS:	   12345 kB"
    for (const QByteArray& line : status.readAll().split('\n')) {
        // "12345 kB" becomes 12345 / 1024, about 12.06 MiB.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    // A status without the line, as for a kernel thread, also gives 0.
    return 0;
}

double ResidentMemory::heldMiB() {
    ::malloc_trim(0);
    return ofProcessMiB(qint64(::getpid()));
}

} // namespace orvane::bench
