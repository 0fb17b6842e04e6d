/*
 * Finds hosting-service processes by executable name in the process table and sorts them by parent
 * process into ours, another host's and unknown. services() takes a new snapshot at each call, and
 * the lists, the memory total, the status line and the kill pass all start from it. Unknown
 * ownership is treated differently by each: it counts towards memory and is listed with a remark,
 * but is killed only when the caller names the pid.
 */
#include "OrvaneCore/capture/AUHostingServiceMonitor.h"

#include "platform/text/ByteCountText.h"

#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace orvane {

namespace {

const QString servicePrefix = QStringLiteral("AUHostingService");

QString joined(const QList<qint32>& pids) {
    QStringList texts;
    for (qint32 pid : pids)
        texts.append(QString::number(pid));
    return texts.join(QStringLiteral(", "));
}

// French agreement for the count; callers pass at least 1, so zero needs no form of its own.
QString terminated(qsizetype count) {
    return count == 1 ? QStringLiteral("terminé") : QStringLiteral("terminés");
}

} // namespace

AUHostingServiceMonitor::AUHostingServiceMonitor(platform::ProcessTable& processes) : processes_(processes) {}

// None means either that the path could not be read or that the process is another program. Only
// the start of the file name is compared, so a name with a suffix after the prefix still matches.
std::optional<QString> AUHostingServiceMonitor::serviceName(qint32 pid) const {
    const auto path = processes_.executablePath(pid);
    if (!path)
        return std::nullopt;
    const QString name = QFileInfo(*path).fileName();
    if (!name.startsWith(servicePrefix))
        return std::nullopt;
    return name;
}

QList<AUHostingServiceMonitor::ServiceProcess> AUHostingServiceMonitor::services() const {
    const qint32 own = processes_.ownIdentifier();
    QList<ServiceProcess> found;
    for (qint32 pid : processes_.processIdentifiers()) {
        // Zero and negative numbers address process groups in kill(2), so they must not reach the
        // kill pass as a service.
        if (pid <= 0)
            continue;
        const auto name = serviceName(pid);
        if (!name)
            continue;
        // Linux names no responsible process: a service we started is our child; one whose parent
        // is gone (adopted by init) or unreadable is of unknown ownership; any other serves another host.
        const auto parent = processes_.parentIdentifier(pid);
        // With our pid 500, a parent of 500 gives true and 742 gives false; a parent of 1 or an
        // unreadable one leaves this empty, meaning unknown.
        std::optional<bool> owned;
        if (parent && *parent == own)
            owned = true;
        else if (parent && *parent > 1)
            owned = false;
        found.append({pid, *name, processes_.footprint(pid), owned});
    }
    return found;
}

QList<AUHostingServiceMonitor::ServiceProcess> AUHostingServiceMonitor::appOwnedOrUnknownServices() const {
    QList<ServiceProcess> kept;
    for (const ServiceProcess& service : services()) {
        // value_or(true) keeps the unknown ones; only services known to serve another host drop
        // out.
        if (service.ownedByApp.value_or(true))
            kept.append(service);
    }
    return kept;
}

QList<qint32> AUHostingServiceMonitor::appOwnedPIDs() const {
    QList<qint32> pids;
    for (const ServiceProcess& service : services()) {
        // An empty optional does not equal true, so services of unknown ownership stay out of this
        // list.
        if (service.ownedByApp == true)
            pids.append(service.pid);
    }
    return pids;
}

quint64 AUHostingServiceMonitor::appFootprint() const {
    quint64 total = 0;
    // An unreadable footprint adds 0, so the total can be lower than the real use.
    for (const ServiceProcess& service : appOwnedOrUnknownServices())
        total += service.footprint.value_or(0);
    return total;
}

QString AUHostingServiceMonitor::memoryText(std::optional<quint64> bytes) {
    return bytes ? platform::ByteCountText::memory(*bytes) : QStringLiteral("mémoire inconnue");
}

QString AUHostingServiceMonitor::statusText() const {
    const QList<ServiceProcess> all = services();
    // Two passes put our own services first and the unknown ones after them, each group in table
    // order.
    QList<ServiceProcess> listed;
    for (const ServiceProcess& service : all) {
        if (service.ownedByApp == true)
            listed.append(service);
    }
    for (const ServiceProcess& service : all) {
        if (!service.ownedByApp)
            listed.append(service);
    }
    QStringList parts;
    if (listed.isEmpty()) {
        parts.append(QStringLiteral("aucun AUHostingService pour l'app"));
    } else {
        QStringList entries;
        for (const ServiceProcess& service : listed) {
            // The texts go in with one arg() call, which fills all places at once, so a percent
            // sign in a process name is not taken for a place marker.
            entries.append(QStringLiteral("%1 pid %2 : %3%4")
                               .arg(service.name, QString::number(service.pid), memoryText(service.footprint),
                                    service.ownedByApp ? QString() : QStringLiteral(" (appartenance inconnue)")));
        }
        parts.append(QStringLiteral("%1 AUHostingService pour l'app (%2)")
                         .arg(listed.size())
                         .arg(entries.join(QStringLiteral(", "))));
    }
    // What is left belongs to other hosts: with 5 services, of which 2 are ours and 1 is unknown,
    // 3 are listed and the line ends with "2 autres".
    const qsizetype others = all.size() - listed.size();
    if (others > 0) {
        parts.append(QStringLiteral("%1 %2 appartenant à d'autres hôtes")
                         .arg(others)
                         .arg(others >= 2 ? QStringLiteral("autres") : QStringLiteral("autre")));
    }
    parts.append(QStringLiteral("mémoire de l'app : ") + memoryText(processes_.footprint(processes_.ownIdentifier())));
    return parts.join(QStringLiteral(" · "));
}

void AUHostingServiceMonitor::terminate(qint32 pid, Termination& termination) {
    // A process can end between the listing and the signal; ESRCH then files it as already exited,
    // not as a failure. An entry in killed means that the signal was accepted, not that the
    // process is already gone.
    const int error = processes_.sendSignal(pid, SIGKILL);
    if (error == 0)
        termination.killed.append(pid);
    else if (error == ESRCH)
        termination.alreadyExited.append(pid);
    else
        termination.failed.append({pid, error});
}

AUHostingServiceMonitor::Termination AUHostingServiceMonitor::terminateAppOwned(const QList<qint32>& extra) {
    Termination termination;
    QSet<qint32> handled;
    for (const ServiceProcess& service : services()) {
        // Without a known owner, only a pid the caller named in extra is killed; the others are
        // just counted for the journal line.
        if (!service.ownedByApp) {
            if (extra.contains(service.pid)) {
                handled.insert(service.pid);
                terminate(service.pid, termination);
            } else {
                ++termination.skippedUnknown;
            }
            continue;
        }
        // Another host's service is marked as handled too, though it is not killed. Otherwise the
        // loop over extra below would kill it if its pid were listed there.
        handled.insert(service.pid);
        if (*service.ownedByApp)
            terminate(service.pid, termination);
    }
    for (qint32 pid : extra) {
        if (handled.contains(pid))
            continue;
        // Marking the pid here makes a duplicate in extra count once.
        handled.insert(pid);
        // The snapshot did not hold this pid, so its name is looked up again: the number may now
        // belong to an unrelated program. Signal 0 delivers nothing and only tests whether the
        // process exists; a live process under another name is left alone and not reported.
        if (serviceName(pid))
            terminate(pid, termination);
        else if (processes_.sendSignal(pid, 0) == ESRCH)
            termination.alreadyExited.append(pid);
    }
    return termination;
}

QString AUHostingServiceMonitor::Termination::text() const {
    QStringList parts;
    if (!alreadyExited.isEmpty()) {
        parts.append(
            QStringLiteral("pid %1 déjà %2 de lui-même").arg(joined(alreadyExited), terminated(alreadyExited.size())));
    }
    // Each failure gets its own part because the error can differ from pid to pid.
    for (const auto& [pid, error] : failed) {
        parts.append(QStringLiteral("pid %1 : kill impossible (%2)")
                         .arg(QString::number(pid), QString::fromLocal8Bit(std::strerror(error))));
    }
    if (skippedUnknown > 0) {
        parts.append(QStringLiteral("%1 AUHostingService d'appartenance inconnue, non %2 par précaution")
                         .arg(QString::number(skippedUnknown), terminated(skippedUnknown)));
    }
    if (parts.isEmpty())
        return QStringLiteral("aucun processus AUHostingService de l'app à terminer");
    return parts.join(QStringLiteral(" ; "));
}

} // namespace orvane
