/*
 * Follows one lock through acquiring, moving and releasing, with a fresh attempt on the same path
 * after each step to show whether it is still held.
 */
#include "platform/FileLock.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using orvane::platform::FileLock;

TEST(FileLockTest, OneHolderAtATimeAndTheFileStays) {
    QTemporaryDir dir;
    const QString path = dir.filePath(".fusion.lock");
    std::optional<FileLock> held = FileLock::tryAcquire(path);
    ASSERT_TRUE(held);
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::WriteGroup | QFile::WriteOther), 0);
    // A second descriptor, as another program would open it, is refused at once.
    EXPECT_FALSE(FileLock::tryAcquire(path));

    FileLock moved = std::move(*held);
    // Destroying the moved-from object must not unlock the file, since the lock now belongs to the
    // other one.
    held.reset();
    EXPECT_FALSE(FileLock::tryAcquire(path));
    moved.release();
    // A second release has to be harmless.
    moved.release();
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(FileLock::tryAcquire(path));

    EXPECT_FALSE(FileLock::tryAcquire(dir.filePath("missing/.fusion.lock")));
}
