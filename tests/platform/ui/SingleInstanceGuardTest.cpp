/*
 * Checks that one instance per id holds a local socket and that later starts reach it. The first
 * claim() listens, a second one hands over, and the listener turns the lines it receives into the
 * signals reopenRequested and quitRequested. The fixture points XDG_RUNTIME_DIR at a temporary
 * folder, so it must be set up before a guard claims. The last test works on bare sockets and a
 * forked child to check how a peer's user is told.
 */
#include "platform/ui/SingleInstanceGuard.h"
#include "platform/LinuxRunningApplication.h"
#include "tests/platform/WaitFor.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orvane::platform;
using Claim = SingleInstanceGuard::Claim;

namespace {

class SingleInstanceGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime.isValid());
        previous = qgetenv("XDG_RUNTIME_DIR");
        // The socket path is built under this folder, which keeps the tests away from the sockets
        // of the running session.
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", previous); }

    // Sends raw bytes as another program would, and waits until the listener is done with them.
    void send(const QByteArray& bytes) {
        QLocalSocket socket;
        socket.connectToServer(LinuxRunningApplication::instanceSocketPath(id));
        ASSERT_TRUE(socket.waitForConnected(testPatienceMs));
        socket.write(bytes);
        socket.waitForBytesWritten(testPatienceMs);
        // This side never disconnects by itself, so the unconnected state means that the other end
        // has closed the connection.
        EXPECT_TRUE(waitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; })) << bytes.toStdString();
    }

    QTemporaryDir runtime;
    QByteArray previous;
    const QString id = "org.orvane.TestOrvane";
};

TEST_F(SingleInstanceGuardTest, ASecondStartHandsActivateToTheFirst) {
    SingleInstanceGuard first(id);
    ASSERT_EQ(first.claim(), Claim::first);
    EXPECT_EQ(first.socketPath(), runtime.path() + "/org.orvane.TestOrvane");
    // Only the user may reach the socket.
    const QFileInfo socket(first.socketPath());
    EXPECT_EQ(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());

    // Watches before the second claim, so that the request it sends cannot be missed.
    QSignalSpy reopened(&first, &SingleInstanceGuard::reopenRequested);
    SingleInstanceGuard second(id);
    EXPECT_EQ(second.claim(), Claim::handedOver);
    EXPECT_TRUE(reopened.wait(testPatienceMs));

    // The workspace's activation reaches the same listener.
    LinuxRunningApplication self(getpid(), *LinuxRunningApplication::startTimeOf(getpid()), id, "/x.app", "x");
    EXPECT_TRUE(self.activate());
    EXPECT_TRUE(reopened.wait(testPatienceMs));
    // One request came from the second claim and one from activate().
    EXPECT_EQ(reopened.size(), 2);
}

TEST_F(SingleInstanceGuardTest, OnlyActivateAndQuitAreUnderstood) {
    SingleInstanceGuard guard(id);
    ASSERT_EQ(guard.claim(), Claim::first);
    QSignalSpy reopened(&guard, &SingleInstanceGuard::reopenRequested);
    QSignalSpy quit(&guard, &SingleInstanceGuard::quitRequested);

    // Junk, a request without its line end, an overlong line and silence are dropped.
    for (const QByteArray& junk : {QByteArray("hello\n"), QByteArray("activate"), QByteArray("ACTIVATE\n"),
                                   QByteArray("activate\nquit\n").mid(0, 5), QByteArray(200, 'a') + "\n", QByteArray()})
        send(junk);
    // Each send() above waited for its connection to end, so these zeros are not merely early.
    // Among the junk, mid(0, 5) leaves "activ", a request cut short.
    EXPECT_EQ(reopened.size(), 0);
    EXPECT_EQ(quit.size(), 0);

    send("activate\n");
    EXPECT_TRUE(waitFor([&] { return reopened.size() == 1; }));
    send("quit\n");
    EXPECT_TRUE(waitFor([&] { return quit.size() == 1; }));
    // Quitting must not count as a reopening too.
    EXPECT_EQ(reopened.size(), 1);
}

TEST_F(SingleInstanceGuardTest, AStaleSocketOfAKilledInstanceIsTakenOver) {
    // A bound socket nobody listens on any more, as a killed instance leaves it.
    const QByteArray path = QFile::encodeName(LinuxRunningApplication::instanceSocketPath(id));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies the path without its final null; the zeroed address already supplies it.
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    // Closing the descriptor does not remove the file that bind() made, so the path still exists
    // with nobody behind it.
    ASSERT_TRUE(QFileInfo::exists(path));

    SingleInstanceGuard guard(id);
    // The file alone must not pass for a running instance: the claim is first, not handedOver, and
    // the request below shows that the new listener answers at the same path.
    ASSERT_EQ(guard.claim(), Claim::first);
    QSignalSpy reopened(&guard, &SingleInstanceGuard::reopenRequested);
    send("activate\n");
    EXPECT_TRUE(waitFor([&] { return reopened.size() == 1; }));
}

} // namespace

namespace {

// A peer of another user is told apart. Only root can become another user for the test.
TEST(SingleInstanceGuardPeers, APeerOfAnotherUserIsNotTheSameUser) {
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to connect as another user";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // QFile::Permissions uses one hexadecimal digit each for owner, user, group and other, so this
    // opens the folder to everyone. Another user could not reach the socket in it otherwise.
    QFile::setPermissions(dir.path(), QFile::Permissions(0x7777));
    const QByteArray path = QFile::encodeName(dir.filePath("peer"));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::chmod(path.constData(), 0777);
    ASSERT_EQ(::listen(listener, 4), 0);

    // Forks a child that connects as `uid`, and returns whether the accepted connection counts as
    // the same user's. The child blocks in read() meanwhile, so the peer is still there when it is
    // looked at.
    const auto connectAs = [&](uid_t uid) {
        const pid_t child = ::fork();
        if (child == 0) {
            // The user must change before connect(), because the kernel records the peer's
            // credentials at that moment.
            if (uid != 0 && ::setuid(uid) != 0)
                ::_exit(1);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
            char byte;
            // Stays connected until the test has looked at it.
            [[maybe_unused]] const ssize_t got = ::read(fd, &byte, 1);
            ::_exit(connected ? 0 : 2);
        }
        const int accepted = ::accept(listener, nullptr, nullptr);
        const bool same = SingleInstanceGuard::isSameUser(accepted);
        ::close(accepted);
        // Closing the accepted socket has ended the child's read(), so waiting for it now cannot
        // block on that read. Waiting before the close would hang both sides.
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child exits with 1 if it could not change user and with 2 if it could not connect;
        // either would make the answer meaningless.
        EXPECT_EQ(WEXITSTATUS(status), 0);
        return same;
    };
    EXPECT_TRUE(connectAs(0));
    EXPECT_FALSE(connectAs(65534));
    ::close(listener);
}

} // namespace
