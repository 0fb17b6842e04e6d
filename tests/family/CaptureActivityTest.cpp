/*
 * Exercises the small JSON record that tells whether an edition is capturing: its bytes on disk,
 * the notification posted with it, how it is decoded, and when it counts as active for a process.
 * Every fixture has a temporary folder, a clock set to a known date and a fake notification list,
 * so that bytes and posts can be compared exactly. activity() builds a new object at each call, so
 * a write and the read that follows it are made through different objects.
 */
#include "family/CaptureActivity.h"
#include "platform/fakes/FakeDistributedNotifications.h"
#include "platform/fakes/VirtualClock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane::family;
using namespace orvane::platform;

namespace {

const QString logicEdition = QStringLiteral("org.orvane.LogicOrvane");

// A file that cannot be opened gives an empty array, so the comparison with the expected JSON
// fails and shows what is missing.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class CaptureActivityTest : public ::testing::Test {
protected:
    void SetUp() override {
        paths.applicationSupport = dir.filePath("data");
        // The clock stands at 15:05:09.750, one hour east of UTC. A record must therefore say
        // 14:05:09Z: the offset is taken off and the 750 ms are dropped.
        clock.setDate(QDateTime(QDate(2025, 3, 1), QTime(15, 5, 9, 750), Qt::OffsetFromUTC, 3600));
    }
    CaptureActivity activity() { return CaptureActivity(notifications, clock, paths); }

    QTemporaryDir dir;
    AppPaths paths;
    VirtualClock clock;
    FakeDistributedNotifications notifications;
};

TEST_F(CaptureActivityTest, PathsWithoutApplicationSupportRefuseTheWriteInsteadOfUsingTheRoot) {
    const CaptureActivity withoutFolder(notifications, clock, AppPaths{});
    EXPECT_THROW(withoutFolder.write(true, std::nullopt, logicEdition, 4321), AppPaths::MissingFolder);
    // The exception comes before the announcement, so no listener is told of a record that has no
    // place to be. A folder that merely cannot be created is treated differently: that write
    // returns and still announces.
    EXPECT_TRUE(notifications.posted().empty());
}

TEST_F(CaptureActivityTest, WritesTheRecordAndAnnouncesIt) {
    activity().write(true, QString::fromUtf8("Capture « Alchemy »"), logicEdition, 4321);
    const QString file = dir.filePath("data/OrvaneShared/Activite/org.orvane.LogicOrvane.json");
    EXPECT_EQ(activity().fileURL(logicEdition), QUrl::fromLocalFile(file));
    // The whole text is compared, so the layout is part of the check: keys in alphabetical order,
    // four spaces of indent, UTF-8 text and a final newline.
    EXPECT_EQ(readAll(file), QByteArray("{\n"
                                        "    \"captureRunning\": true,\n"
                                        "    \"label\": \"Capture « Alchemy »\",\n"
                                        "    \"pid\": 4321,\n"
                                        "    \"updated\": \"2025-03-01T14:05:09Z\"\n"
                                        "}\n"));
    // The notification's object is the bundle identifier, the same value that names the file, so a
    // listener can tell whose record changed.
    EXPECT_EQ(notifications.posted(),
              (QList<FakeDistributedNotifications::Notification>{{"org.orvane.Orvane.captureChanged", logicEdition}}));
    // The time read back is the one stored, in UTC and whole seconds, not the clock's
    // 15:05:09.750.
    EXPECT_EQ(activity().read(logicEdition),
              (CaptureActivityRecord{4321, true, QString::fromUtf8("Capture « Alchemy »"),
                                     QDateTime(QDate(2025, 3, 1), QTime(14, 5, 9), Qt::UTC)}));

    // Without a label the key is left out rather than written as null, and the second write
    // replaces the first file whole.
    activity().write(false, std::nullopt, logicEdition, 4321);
    EXPECT_EQ(readAll(file), QByteArray("{\n"
                                        "    \"captureRunning\": false,\n"
                                        "    \"pid\": 4321,\n"
                                        "    \"updated\": \"2025-03-01T14:05:09Z\"\n"
                                        "}\n"));
    EXPECT_EQ(notifications.posted().size(), 2);
}

// The flag, the pid and the date are required; the label may be absent or null, and unknown keys
// are ignored. The pid must be a whole number that fits 32 signed bits, so 2147483647 passes,
// 2147483648 does not, and -1 is accepted. The date needs a time and a zone, and its year must
// still lie in 1 to 9999 once in UTC: 9999-12-31T23:59:59-01:00 becomes 00:59:59 on the first day
// of year 10000, and 0001-01-01T00:30:00+01:00 falls 30 minutes before year 1.
TEST_F(CaptureActivityTest, ReadersAcceptAnyLayoutButRefuseMalformedRecords) {
    const struct {
        const char* name;
        const char* json;
        std::optional<CaptureActivityRecord> expected;
    } cases[] = {
        {"null label, other order, unknown key",
         R"({"updated":"2025-03-01T14:05:09Z","extra":[1],"pid":7,"label":null,"captureRunning":true})",
         CaptureActivityRecord{7, true, std::nullopt, QDateTime(QDate(2025, 3, 1), QTime(14, 5, 9), Qt::UTC)}},
        {"offset date", R"({"captureRunning":false,"pid":-1,"updated":"2025-03-01T15:05:09+01:00"})",
         CaptureActivityRecord{-1, false, std::nullopt, QDateTime(QDate(2025, 3, 1), QTime(14, 5, 9), Qt::UTC)}},
        {"largest pid", R"({"captureRunning":true,"pid":2147483647,"updated":"2025-03-01T14:05:09Z"})",
         CaptureActivityRecord{2147483647, true, std::nullopt, QDateTime(QDate(2025, 3, 1), QTime(14, 5, 9), Qt::UTC)}},
        {"pid beyond 32 bits", R"({"captureRunning":true,"pid":2147483648,"updated":"2025-03-01T14:05:09Z"})",
         std::nullopt},
        {"fractional pid", R"({"captureRunning":true,"pid":1.5,"updated":"2025-03-01T14:05:09Z"})", std::nullopt},
        {"pid as text", R"({"captureRunning":true,"pid":"7","updated":"2025-03-01T14:05:09Z"})", std::nullopt},
        {"no updated", R"({"captureRunning":true,"pid":7})", std::nullopt},
        {"date only", R"({"captureRunning":true,"pid":7,"updated":"2025-03-01"})", std::nullopt},
        {"no zone", R"({"captureRunning":true,"pid":7,"updated":"2025-03-01T14:05:09"})", std::nullopt},
        {"impossible date", R"({"captureRunning":true,"pid":7,"updated":"2025-02-30T14:05:09Z"})", std::nullopt},
        {"past 9999 in UTC", R"({"captureRunning":true,"pid":7,"updated":"9999-12-31T23:59:59-01:00"})", std::nullopt},
        {"before year 1 in UTC", R"({"captureRunning":true,"pid":7,"updated":"0001-01-01T00:30:00+01:00"})",
         std::nullopt},
        {"no flag", R"({"pid":7,"updated":"2025-03-01T14:05:09Z"})", std::nullopt},
        {"label not text", R"({"captureRunning":true,"label":3,"pid":7,"updated":"2025-03-01T14:05:09Z"})",
         std::nullopt},
        {"not an object", R"([1,2])", std::nullopt},
        {"not JSON", "{\"captureRunning\": tru", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CaptureActivity::decode(c.json), c.expected) << c.name;
}

TEST_F(CaptureActivityTest, TheActiveRecordIsThatOfTheProcessWhileItCaptures) {
    EXPECT_EQ(activity().activeRecord(logicEdition, 10), std::nullopt); // no file yet
    activity().write(true, "Lot 1", logicEdition, 10);
    EXPECT_TRUE(activity().activeRecord(logicEdition, 10));
    // The pid must match as well as the file: a record left by process 10 says nothing about
    // process 11 of the same edition.
    EXPECT_EQ(activity().activeRecord(logicEdition, 11), std::nullopt);
    EXPECT_EQ(activity().activeRecord("org.orvane.AbletonOrvane", 10), std::nullopt);
    activity().write(false, std::nullopt, logicEdition, 10);
    EXPECT_EQ(activity().activeRecord(logicEdition, 10), std::nullopt);
    // Stopping keeps the file. The record can still be read, but its flag is false, so it is no
    // longer active.
    EXPECT_TRUE(activity().read(logicEdition));
}

TEST_F(CaptureActivityTest, AFolderThatCannotBeMadeStillAnnouncesTheChange) {
    QFile blocker(dir.filePath("data"));
    // If this file could not be made, the write below would succeed and the test would prove
    // nothing, hence the ASSERT.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    activity().write(true, std::nullopt, logicEdition, 10);
    EXPECT_EQ(notifications.posted().size(), 1);
    EXPECT_EQ(activity().read(logicEdition), std::nullopt);
}

TEST_F(CaptureActivityTest, WithoutAUsableBundleIdentifierNothingIsWritten) {
    activity().write(true, std::nullopt, QString(), 10);
    EXPECT_TRUE(notifications.posted().isEmpty());
    // Even the folder is absent, so the empty identifier was turned down before anything was
    // created on disk.
    EXPECT_FALSE(QFileInfo::exists(activity().folderURL().toLocalFile()));

    // An identifier is only ever a file name inside the folder.
    activity().write(true, std::nullopt, "../../escape", 10);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("escape.json")));
    // The records lie in data/OrvaneShared/Activite, so "../../escape" joined to that folder would
    // land here, in data.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("data/escape.json")));
    EXPECT_EQ(activity().fileURL("../../escape"), std::nullopt);
    EXPECT_EQ(activity().read("../../escape"), std::nullopt);
    // The empty identifier posted nothing, so this single post belongs to "../../escape": an
    // identifier that cannot name a file is still announced.
    EXPECT_EQ(notifications.posted().size(), 1);
}

TEST_F(CaptureActivityTest, ARecordThatIsNotARegularFileReadsAsNone) {
    // Makes a folder at the very path of the record, parents included, so the name exists but
    // cannot be opened as a file.
    ASSERT_TRUE(QDir().mkpath(activity().fileURL(logicEdition)->toLocalFile()));
    EXPECT_EQ(activity().read(logicEdition), std::nullopt);
    activity().write(true, std::nullopt, logicEdition, 10); // cannot replace a folder
    EXPECT_EQ(activity().read(logicEdition), std::nullopt);
    EXPECT_EQ(notifications.posted().size(), 1);
}

} // namespace
