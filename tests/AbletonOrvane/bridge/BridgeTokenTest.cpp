/*
 * Checks which file contents BridgeToken accepts as a token, and that the source it hands out
 * looks at the disk on each call.
 */
#include "AbletonOrvane/bridge/BridgeToken.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane::live;

namespace {

// Both letter cases and a final newline are accepted. The refusals each break one rule: 31 digits
// are one too few, 31 digits and a "g" have the length but not the alphabet, two tokens are not
// one, and 2000 digits are too many.
TEST(BridgeTokenTest, ReadsOneHexTokenOfThirtyTwoDigitsOrMore) {
    QTemporaryDir dir;
    const QByteArray token(32, 'f');
    const struct {
        QByteArray content;
        std::optional<QString> expected;
    } cases[] = {
        {token, QString(token)},
        {"0123456789abcdefABCDEF0123456789abcdef\n", QString("0123456789abcdefABCDEF0123456789abcdef")},
        {QByteArray(31, 'a'), std::nullopt},
        {QByteArray(31, 'a') + "g", std::nullopt},
        {token + " " + token, std::nullopt},
        {QByteArray(2000, 'a'), std::nullopt},
        {"", std::nullopt},
    };
    const QString path = dir.filePath(BridgeToken::fileName());
    for (const auto& c : cases) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        // Closing writes out the buffered bytes before read() opens the same path.
        file.close();
        EXPECT_EQ(BridgeToken::read(path), c.expected) << c.content.left(40).toStdString();
    }
}

TEST(BridgeTokenTest, TheSourceReadsTheFileAgainEachTime) {
    QTemporaryDir dir;
    // The source is made while no file exists, so the later answer of 40 digits cannot come from a
    // value read at creation.
    const auto source = BridgeToken::source(dir.path());
    EXPECT_EQ(source(), std::nullopt);
    QFile file(dir.filePath("OrvaneBridge.token"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(40, '7'));
    file.close();
    EXPECT_EQ(source(), QString(40, '7'));
    ASSERT_TRUE(QFile::remove(file.fileName()));
    // Something that is not a regular file gives none.
    ASSERT_TRUE(QDir(dir.path()).mkdir("OrvaneBridge.token"));
    EXPECT_EQ(source(), std::nullopt);
}

} // namespace
