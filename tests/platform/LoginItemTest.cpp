/*
 * Runs a desktop autostart entry and a login-record reader against files in a temporary directory.
 * The autostart test is one long sequence: it registers, hides, registers again, loses the program
 * and unregisters, and each status is read from what the step before left on disk. The record test
 * writes raw utmpx structs to a file and reads them back through the class.
 */
#include "platform/UtmpxLoginRecords.h"
#include "platform/XdgAutostartLoginItem.h"
#include "platform/fakes/FakeWorkspace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <utmpx.h>

using namespace orvane::platform;

namespace {

TEST(XdgAutostartLoginItemTest, TheEntryStartsTheProgramAtLoginWhileItExists) {
    QTemporaryDir dir;
    const QString program = dir.filePath("Orvane Hub.app/Contents/MacOS/OrvaneHub");
    QDir().mkpath(QFileInfo(program).path());
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    FakeWorkspace workspace;
    XdgAutostartLoginItem item(dir.filePath("autostart"), "org.orvane.OrvaneHub", "OrvaneHub", program, workspace);

    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
    ASSERT_EQ(item.registerItem(), std::nullopt);
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);
    QFile entry(item.entryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    entry.close();
    // The program path holds a space, in "Orvane Hub.app", so it stands in double quotes while the
    // option stays outside them.
    EXPECT_TRUE(text.contains("Exec=\"" + program + "\" --login-item\n")) << text.toStdString();

    // A hidden entry is the desktop's way of switching it off.
    ASSERT_TRUE(entry.open(QIODevice::Append));
    // Appending keeps the text registerItem wrote, so this key alone turns the status from enabled
    // to notRegistered.
    entry.write("Hidden=true\n");
    entry.close();
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
    ASSERT_EQ(item.registerItem(), std::nullopt);
    QFile::remove(program);
    EXPECT_EQ(item.status(), LoginItemStatus::notFound);
    // Unregistering has to work with the program already gone, since only the entry is left to
    // remove.
    ASSERT_EQ(item.unregisterItem(), std::nullopt);
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
}

TEST(XdgAutostartLoginItemTest, ArgumentsAreQuotedByTheDesktopEntryRules) {
    const struct {
        QString argument;
        QString quoted;
    } cases[] = {
        {"/opt/Hub/OrvaneHub", "/opt/Hub/OrvaneHub"},
        {"/Applications/Orvane Hub.app/x", "\"/Applications/Orvane Hub.app/x\""},
        {"/a/$HOME/\"q\"", "\"/a/\\$HOME/\\\"q\\\"\""},
        {"/a/100%", "/a/100%%"},
        {"/a/b\\c", "\"/a/b\\\\c\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XdgAutostartLoginItem::quotedArgument(c.argument), c.quoted);
        // The way back must undo the quoting and stop at the option: "/a/100%% --login-item" gives
        // "/a/100%".
        EXPECT_EQ(XdgAutostartLoginItem::programOf(c.quoted + " --login-item"), c.argument);
    }
}

TEST(UtmpxLoginRecordsTest, UserProcessRecordsAreRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath("utmp");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const auto record = [&](short type, const char* user, const char* line, long seconds) {
        utmpx entry;
        // Zeroing first gives the fields not set below, and the padding, known bytes in the file.
        std::memset(&entry, 0, sizeof entry);
        entry.ut_type = type;
        std::strncpy(entry.ut_user, user, sizeof entry.ut_user);
        std::strncpy(entry.ut_line, line, sizeof entry.ut_line);
        entry.ut_tv.tv_sec = int32_t(seconds);
        // Half a second, so the expected time is 1700000000 * 1000 + 500 milliseconds.
        entry.ut_tv.tv_usec = 500000;
        file.write(reinterpret_cast<const char*>(&entry), sizeof entry);
    };
    record(USER_PROCESS, "alice", "tty1", 1700000000);
    record(DEAD_PROCESS, "alice", "tty2", 1700000100);
    record(USER_PROCESS, "bob", "pts/0", 1700000200);
    file.close();

    const auto records = UtmpxLoginRecords(path).userProcesses();
    // The DEAD_PROCESS record in the middle is dropped and the other two keep their file order.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], (LoginRecord{"alice", "tty1", QDateTime::fromMSecsSinceEpoch(1700000000500, Qt::UTC)}));
    EXPECT_EQ(records[1].user, "bob");
    EXPECT_TRUE(UtmpxLoginRecords(dir.filePath("absent")).userProcesses().empty());
}

} // namespace
