#include "platform/DBusDistributedNotifications.h"
#include "platform/fakes/FakeDistributedNotifications.h"
#include "tests/platform/WaitFor.h"

#include <QDBusConnection>
#include <QProcess>
#include <gtest/gtest.h>

using namespace orvane::platform;

namespace {

TEST(DistributedNotificationsTest, APostFromAnotherProcessReachesTheListener) {
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no D-Bus session bus (the test command provides one)";
    DBusDistributedNotifications notifications;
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
