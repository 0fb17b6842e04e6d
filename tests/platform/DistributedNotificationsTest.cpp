/*
 * Puts the D-Bus notifications in front of a working session bus, a bus that accepts and stays
 * silent, and no bus at all. Posts come from a helper program, started with pairs of name and
 * object, or from the test itself. The rule behind the silent cases is that neither posting nor
 * exiting waits for the bus, and that lost posts are reported in the log. The in-process fake is
 * checked last, for what it records and for how long it delivers.
 */
#include "platform/DBusDistributedNotifications.h"
#include "platform/fakes/FakeDistributedNotifications.h"
#include "tests/platform/WaitFor.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace orvane::platform;

namespace {

TEST(DistributedNotificationsTest, APostFromAnotherProcessReachesTheListener) {
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no D-Bus session bus (the test command provides one)";
    DBusDistributedNotifications notifications;
    // Joining the bus goes on after the constructor returns, and a post made by the helper before
    // it is done would have no listener here.
    ASSERT_TRUE(waitFor([&] { return notifications.isReady(); }));
    QStringList objects;
    QList<QString> everyName;
    QObject context;
    notifications.observe("org.orvane.Orvane.captureChanged", &context,
                          [&](const QString& object) { objects.append(object); });
    QObject::connect(&notifications, &DistributedNotifications::received, &context,
                     [&](const QString& name, const QString&) { everyName.append(name); });

    QProcess poster;
    // Two pairs are posted: Other with x, then captureChanged with LogicOrvane. The received
    // signal has to report both names in that order, while the observer of captureChanged gets its
    // single object.
    poster.start(ORVANE_POST_NOTIFICATION,
                 {"--wait", "org.orvane.Other", "x", "org.orvane.Orvane.captureChanged", "org.orvane.LogicOrvane"});
    ASSERT_TRUE(poster.waitForFinished(testPatienceMs));
    ASSERT_EQ(poster.exitCode(), 0) << poster.readAllStandardError().toStdString();

    // The result is left unchecked because the comparison below fails with the names that did
    // arrive, which says more than a timeout.
    waitFor([&] { return everyName.size() >= 2; });
    EXPECT_EQ(everyName, (QList<QString>{"org.orvane.Other", "org.orvane.Orvane.captureChanged"}));
    EXPECT_EQ(objects, QStringList{"org.orvane.LogicOrvane"});
}

// A Unix socket that takes connections and never answers, as a stopped or wedged bus does.
class SilentSocket {
public:
    SilentSocket() : path_(QFile::encodeName(dir_.filePath("bus"))) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The terminating null comes from the zeroed address, not from the copy, so the path has
        // to be shorter than sun_path.
        std::memcpy(address.sun_path, path_.constData(), size_t(path_.size()));
        // Any failed step leaves this false for the test to assert on, since ASSERT macros cannot
        // be used in a constructor. No accept() is needed: the kernel completes connections into
        // the backlog, and the client then waits for an answer.
        listening_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     ::listen(fd_, 16) == 0;
    }
    ~SilentSocket() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool listening() const { return listening_; }
    QString address() const { return "unix:path=" + QFile::decodeName(path_); }

private:
    // Must stay declared before path_, which is computed from it: members are initialised in the
    // order of their declaration.
    QTemporaryDir dir_;
    QByteArray path_;
    int fd_ = -1;
    bool listening_ = false;
};

// A program that posts and returns from main ends at once whatever the bus, and says once in its
// log that its notifications went nowhere: ended before a silent bus was given up, or finding none.
TEST(DistributedNotificationsTest, AProgramOnAWedgedOrMissingBusEndsAtOnce) {
    SilentSocket wedged;
    ASSERT_TRUE(wedged.listening());
    QTemporaryDir emptyRuntime;
    QProcessEnvironment withoutBus = QProcessEnvironment::systemEnvironment();
    // Takes away the address itself and the displays through which a bus could be looked up; the
    // runtime folder, where a bus socket usually lies, is then pointed at an empty directory.
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"})
        withoutBus.remove(name);
    withoutBus.insert("XDG_RUNTIME_DIR", emptyRuntime.path());
    QProcessEnvironment onWedgedBus = QProcessEnvironment::systemEnvironment();
    onWedgedBus.insert("DBUS_SESSION_BUS_ADDRESS", wedged.address());

    QStringList posts;
    // A thousand posts, with objects going 0, 1, 2, 0 and so on, so that a log line for each
    // dropped post could not pass for the single line expected below.
    for (int i = 0; i < 1000; ++i)
        posts << "org.orvane.Orvane.captureChanged" << QString::number(i % 3);
    const struct {
        const char* what;
        QProcessEnvironment environment;
        const char* reason;
    } cases[] = {
        {"a bus that never answers", onWedgedBus, "the program ended before the session bus was joined"},
        {"no bus at all", withoutBus, "no session bus is set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QProcess poster;
        poster.setProcessEnvironment(c.environment);
        poster.start(ORVANE_POST_NOTIFICATION, posts);
        const bool ended = poster.waitForFinished(testPatienceMs);
        // Ends a stuck helper before the assertion leaves the test, while its log and exit can
        // still be collected.
        if (!ended) {
            poster.kill();
            poster.waitForFinished();
        }
        ASSERT_TRUE(ended);
        EXPECT_EQ(poster.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(poster.exitCode(), 0);
        const QString log = QString::fromLocal8Bit(poster.readAllStandardError());
        EXPECT_EQ(log.count("DistributedNotifications:"), 1) << log.toStdString();
        EXPECT_EQ(log.count("dropped"), 1) << log.toStdString();
        EXPECT_TRUE(log.contains(c.reason)) << log.toStdString();
    }
}

TEST(DistributedNotificationsTest, ABusThatNeverAnswersNeitherHangsTheProgramNorItsPosts) {
    // Accepts the connection, then says nothing until the test closes it.
    QTemporaryDir dir;
    const QByteArray socketPath = QFile::encodeName(dir.filePath("bus"));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    // Written by the accepting thread and read by the test; -1 stands for no connection.
    std::atomic<int> peer{-1};
    // accept() blocks until the client connects, so it gets its own thread while the test makes
    // and times its posts.
    std::thread acceptor([&] { peer = ::accept(listener, nullptr, nullptr); });

    QElapsedTimer elapsed;
    elapsed.start();
    DBusDistributedNotifications notifications("unix:path=" + QFile::decodeName(socketPath));
    std::optional<bool> joined;
    QObject::connect(&notifications, &DBusDistributedNotifications::attemptEnded, [&](bool j) { joined = j; });
    // The time measured covers the constructor and both posts; had one of them waited for the
    // silent bus, it would reach the answer deadline.
    notifications.post("org.orvane.Orvane.captureChanged", "x");
    notifications.post("org.orvane.Orvane.captureChanged", "y");
    // Not waiting for the bus, which would take until it is given up.
    EXPECT_LT(elapsed.elapsed(), DBusDistributedNotifications::answerDeadline.count());
    acceptor.join();
    ASSERT_GE(peer.load(), 0);
    // The joining has asked the bus and waits for its answer; what it had posted is delivered first.
    const timeval bound{testPatience.count() / 1000, 0};
    ::setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    char asked[5] = {};
    // A D-Bus client opens with a null byte and then AUTH. MSG_WAITALL gathers the five bytes even
    // if they come in two writes, and the explicit length below keeps the leading null from ending
    // the expected text.
    ASSERT_EQ(::recv(peer, asked, sizeof asked, MSG_WAITALL), ssize_t(sizeof asked));
    EXPECT_EQ(QByteArray(asked, sizeof asked), QByteArray("\0AUTH", 5));
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(notifications.isReady());
    // An empty value means the attempt is still running, which a plain false could not tell from
    // one that was given up.
    EXPECT_FALSE(joined.has_value());

    ::close(peer);
    ::close(listener);
    // With the peer closed the attempt can no longer be answered, so it has to end and report that
    // it did not join.
    ASSERT_TRUE(waitFor([&] { return joined.has_value(); }));
    EXPECT_FALSE(*joined);
    EXPECT_FALSE(notifications.isReady());
}

TEST(DistributedNotificationsTest, TheFakeRecordsAndDeliversInProcess) {
    FakeDistributedNotifications notifications;
    QStringList objects;
    {
        // The observation lives as long as this context. Leaving the block destroys it, so the
        // later post to the same name is recorded but no longer delivered.
        QObject context;
        notifications.observe("name", &context, [&](const QString& object) { objects.append(object); });
        notifications.post("name", "a");
        notifications.post("other", "b");
    }
    notifications.post("name", "after the listener is gone");
    EXPECT_EQ(objects, QStringList{"a"});
    // All three posts count, including the one nobody observed and the one made after the listener
    // was gone.
    EXPECT_EQ(notifications.posted().size(), 3);
    EXPECT_EQ(notifications.posted().front(), (FakeDistributedNotifications::Notification{"name", "a"}));
}

} // namespace
