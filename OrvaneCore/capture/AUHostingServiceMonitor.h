#pragma once
// The hosting-service processes of the system: which of them serve this program, their memory,
// one journal line about them, and the kill pass that makes the next instantiation start a fresh
// one. Used by the capture run and its recycling and stall recovery.

#include "platform/ProcessTable.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace orvane {

class AUHostingServiceMonitor {
public:
    struct ServiceProcess {
        qint32 pid = 0;
        QString name; // last component of the executable's path
        std::optional<quint64> footprint;
        std::optional<bool> ownedByApp; // none: unknown

        bool operator==(const ServiceProcess&) const = default;
    };

    struct Termination {
        QList<qint32> killed;
        QList<qint32> alreadyExited;
        QList<std::pair<qint32, int>> failed; // pid, error number
        int skippedUnknown = 0;

        // The journal line of the pass, without the killed list that the callers write.
        QString text() const;
        bool operator==(const Termination&) const = default;
    };

    explicit AUHostingServiceMonitor(platform::ProcessTable& processes = platform::ProcessTable::shared());

    QList<ServiceProcess> services() const;
    QList<ServiceProcess> appOwnedOrUnknownServices() const;
    QList<qint32> appOwnedPIDs() const;
    // Services of unknown ownership count, so the memory test works without knowing the owner.
    quint64 appFootprint() const;
    QString statusText() const;
    // Kills the program's own services and the `extra` ones that are still hosting services.
    Termination terminateAppOwned(const QList<qint32>& extra);

    static QString memoryText(std::optional<quint64> bytes);

private:
    std::optional<QString> serviceName(qint32 pid) const;
    void terminate(qint32 pid, Termination& termination);

    platform::ProcessTable& processes_;
};

} // namespace orvane
