#include "platform/AtomicFile.h"
#include "platform/fakes/RefusedFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

using namespace orvane::platform;

namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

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
        EXPECT_FALSE(QFile::exists(elsewhere));
    }
    EXPECT_EQ(contents(dir.filePath("pris-1.txt")), "ancien");
}

TEST_F(AtomicFileCreateTest, AFolderThatCannotTakeTheFileGivesTheSystemsReason) {
    const QString refused = dir.filePath("refusé");
    ASSERT_TRUE(QDir().mkdir(refused));
    {
        RefusedFolder refusal(refused);
        if (!refusal.isActive())
            GTEST_SKIP() << "this process cannot give up its rights to write";
        const auto error = AtomicFile::create(refused + "/rapport.txt", "x");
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

} // namespace
