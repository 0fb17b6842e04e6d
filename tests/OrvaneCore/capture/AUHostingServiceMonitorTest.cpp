/*
 * Checks how the monitor finds the AUHostingService processes, decides whose they are and ends
 * those of the app. Ownership follows the parent: a child of the app is its own, a service whose
 * parent is 1 or cannot be read is unknown, and one with a different parent belongs to another
 * host. The kill pass takes the app's own services, plus unknown ones that the caller names, and
 * reports the rest. Most tests fill a fake process table, while the last one uses real processes.
 */
#include "OrvaneCore/capture/AUHostingServiceMonitor.h"
#include "platform/LinuxProcessTable.h"
#include "platform/fakes/FakeProcessTable.h"
#include "tests/platform/WaitFor.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>

namespace orvane {
namespace {

using Process = platform::FakeProcessTable::Process;

class MonitorTest : public ::testing::Test {
protected:
    // The app itself has to be in the table for its memory to be reported: 50 << 20 bytes is the
    // "50 Mo" of the status line.
    MonitorTest() { table.processes.insert(table.own, Process{QStringLiteral("/opt/LogicOrvane"), 1, 50 << 20}); }

    // An empty parent or footprint stands for a value the system would not give. The default of 3
    // << 20 bytes shows as "3 Mo".
    void service(qint32 pid, std::optional<qint32> parent, std::optional<quint64> footprint = 3 << 20,
                 const QString& name = QStringLiteral("AUHostingService")) {
        table.processes.insert(pid, Process{QStringLiteral("/usr/libexec/") + name, parent, footprint});
    }

    platform::FakeProcessTable table;
    AUHostingServiceMonitor monitor{table};
};

TEST_F(MonitorTest, NoServiceAtAll) {
    // A child of the app whose name merely ends in the service's name is not counted, whereas
    // "AUHostingService (Apple)" in the next test is.
    service(300, table.own, 1 << 20, QStringLiteral("MyAUHostingService"));
    EXPECT_EQ(monitor.statusText(), QStringLiteral("aucun AUHostingService pour l'app · mémoire de l'app : 50 Mo"));
    const auto termination = monitor.terminateAppOwned({});
    EXPECT_EQ(termination, AUHostingServiceMonitor::Termination());
    EXPECT_EQ(termination.text(), QStringLiteral("aucun processus AUHostingService de l'app à terminer"));
    EXPECT_TRUE(table.sentSignals.isEmpty());
}

TEST_F(MonitorTest, OwnershipFootprintAndStatusLine) {
    service(201, table.own);                                                   // ours
    service(202, 1, std::nullopt, QStringLiteral("AUHostingService (Apple)")); // orphan: unknown
    service(203, 555);                                                         // another host
    service(204, 556);                                                         // another host
    EXPECT_EQ(monitor.appOwnedPIDs(), QList<qint32>({201}));
    EXPECT_EQ(monitor.appOwnedOrUnknownServices().size(), 2);
    // Only pid 201 adds to this sum. The unknown service has no footprint to add, the other hosts'
    // services are left out, and the app's own 50 Mo are reported separately.
    EXPECT_EQ(monitor.appFootprint(), quint64(3) << 20);
    // Unknown services are counted with the app's own but marked as such, which gives two here.
    // Those of other hosts appear only as a number.
    EXPECT_EQ(monitor.statusText(),
              QStringLiteral("2 AUHostingService pour l'app (AUHostingService pid 201 : 3 Mo, AUHostingService "
                             "(Apple) pid 202 : mémoire inconnue (appartenance inconnue)) · 2 autres appartenant à "
                             "d'autres hôtes · mémoire de l'app : 50 Mo"));
    // With one foreign service left, the wording has to change to the singular.
    table.processes.remove(204);
    EXPECT_TRUE(monitor.statusText().contains(QStringLiteral(" · 1 autre appartenant à d'autres hôtes · ")));
}

TEST_F(MonitorTest, KillPass) {
    service(201, table.own);
    service(202, table.own);
    // The signal to 202 will fail with this error, which must land in the failed list without
    // stopping the rest of the pass.
    table.refusals.insert(202, EPERM);
    service(203, 555); // another host, named as extra: never killed
    for (qint32 pid : {211, 212, 213})
        service(pid, 1);                                                                // unknown
    table.processes.insert(400, Process{QStringLiteral("/usr/bin/vim"), table.own, 1}); // alive, not a service
    // The four extras take four paths: 213 is of unknown ownership and is killed because it is
    // named, 203 belongs to another host, 400 is no service, and 999 does not exist and counts as
    // already exited.
    const auto termination = monitor.terminateAppOwned({213, 203, 400, 999});
    EXPECT_EQ(termination.killed, QList<qint32>({201, 213}));
    EXPECT_EQ(termination.alreadyExited, QList<qint32>({999}));
    EXPECT_EQ(termination.failed, (QList<std::pair<qint32, int>>{{202, EPERM}}));
    // Three services are unknown and one of them, 213, was named, so two are left alone.
    EXPECT_EQ(termination.skippedUnknown, 2);
    EXPECT_TRUE(table.processes.contains(203));
    EXPECT_TRUE(table.processes.contains(400));
    // The text lists only what did not go as planned. The two successful kills are not mentioned.
    EXPECT_EQ(termination.text(), QStringLiteral("pid 999 déjà terminé de lui-même ; pid 202 : kill impossible (%1) ; "
                                                 "2 AUHostingService d'appartenance inconnue, non terminés par "
                                                 "précaution")
                                      .arg(QString::fromLocal8Bit(std::strerror(EPERM))));
}

TEST_F(MonitorTest, ServicesGoneBeforeTheKillAndUnknownOnesLeftAlone) {
    // A parent that cannot be read is treated like the parent 1 of the previous test: the
    // ownership is unknown.
    for (qint32 pid : {211, 212, 213})
        service(pid, std::nullopt);
    auto termination = monitor.terminateAppOwned({});
    EXPECT_TRUE(termination.killed.isEmpty());
    EXPECT_EQ(termination.text(),
              QStringLiteral("3 AUHostingService d'appartenance inconnue, non terminés par précaution"));

    // Listed as ours, gone when the signal arrives.
    service(201, table.own);
    // ESRCH means that no such process exists. 201 is still in the table when the pass starts and
    // 202 never was, and both must be reported as already exited and not as failures.
    table.refusals.insert(201, ESRCH);
    table.refusals.insert(202, ESRCH);
    termination = monitor.terminateAppOwned({211, 212, 213, 202});
    EXPECT_EQ(termination.killed, QList<qint32>({211, 212, 213}));
    EXPECT_EQ(termination.alreadyExited, QList<qint32>({201, 202}));
    // Both pids share one plural clause. Nothing is said of unknown services, since the caller
    // named all three.
    EXPECT_EQ(termination.text(), QStringLiteral("pid 201, 202 déjà terminés de lui-même"));
}

// Real processes: a copy of sleep named like the service, started by us and through a shell.
TEST(LinuxMonitorTest, OwnChildIsOwnedAndKilledAnotherParentIsAnotherHost) {
    QTemporaryDir folder;
    const QString executable = folder.path() + QStringLiteral("/AUHostingService");
    // A service is recognised by its name, so the copy bears that name. QFile::copy carries the
    // permissions over, which keeps the copy executable.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), executable));
    QProcess child;
    child.start(executable, {QStringLiteral("30")});
    ASSERT_TRUE(child.waitForStarted());
    QProcess shell;
    // The path given after the script becomes $0. Running it in the background and then waiting
    // keeps the shell alive as its parent; otherwise the shell could be replaced by the command,
    // or exit and leave it to a new parent.
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("\"$0\" 30 & wait"), executable});
    ASSERT_TRUE(shell.waitForStarted());

    platform::LinuxProcessTable table;
    AUHostingServiceMonitor monitor(table);
    const qint32 own = qint32(child.processId());
    std::optional<AUHostingServiceMonitor::ServiceProcess> ours;
    std::optional<AUHostingServiceMonitor::ServiceProcess> grandchild;
    // The shell starts its child in its own time.
    ASSERT_TRUE(platform::waitFor([&] {
        for (const auto& service : monitor.services()) {
            // Each service is matched by its own pid or its parent's, because other services may
            // be running on the machine.
            if (service.pid == own)
                ours = service;
            else if (table.parentIdentifier(service.pid) == qint32(shell.processId()))
                grandchild = service;
        }
        return ours && grandchild;
    }));
    EXPECT_EQ(ours->name, QStringLiteral("AUHostingService"));
    EXPECT_EQ(ours->ownedByApp, true);
    EXPECT_TRUE(ours->footprint && *ours->footprint > 0);
    EXPECT_EQ(grandchild->ownedByApp, false);
    const QString status = monitor.statusText();
    EXPECT_TRUE(status.contains(QStringLiteral("AUHostingService pid %1 : ").arg(own))) << status.toStdString();
    // Other test programs may run services of their own meanwhile: only the wording is certain.
    EXPECT_TRUE(status.contains(QStringLiteral(" appartenant à d'autres hôtes · "))) << status.toStdString();

    const auto termination = monitor.terminateAppOwned({});
    EXPECT_TRUE(termination.killed.contains(own));
    EXPECT_FALSE(termination.killed.contains(grandchild->pid));
    // Besides confirming the end, this reaps the child, which would otherwise stay in the process
    // table as a zombie.
    EXPECT_TRUE(child.waitForFinished(platform::testPatienceMs));
    // Signal 0 delivers nothing and only tests that the process exists, so a result of 0 shows
    // that the pass spared it.
    EXPECT_EQ(table.sendSignal(grandchild->pid, 0), 0);
    // The test ends the grandchild itself. The shell's wait then returns at once instead of after
    // the 30 s of sleep.
    EXPECT_EQ(table.sendSignal(grandchild->pid, SIGKILL), 0);
    EXPECT_TRUE(shell.waitForFinished(platform::testPatienceMs));
}

} // namespace
} // namespace orvane
