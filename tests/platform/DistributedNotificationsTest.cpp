#include "platform/DBusDistributedNotifications.h"
#include "platform/fakes/FakeDistributedNotifications.h"
#include "tests/platform/WaitFor.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace orvane::platform;

namespace {

TEST(DistributedNotificationsTest, APostFromAnotherProcessReachesTheListener) {
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no D-Bus session bus (the test command provides one)";
    DBusDistributedNotifications notifications;
    ASSERT_TRUE(waitFor([&] { return notifications.isReady(); }));
    QStringList objects;
    QList<QString> everyName;
    QObject context;
    notifications.observe("org.orvane.Orvane.captureChanged", &context,
                          [&](const QString& object) { objects.append(object); });
    QObject::connect(&notifications, &DistributedNotifications::received, &context,
                     [&](const QString& name, const QString&) { everyName.append(name); });

    QProcess poster;
    poster.start(ORVANE_POST_NOTIFICATION,
                 {"org.orvane.Other", "x", "org.orvane.Orvane.captureChanged", "org.orvane.LogicOrvane"});
    ASSERT_TRUE(poster.waitForFinished(10000));
    ASSERT_EQ(poster.exitCode(), 0) << poster.readAllStandardError().toStdString();

    waitFor([&] { return everyName.size() >= 2; });
    EXPECT_EQ(everyName, (QList<QString>{"org.orvane.Other", "org.orvane.Orvane.captureChanged"}));
    EXPECT_EQ(objects, QStringList{"org.orvane.LogicOrvane"});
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
    std::atomic<int> peer{-1};
    std::thread acceptor([&] { peer = ::accept(listener, nullptr, nullptr); });

    QElapsedTimer elapsed;
    elapsed.start();
    DBusDistributedNotifications notifications("unix:path=" + QFile::decodeName(socketPath));
    std::optional<bool> joined;
    QObject::connect(&notifications, &DBusDistributedNotifications::attemptEnded, [&](bool j) { joined = j; });
    notifications.post("org.orvane.Orvane.captureChanged", "x");
    notifications.post("org.orvane.Orvane.captureChanged", "y");
    EXPECT_LT(elapsed.elapsed(), 1000);
    acceptor.join();
    ASSERT_GE(peer.load(), 0);
    waitFor([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_FALSE(notifications.isReady());
    EXPECT_FALSE(joined.has_value());

    ::close(peer);
    ::close(listener);
    ASSERT_TRUE(waitFor([&] { return joined.has_value(); }));
    EXPECT_FALSE(*joined);
    EXPECT_FALSE(notifications.isReady());
}

TEST(DistributedNotificationsTest, TheFakeRecordsAndDeliversInProcess) {
    FakeDistributedNotifications notifications;
    QStringList objects;
    {
        QObject context;
        notifications.observe("name", &context, [&](const QString& object) { objects.append(object); });
        notifications.post("name", "a");
        notifications.post("other", "b");
    }
    notifications.post("name", "after the listener is gone");
    EXPECT_EQ(objects, QStringList{"a"});
    EXPECT_EQ(notifications.posted().size(), 3);
    EXPECT_EQ(notifications.posted().front(), (FakeDistributedNotifications::Notification{"name", "a"}));
}

} // namespace
