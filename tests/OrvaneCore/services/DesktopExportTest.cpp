/*
 * Checks how an exported text report is named, how a failed write is classified and how the
 * report's heading is composed. The first tests call static functions of DesktopExport with plain
 * values, or with a temporary folder filled for each case. The heading tests share a fixture that
 * installs a bundle, a system description and a driver for the length of one test, because the
 * heading call receives only a title, a language and a date. Each test therefore sets those fakes
 * first and asks for the heading afterwards.
 */
#include "OrvaneCore/services/DesktopExport.h"
#include "OrvaneCore/model/Orvane.h"
#include "platform/MainBundle.h"
#include "platform/SharedInstance.h"
#include "platform/fakes/FakeSystemInfo.h"
#include "tests/support/core/FakeDAWDriver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <cerrno>

using namespace orvane;
using namespace orvane::platform;

namespace {

// U+2500 is the horizontal box-drawing line; sixty of them in a row close the heading.
const QString rule = QString(60, QChar(0x2500));

QDateTime paris(int year, int month, int day, int hour, int minute, int second = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone("Europe/Paris"));
}

TEST(DesktopExportTest, TheFileNameIsStampedWithTheLocalMinute) {
    // Seconds are cut off, not rounded: 09:05:59 stays 09h05.
    EXPECT_EQ(DesktopExport::fileName("LogicOrvane-journal", paris(2025, 3, 14, 9, 5, 59)),
              "LogicOrvane-journal-2025-03-14-09h05.txt");
    // 22:30 UTC on 1 July is already the 2nd in Paris.
    EXPECT_EQ(DesktopExport::fileName("x", QDateTime(QDate(2025, 7, 1), QTime(22, 30), Qt::UTC)),
              "x-2025-07-02-00h30.txt");
}

TEST(DesktopExportTest, AUniqueNameSkipsEveryTakenName) {
    struct Case {
        QString name;
        QStringList files;
        QStringList links; // dangling
        QStringList folders;
        QString expected;
    };
    // The lowest free number from 2 upwards wins, so r.txt and r-3.txt still leave r-2.txt. The
    // number goes before the last dot, which keeps a.b in a.b-2.txt whole, and at the very end
    // when there is no dot.
    const Case cases[] = {
        {"r.txt", {}, {}, {}, "r.txt"},
        {"r.txt", {"r.txt"}, {}, {}, "r-2.txt"},
        {"r.txt", {"r.txt", "r-2.txt"}, {}, {}, "r-3.txt"},
        {"r.txt", {"r.txt", "r-3.txt"}, {}, {}, "r-2.txt"},
        {"r.txt", {}, {"r.txt"}, {}, "r-2.txt"},
        {"r.txt", {}, {}, {"r.txt"}, "r-2.txt"},
        {"a.b.txt", {"a.b.txt"}, {}, {}, "a.b-2.txt"},
        {"notes", {"notes"}, {}, {}, "notes-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        // A new folder for each row, otherwise the names taken by one row would shift the numbers
        // expected by the next.
        QTemporaryDir dir;
        for (const QString& name : c.files) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // The target "absent" is not created, so a check that follows links would call the name
        // free. The expected r-2.txt shows that the link itself takes the name.
        for (const QString& name : c.links)
            ASSERT_TRUE(QFile::link(dir.filePath("absent"), dir.filePath(name)));
        for (const QString& name : c.folders)
            ASSERT_TRUE(QDir(dir.path()).mkdir(name));

        EXPECT_EQ(DesktopExport::uniqueURL(c.name, QUrl::fromLocalFile(dir.path())),
                  QUrl::fromLocalFile(dir.filePath(c.expected)));
    }
}

TEST(DesktopExportTest, OnlyPermissionErrorsMeanTheFolderWasRefused) {
    // A full disk (ENOSPC) or a read-only volume (EROFS) also stops the write, but neither is a
    // refusal of access, so they must give false.
    const std::pair<int, bool> cases[] = {{EACCES, true},   {EPERM, true},   {ENOSPC, false}, {EROFS, false},
                                          {ENOTDIR, false}, {EEXIST, false}, {0, false}};
    for (const auto& [code, refused] : cases)
        EXPECT_EQ(DesktopExport::isPermissionDenied(FileWriteError{code, "/x/r.txt", "raison"}), refused) << code;
}

class DesktopExportHeaderTest : public ::testing::Test {
protected:
    QString header() {
        return DesktopExport::header(QString::fromUtf8("Titre — rapport"), "fr", paris(2025, 3, 14, 9, 5, 27));
    }

    // Each scope comes after the object it installs. Members are destroyed in reverse order, so an
    // instance is uninstalled before it goes away.
    MainBundle bundle;
    SharedInstance<MainBundle>::Scope bundleScope{bundle};
    FakeSystemInfo system;
    SharedInstance<SystemInfo>::Scope systemScope{system};
    std::shared_ptr<orvane::testing::FakeDAWDriver> driver = std::make_shared<orvane::testing::FakeDAWDriver>();
    Orvane::ConfigurationScope configuration{"LogicOrvane", driver};
};

TEST_F(DesktopExportHeaderTest, TheHeaderNamesTheProgramTheSystemTheDriversLinesAndTheDate) {
    bundle.bundle.info = {{"CFBundleShortVersionString", "2.1"}, {"CFBundleVersion", "77"}};
    system.name = "Debian GNU/Linux 12 (bookworm)";
    system.version = "12";
    QString asked;
    driver->answers.diagnosticHeaderLines = [&](const QString& language) {
        // Keeps the language the driver was asked for, to prove that the code given to the header
        // call reaches it.
        asked = language;
        return QStringList{"Langue de Logic : " + language, "Autre ligne"};
    };

    // The version 12 is not added a second time, since the system name already contains it. The
    // driver's lines stand between the system and the date.
    EXPECT_EQ(header(), QString::fromUtf8("Titre — rapport\n"
                                          "LogicOrvane : 2.1 (build 77)\n"
                                          "Linux : Debian GNU/Linux 12 (bookworm)\n"
                                          "Langue de Logic : fr\n"
                                          "Autre ligne\n"
                                          "Exporté le : 14/03/2025 09:05:27\n") +
                            rule + "\n");
    EXPECT_EQ(asked, "fr");
}

TEST_F(DesktopExportHeaderTest, MissingValuesReadAsQuestionMarks) {
    struct Case {
        QVariantMap info;
        QString name;
        QString version;
        QString programLine;
        QString systemLine;
    };
    // A value of the wrong type counts as missing: the number 2 as short version reads "?". The
    // system line falls back to "?" only when name and version are both empty; one of them alone
    // is enough.
    const Case cases[] = {
        {{}, "", "", "LogicOrvane : ? (build ?)", "Linux : ?"},
        {{{"CFBundleShortVersionString", 2}, {"CFBundleVersion", "77"}},
         "Debian GNU/Linux",
         "12",
         "LogicOrvane : ? (build 77)",
         "Linux : Debian GNU/Linux 12"},
        {{{"CFBundleShortVersionString", "2.1"}},
         "Arch Linux",
         "",
         "LogicOrvane : 2.1 (build ?)",
         "Linux : Arch Linux"},
        {{}, "", "12", "LogicOrvane : ? (build ?)", "Linux : 12"},
    };
    for (const Case& c : cases) {
        bundle.bundle.info = c.info;
        system.name = c.name;
        system.version = c.version;
        const QStringList lines = header().split('\n');
        ASSERT_EQ(lines.size(), 6); // no driver lines, and the final line feed
        EXPECT_EQ(lines[1], c.programLine);
        EXPECT_EQ(lines[2], c.systemLine);
        EXPECT_EQ(lines[4], rule);
        EXPECT_EQ(lines[5], "");
    }
}

} // namespace
