#pragma once
// The process table of Linux, read from /proc; signals through kill(2).

#include "platform/ProcessTable.h"

namespace orvane::platform {

class LinuxProcessTable : public ProcessTable {
public:
    QList<qint32> processIdentifiers() const override;
    std::optional<QString> executablePath(qint32 pid) const override;
    std::optional<qint32> parentIdentifier(qint32 pid) const override;
    std::optional<quint64> footprint(qint32 pid) const override;
    int sendSignal(qint32 pid, int signal) override;
    qint32 ownIdentifier() const override;
};

} // namespace orvane::platform
