/*
 * Checks the two built editions from outside, first as bundles on disk and then as a running
 * process. The bundle test reads identity, icon and guides through MainBundle without starting a
 * program. The process tests start the Logic edition in a temporary home and talk to it through
 * the local socket in its runtime folder, which serves both as the sign that it is ready and as
 * the way to make it quit. A first instance must be listening before a second is started, because
 * the second is expected to hand over and exit. The same two process objects are started again
 * within a test, so each must have ended before its next start.
 */
#include "OrvaneCore/model/HelpDocument.h"
#include "platform/Bundle.h"
#include "platform/MainBundle.h"
#include "platform/SharedInstance.h"
#include "platform/fakes/BundleFixture.h"
#include "tests/platform/WaitFor.h"
#include "tests/support/IsolatedProgramEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

using namespace orvane;
using namespace orvane::platform;
using namespace std::chrono_literals;

namespace {

const QString logicExecutable = QStringLiteral(ORVANE_LOGIC_EXECUTABLE);
const QString abletonExecutable = QStringLiteral(ORVANE_ABLETON_EXECUTABLE);

TEST(EditionBundles, EachBundleCarriesItsIdentityIconAndBothGuides) {
    struct Case {
        QString executable, name;
    };
    for (const Case& c : {Case{logicExecutable, "LogicOrvane"}, Case{abletonExecutable, "AbletonOrvane"}}) {
        const MainBundle main = MainBundle::forExecutable(c.executable);
        EXPECT_TRUE(main.bundle.path.endsWith("/" + c.name + ".app")) << main.bundle.path.toStdString();
        EXPECT_EQ(main.bundle.bundleIdentifier(), "org.orvane." + c.name);
        EXPECT_EQ(main.bundle.string("CFBundleExecutable"), c.name);
        EXPECT_EQ(main.bundle.string("CFBundleShortVersionString"), "1.0.0");
        EXPECT_TRUE(main.bundle.string("CFBundleVersion").has_value());
        EXPECT_TRUE(main.resourcePath(c.name, "png").has_value());

        // guide.url() is given no bundle, so the one under test is made the shared instance for
        // this pass of the loop. The scope takes a non-const reference, hence the cast.
        SharedInstance<MainBundle>::Scope scope(const_cast<MainBundle&>(main));
        for (HelpDocument guide : HelpDocument::allCases) {
            const auto url = guide.url();
            ASSERT_TRUE(url) << guide.title().toStdString();
            EXPECT_EQ(url->toLocalFile(), main.resourcesPath + "/Aide/" + guide.title() + ".pdf");
            QFile pdf(url->toLocalFile());
            ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
            // The five bytes are the signature that opens a PDF, so a placeholder or an empty file
            // under the right name would fail.
            EXPECT_TRUE(pdf.read(5) == "%PDF-");
        }
    }
}

// The real program, run offscreen in a home, runtime folder and system root of its own.
class LogicOrvaneRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        environment = orvane::testing::isolatedProgramEnvironment(dir);
    }
    void TearDown() override {
        // Either process can still be running when an assertion has ended the test early.
        for (QProcess* process : {&first, &second})
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
    }

    QString socketPath() const { return dir.filePath("run/org.orvane.LogicOrvane"); }
    void start(QProcess& process) {
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(logicExecutable, {});
        ASSERT_TRUE(process.waitForStarted(testPatienceMs));
    }
    // Started and listening for a second start.
    void startFirst() {
        start(first);
        // A started process is not yet a listening one. Without this wait a second start could
        // find no socket and become a first instance itself. The probe writes nothing and closes
        // as it goes out of scope.
        ASSERT_TRUE(waitFor(
            [&] {
                QLocalSocket probe;
                probe.connectToServer(socketPath());
                return probe.waitForConnected(100);
            },
            20s));
    }
    static void expectCleanExit(QProcess& process, std::chrono::milliseconds within) {
        // A quick exit may already have been seen while the start was awaited.
        ASSERT_TRUE(process.state() == QProcess::NotRunning || process.waitForFinished(int(within.count())));
        // Checked along with the code because a process ended by a signal has no meaningful exit
        // code; Qt reports that end as CrashExit.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
    }
    void send(const QByteArray& bytes) {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        ASSERT_TRUE(socket.waitForConnected(testPatienceMs));
        socket.write(bytes);
        socket.waitForBytesWritten(1000);
        // Gives the program up to three seconds to take the bytes and close the connection. The
        // result is left unchecked, since a peer sending junk may be kept open; the socket's
        // destructor then ends the connection.
        waitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; }, 3s);
    }

    QTemporaryDir dir;
    QProcessEnvironment environment;
    QProcess first;
    QProcess second;
};

TEST_F(LogicOrvaneRun, ASecondStartHandsOverAndJunkFromAPeerChangesNothing) {
    startFirst();
    start(second);
    expectCleanExit(second, 15s);
    EXPECT_EQ(first.state(), QProcess::Running);

    // An unknown line, 4096 bytes without a line end, and a word whose line is never finished. The
    // second start that follows shows that the server still answers after them.
    for (const QByteArray& junk : {QByteArray("bonjour\n"), QByteArray(4096, 'x'), QByteArray("activate")})
        send(junk);
    EXPECT_EQ(first.state(), QProcess::Running);
    start(second);
    expectCleanExit(second, 15s);

    send("quit\n");
    expectCleanExit(first, 10s);
}

TEST_F(LogicOrvaneRun, SigtermQuitsInOrderEvenDuringTheScanOfManyBundles) {
    // The bundles lie under the temporary root, and their number gives the scan work to do while
    // the signal arrives.
    const QString components = dir.filePath("root/Library/Audio/Plug-Ins/Components");
    for (int i = 0; i < 2000; ++i)
        ASSERT_TRUE(BundleFixture::write(components + QString("/Plug %1.component").arg(i),
                                         BundleFixture::info(QString("com.acme.plug%1").arg(i), "1.0", "1")));
    startFirst();
    // The default action of SIGTERM would end the process by signal and fail expectCleanExit, so a
    // pass means that the program handled it and returned 0 within ten seconds.
    ASSERT_EQ(::kill(pid_t(first.processId()), SIGTERM), 0);
    expectCleanExit(first, 10s);

    // A stale socket of a killed instance is taken over by the next start.
    startFirst();
    // On Unix kill() sends SIGKILL, which cannot be handled, so the socket file stays behind. The
    // check on the file confirms that the next start really meets a stale one.
    first.kill();
    first.waitForFinished(5000);
    ASSERT_TRUE(QFileInfo::exists(socketPath()));
    // The probe can connect only if the new instance listens in place of the dead one, and the
    // second start then confirms that it receives handovers.
    startFirst();
    start(second);
    expectCleanExit(second, 15s);
    send("quit\n");
    expectCleanExit(first, 10s);
}

} // namespace
