/*
 * Starts a real process and checks that the launch date derived from its start time falls between
 * moments taken before and after, give or take two seconds.
 */
#include "platform/LinuxRunningApplication.h"

#include <QProcess>
#include <gtest/gtest.h>

using orvane::platform::LinuxRunningApplication;

TEST(LinuxRunningApplicationLaunchTest, TheLaunchDateIsTheProcessStart) {
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-2);
    QProcess child;
    child.start("sleep", {"30"});
    ASSERT_TRUE(child.waitForStarted());
    const auto start = LinuxRunningApplication::startTimeOf(child.processId());
    ASSERT_TRUE(start);
    const LinuxRunningApplication application(child.processId(), *start, "com.example.sleep", {}, "sleep");
    // Read while the child is running; it is ended before the assertions, so a failure leaves no
    // process behind.
    const auto launched = application.launchDate();
    child.kill();
    child.waitForFinished();
    ASSERT_TRUE(launched);
    EXPECT_GE(*launched, before);
    EXPECT_LE(*launched, QDateTime::currentDateTimeUtc().addSecs(2));
}
