/*
 * Checks the two ways of putting a file in place: create, which refuses a name already taken, and
 * write, which replaces what stands there. Most tests list the folder after the call, so that a
 * temporary left behind or a neighbour touched shows up as well as wrong contents. Links, devices,
 * FIFOs and folders stand in the file's place to show that only the name itself is acted on.
 */
#include "platform/AtomicFile.h"
#include "platform/fakes/RefusedFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace orvane::platform;

namespace {

// A failed open gives a marker instead of empty bytes, so that it cannot pass for an empty file.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Hidden brings in names that start with a dot, as the temporaries do; System brings in dangling
// links, FIFOs and devices, which QDir otherwise leaves out.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

class AtomicFileCreateTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QTemporaryDir dir;
};

TEST_F(AtomicFileCreateTest, ANewFileHoldsTheWholeDataAndNothingElseIsLeft) {
    const QString path = dir.filePath("rapport.txt");
    // One line is 20 bytes in UTF-8, so the data is 200,000 bytes: a write cut short would show.
    const QByteArray data = QString::fromUtf8("Journal — entrée\n").toUtf8().repeated(10000);

    EXPECT_EQ(AtomicFile::create(path, data), std::nullopt);

    EXPECT_EQ(contents(path), data);
    EXPECT_EQ(entries(dir.path()), QStringList{"rapport.txt"});
}

TEST_F(AtomicFileCreateTest, ATakenNameIsNeverReplacedNorFollowed) {
    const QString elsewhere = dir.filePath("ailleurs.txt");
    struct Case {
        const char* what;
        std::function<void(const QString&)> take;
    };
    const Case cases[] = {
        {"a file",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("ancien");
         }},
        {"a dangling link", [&](const QString& path) { ASSERT_TRUE(QFile::link(elsewhere, path)); }},
        {"a folder", [](const QString& path) { ASSERT_TRUE(QDir().mkdir(path)); }},
    };
    // Numbers the names pris-1 to pris-3, one for each kind of occupant, so that the cases share a
    // folder without meeting. The last check relies on pris-1 being the plain file.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QString("pris-%1.txt").arg(++n));
        c.take(path);
        const QStringList before = entries(dir.path());

        const auto error = AtomicFile::create(path, "nouveau");

        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code, EEXIST);
        EXPECT_EQ(error->path, path);
        EXPECT_EQ(entries(dir.path()), before);
        // Following the dangling link would have created this file, since nothing else in the test
        // does.
        EXPECT_FALSE(QFile::exists(elsewhere));
    }
    EXPECT_EQ(contents(dir.filePath("pris-1.txt")), "ancien");
}

TEST_F(AtomicFileCreateTest, AFolderThatCannotTakeTheFileGivesTheSystemsReason) {
    const QString refused = dir.filePath("refusé");
    ASSERT_TRUE(QDir().mkdir(refused));
    {
        RefusedFolder refusal(refused);
        // A process with root's rights ignores the folder's mode, and EACCES could then not be
        // provoked.
        if (!refusal.isActive())
            GTEST_SKIP() << "this process cannot give up its rights to write";
        const auto error = AtomicFile::create(refused + "/rapport.txt", "x");
        // Lifted before the assertions, since a failed ASSERT leaves the test at once.
        refusal.lift();
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code, EACCES);
        EXPECT_FALSE(error->reason.isEmpty());
    }
    EXPECT_EQ(entries(refused), QStringList());

    const auto missing = AtomicFile::create(dir.filePath("absent/rapport.txt"), "x");
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->code, ENOENT);
}

TEST(AtomicFileWriteTest, ReplacesFilesWhateverTheLengthOfTheirName) {
    QTemporaryDir dir;
    // 255 bytes is the usual limit for a name on Linux. A temporary made by adding seven
    // characters, such as ".AbC123", would still fit after 248 (255) but no longer after 249
    // (256).
    for (const int length : {1, 248, 249, 255}) {
        const QString path = dir.filePath(QString(length, u'n'));
        SCOPED_TRACE(length);
        // The first pass creates the file and the second replaces it; both must go through a
        // temporary.
        for (const QByteArray& data : {QByteArray("premier"), QByteArray("second")}) {
            QStringList during;
            // The callback lists the folder in the middle of the write. It has to run while the
            // temporary still has its own name, or the count of one below fails.
            EXPECT_EQ(AtomicFile::write(path, data, [&] { during = entries(dir.path()); }), std::nullopt);
            EXPECT_EQ(contents(path), data);
            during.removeAll(QFileInfo(path).fileName());
            ASSERT_EQ(during.size(), 1) << during.join(' ').toStdString(); // one temporary beside the file
            EXPECT_TRUE(AtomicFile::isTemporaryName(during.value(0))) << during.value(0).toStdString();
        }
        EXPECT_EQ(entries(dir.path()), QStringList{QFileInfo(path).fileName()});
        QFile::remove(path);
    }
}

TEST(AtomicFileWriteTest, ALinkInTheFilesPlaceIsReplacedItselfAndAFolderIsRefused) {
    QTemporaryDir dir;
    const QString elsewhere = dir.filePath("ailleurs");
    ASSERT_TRUE(QDir().mkdir(elsewhere));
    const QString ours = dir.filePath("nôtre");
    ASSERT_TRUE(QDir().mkdir(ours));
    const QString file = elsewhere + "/fichier.txt";
    {
        QFile other(file);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("à quelqu'un d'autre");
    }
    // An unusual mode, so that finding it on the written file would mean it was copied through the
    // link.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0604), 0);
    // A device of our own making, never the system's; a FIFO where devices cannot be made.
    const QString node = elsewhere + "/nœud";
    const QByteArray nodeName = QFile::encodeName(node);
    // Making a character device needs privileges, hence the fallback. Numbers 1 and 3 are those of
    // the null device on Linux, which would swallow data written through the link without an
    // error.
    if (::mknod(nodeName.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        ASSERT_EQ(::mkfifo(nodeName.constData(), 0666), 0);
    }
    struct stat nodeBefore {};
    ASSERT_EQ(::lstat(nodeName.constData(), &nodeBefore), 0);

    // The link names in turn a file, a device or FIFO, nothing at all, and a folder. In each case
    // the link must give way to a regular file, and its target must stay as it was.
    for (const QString& target : {file, node, elsewhere + "/absent.txt", elsewhere}) {
        SCOPED_TRACE(target.toStdString());
        const QString path = ours + "/fusion.json";
        ASSERT_TRUE(QFile::link(target, path));

        EXPECT_EQ(AtomicFile::write(path, "{}"), std::nullopt);

        EXPECT_FALSE(QFileInfo(path).isSymLink());
        EXPECT_EQ(contents(path), "{}");
        struct stat written {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &written), 0);
        EXPECT_NE(written.st_mode & 0777, 0604u); // the mode is not borrowed from what the link named
        EXPECT_EQ(entries(ours), QStringList{"fusion.json"});
        QFile::remove(path);
    }
    EXPECT_EQ(contents(file), "à quelqu'un d'autre");
    struct stat nodeAfter {};
    ASSERT_EQ(::lstat(nodeName.constData(), &nodeAfter), 0);
    EXPECT_EQ(nodeAfter.st_mode, nodeBefore.st_mode);
    // The same inode shows that the node itself is still there, not another one made under its
    // name.
    EXPECT_EQ(nodeAfter.st_ino, nodeBefore.st_ino);
    EXPECT_EQ(entries(elsewhere), (QStringList{"fichier.txt", "nœud"}));

    // A folder in the file's place stays, with nothing added beside it.
    const QString folder = ours + "/fusion.json";
    ASSERT_TRUE(QDir().mkdir(folder));
    // A real folder is refused, while a link to a folder was replaced in the loop above.
    EXPECT_NE(AtomicFile::write(folder, "{}"), std::nullopt);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(entries(ours), QStringList{"fusion.json"});
    EXPECT_EQ(entries(folder), QStringList());
}

TEST(AtomicFileWriteTest, KeepsTheModeOfTheFileItReplaces) {
    QTemporaryDir dir;
    const QString path = dir.filePath("réglages.json");
    ASSERT_EQ(AtomicFile::write(path, "a"), std::nullopt);
    // The replacement is a new file moved into place, so the mode lasts only if it is carried over
    // from the old one. 0600 must come back after the second write.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    ASSERT_EQ(AtomicFile::write(path, "b"), std::nullopt);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(AtomicFileWriteTest, OnlyOurStaleTemporariesAreRemoved) {
    QTemporaryDir dir;
    const auto make = [&](const QString& name, qint64 age) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        // Sets both access and modification times back by the given number of seconds. The file is
        // closed first so that nothing touches its times afterwards.
        const timespec times[2] = {{time(nullptr) - age, 0}, {time(nullptr) - age, 0}};
        EXPECT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    };
    // Only this one may go: it has the full form, sixteen lower-case hexadecimal digits between
    // prefix and suffix, and it is old. The next has the form but is ten seconds old, so the age
    // limit lies between ten seconds and an hour.
    make(".orvane-0123456789abcdef.tmp", 3600); // killed an hour ago
    make(".orvane-fedcba9876543210.tmp", 10);   // a write in progress
    make(".orvane-0123456789ABCDEF.tmp", 3600); // not of our form
    make(".orvane-short.tmp", 3600);
    make("réglages.json.AbC123", 3600); // someone else's
    ASSERT_TRUE(QDir().mkdir(dir.filePath(".orvane-00000000000000000.tmp")));

    AtomicFile::removeStaleTemporaries(dir.path());

    EXPECT_EQ(entries(dir.path()),
              QStringList({".orvane-00000000000000000.tmp", ".orvane-0123456789ABCDEF.tmp",
                           ".orvane-fedcba9876543210.tmp", ".orvane-short.tmp", "réglages.json.AbC123"}));
}

} // namespace
