#pragma once
// A process table for tests: the processes are a plain map a test fills; signals are recorded,
// SIGKILL removes the process, and chosen processes refuse signals with an error number.

#include "platform/ProcessTable.h"

#include <QHash>
#include <QList>
#include <QMap>

namespace orvane::platform {

class FakeProcessTable : public ProcessTable {
public:
    struct Process {
        std::optional<QString> executablePath;
        std::optional<qint32> parent;
        std::optional<quint64> footprint;
    };

    QList<qint32> processIdentifiers() const override { return processes.keys(); }
    std::optional<QString> executablePath(qint32 pid) const override;
    std::optional<qint32> parentIdentifier(qint32 pid) const override;
    std::optional<quint64> footprint(qint32 pid) const override;
    int sendSignal(qint32 pid, int signal) override;
    qint32 ownIdentifier() const override { return own; }

    qint32 own = 100;
    QMap<qint32, Process> processes;           // in ascending order, as /proc lists them
    QHash<qint32, int> refusals;               // pid -> error number of every signal sent to it
    QList<std::pair<qint32, int>> sentSignals; // (pid, signal), in order
};

} // namespace orvane::platform
