#pragma once
// The system's processes as the hosting-service monitor sees them: identifiers, executable paths,
// parents, memory footprints, and signals. LinuxProcessTable reads /proc; FakeProcessTable is the
// tests'.

#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace orvane::platform {

class ProcessTable {
public:
    virtual ~ProcessTable() = default;

    // Every process identifier above 0, in the system's order.
    virtual QList<qint32> processIdentifiers() const = 0;
    // None when the path cannot be read (the process is gone or not ours to inspect).
    virtual std::optional<QString> executablePath(qint32 pid) const = 0;
    virtual std::optional<qint32> parentIdentifier(qint32 pid) const = 0;
    // Private physical memory in bytes (resident anonymous pages and swap); none when unreadable.
    virtual std::optional<quint64> footprint(qint32 pid) const = 0;
    // Sends the signal (0 only probes); 0 on success, else the system's error number.
    virtual int sendSignal(qint32 pid, int signal) = 0;
    virtual qint32 ownIdentifier() const = 0;

    static ProcessTable& shared();
    static std::unique_ptr<ProcessTable> makeShared();
};

} // namespace orvane::platform
