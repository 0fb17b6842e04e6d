/*
 * Checks that a capped read returns the whole content of a regular file or nothing at all, and
 * that other kinds of file are turned away without being opened.
 */
#include "platform/LimitedFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvane::platform;

namespace {

TEST(LimitedFileTest, ReadsRegularFilesWithinTheCap) {
    QTemporaryDir dir;
    const QString path = dir.filePath("file");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("12345");
    file.close();
    // The cap is inclusive: five bytes fit a cap of 5, while a cap of 4 gives no value rather than
    // the first four bytes.
    EXPECT_EQ(LimitedFile::read(path, 5), QByteArray("12345"));
    EXPECT_EQ(LimitedFile::read(path, 4), std::nullopt);
    EXPECT_EQ(LimitedFile::read(dir.path(), 100), std::nullopt);
    EXPECT_EQ(LimitedFile::read(dir.filePath("missing"), 100), std::nullopt);
    EXPECT_EQ(LimitedFile::read("/dev/null", 100), std::nullopt);
}

// A device or FIFO is refused before it is opened: opening one has effects of its own.
TEST(LimitedFileTest, AnythingButARegularFileIsNeverOpened) {
    QTemporaryDir dir;
    const QByteArray fifo = QFile::encodeName(dir.filePath("fifo"));
    ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
    const QString link = dir.filePath("link");
    ASSERT_TRUE(QFile::link(dir.filePath("fifo"), link));

    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // The watch reports any open of the FIFO, including one that goes through the link, because it
    // is set on the file and not on its name.
    ASSERT_GE(inotify_add_watch(watch, fifo.constData(), IN_OPEN), 0);
    EXPECT_EQ(LimitedFile::read(QFile::decodeName(fifo), 100), std::nullopt);
    EXPECT_EQ(LimitedFile::read(link, 100), std::nullopt);
    // A timeout of 0 only asks what is already queued; the reads above are over, so an open would
    // show by now.
    pollfd events{watch, POLLIN, 0};
    EXPECT_EQ(poll(&events, 1, 0), 0) << "the FIFO was opened";
    ::close(watch);
}

} // namespace
