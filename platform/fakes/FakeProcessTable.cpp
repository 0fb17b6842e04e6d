/*
 * Answers from the map of processes; an unknown pid and a field left unset both give nullopt, so
 * callers cannot tell them apart.
 */
#include "platform/fakes/FakeProcessTable.h"

#include <cerrno>
#include <csignal>

namespace orvane::platform {

std::optional<QString> FakeProcessTable::executablePath(qint32 pid) const {
    const auto it = processes.constFind(pid);
    return it == processes.constEnd() ? std::nullopt : it->executablePath;
}

std::optional<qint32> FakeProcessTable::parentIdentifier(qint32 pid) const {
    const auto it = processes.constFind(pid);
    return it == processes.constEnd() ? std::nullopt : it->parent;
}

std::optional<quint64> FakeProcessTable::footprint(qint32 pid) const {
    const auto it = processes.constFind(pid);
    return it == processes.constEnd() ? std::nullopt : it->footprint;
}

int FakeProcessTable::sendSignal(qint32 pid, int signal) {
    sentSignals.append({pid, signal});
    // Checked first, so a refusing pid gives its scripted number even when it is not in the map,
    // and a refused SIGKILL leaves the process there.
    if (refusals.contains(pid))
        return refusals.value(pid);
    if (!processes.contains(pid))
        return ESRCH;
    if (signal == SIGKILL)
        processes.remove(pid);
    return 0;
}

} // namespace orvane::platform
