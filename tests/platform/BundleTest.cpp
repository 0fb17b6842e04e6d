#include "platform/Bundle.h"
#include "platform/fakes/BundleFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace orvane::platform;

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A binary property list {"k": [[[...]]]} with `depth` nested arrays, written by hand so that it
// can go deeper than any writer would. Each array refers `width` times to the next one, so the
// list expands to width^depth values once parsed.
QByteArray nestedBinary(int depth, int width = 1) {
    QByteArray out("bplist00");
    const auto append32 = [&out](quint64 value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.append(char((value >> shift) & 0xFF));
    };
    QList<quint32> offsets;
    offsets.append(quint32(out.size()));
    out.append(char(0xD1)); // a dictionary of one entry: key object 1, value object 2
    append32(1);
    append32(2);
    offsets.append(quint32(out.size()));
    out.append(char(0x51)).append('k');
    for (int i = 0; i < depth; ++i) {
        offsets.append(quint32(out.size()));
        if (i + 1 < depth) {
            out.append(char(0xA0 + width));
            for (int j = 0; j < width; ++j)
                append32(quint64(i) + 3);
        } else {
            out.append(char(0xA0));
        }
    }
    const quint64 table = quint64(out.size());
    for (quint32 offset : offsets)
        append32(offset);
    out.append(QByteArray(6, '\0'));
    out.append(char(4)).append(char(4));
    for (quint64 value : {quint64(offsets.size()), quint64(0), table}) {
        append32(value >> 32);
        append32(value & 0xFFFFFFFF);
    }
    return out;
}

class BundleTest : public ::testing::TestWithParam<BundleFixture::Format> {
protected:
    QTemporaryDir dir;
};

TEST_P(BundleTest, ReadsTheInfoDictionaryInBothFormats) {
    const QDateTime date(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC);
    QVariantMap info = BundleFixture::info("com.example.Synth", "1.2", "345");
    info.insert("CFBundleName", QString::fromUtf8("Synthé"));
    info.insert("CFBundleExecutable", "Synth");
    info.insert("LSUIElement", true);
    info.insert("Offset", qint64(-3));
    info.insert("Ratio", 0.5);
    info.insert("Built", date);
    info.insert("Blob", QByteArray("\x00\x01", 2));
    info.insert("AudioComponents", QVariantList{QVariantMap{{"type", "aumu"}, {"version", qint64(65536)}}});
    const QString path = dir.filePath("Synth.app");
    ASSERT_TRUE(BundleFixture::write(path, info, GetParam()));

    const auto bundle = Bundle::read(path);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->info, info);
    EXPECT_EQ(bundle->bundleIdentifier(), "com.example.Synth");
    EXPECT_EQ(bundle->name(), QString::fromUtf8("Synthé"));
    EXPECT_EQ(bundle->executablePath(), path + "/Contents/MacOS/Synth");
    EXPECT_EQ(bundle->string("CFBundleVersion"), "345");
    EXPECT_EQ(bundle->string("LSUIElement"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Formats, BundleTest,
                         ::testing::Values(BundleFixture::Format::xml, BundleFixture::Format::binary),
                         [](const auto& info) { return info.param == BundleFixture::Format::xml ? "xml" : "binary"; });

TEST(BundleReadTest, AnythingButARegularDictionaryFileGivesNoBundle) {
    QTemporaryDir dir;
    const QByteArray validXml = BundleFixture::propertyList(BundleFixture::info("com.example.A"));
    const QByteArray validBinary =
        BundleFixture::propertyList(BundleFixture::info("com.example.A"), BundleFixture::Format::binary);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"garbage", QByteArray::fromHex("fffe206e6f742061206c697374000162")},
        {"truncated xml", validXml.left(validXml.size() / 2)},
        {"truncated binary", validBinary.left(validBinary.size() - 5)},
        {"array root", BundleFixture::propertyList({}).replace("<dict/>", "<array/>")},
        {"too large", validXml + QByteArray(Bundle::maxInfoPlistBytes, ' ')},
        {"deep xml", "<plist version=\"1.0\">" + QByteArray("<dict><key>k</key>").repeated(200) +
                         QByteArray("</dict>").repeated(200) + "</plist>"},
        {"deep binary", nestedBinary(50000)},
        {"shared binary", nestedBinary(30, 2)}, // a billion values from 300 bytes
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name) + ".app");
        writeFile(path + "/Contents/Info.plist", c.bytes);
        EXPECT_FALSE(Bundle::read(path)) << c.name;
    }

    EXPECT_FALSE(Bundle::read(dir.filePath("Missing.app")));
    QDir().mkpath(dir.filePath("Folder.app/Contents/Info.plist"));
    EXPECT_FALSE(Bundle::read(dir.filePath("Folder.app")));
    QDir().mkpath(dir.filePath("Fifo.app/Contents"));
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("Fifo.app/Contents/Info.plist")).constData(), 0600), 0);
    EXPECT_FALSE(Bundle::read(dir.filePath("Fifo.app"))); // and does not wait for a writer
}

TEST(BundleReadTest, NestingIsReadUpToAFixedDepth) {
    const auto shallow = Bundle::parsePropertyList(nestedBinary(20));
    ASSERT_TRUE(shallow);
    EXPECT_EQ(shallow->value("k").toList().size(), 1);
    EXPECT_FALSE(Bundle::parsePropertyList(nestedBinary(40)));
}

TEST(BundleReadTest, SharedBinaryObjectsAreReadWhileTheirCopiesStayFew) {
    const auto shared = Bundle::parsePropertyList(nestedBinary(12, 2));
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->value("k").toList().size(), 2);
}

TEST(BundleReadTest, XmlMarkupOutsideValuesIsNotNesting) {
    const QByteArray deepText = QByteArray("<array>").repeated(100);
    const QByteArray xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [ <!ENTITY x \"<dict>\"> ]>\n"
                           "<plist version=\"1.0\"><!-- " +
                           deepText + " --><dict><key>k</key><string><![CDATA[" + deepText +
                           "]]></string><key>e</key><dict/><key>a</key><array /></dict></plist>";
    const auto info = Bundle::parsePropertyList(xml);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->value("k").toString(), QString::fromLatin1(deepText));
    EXPECT_EQ(info->value("e").toMap(), QVariantMap());
}

TEST(BundleReadTest, TheSizeCapIsTheCallersChoice) {
    QTemporaryDir dir;
    QVariantMap info = BundleFixture::info("com.example.Big");
    info.insert("Padding", QString(int(Bundle::maxInfoPlistBytes), u'x'));
    const QString path = dir.filePath("Big.app");
    ASSERT_TRUE(BundleFixture::write(path, info));
    EXPECT_FALSE(Bundle::read(path));
    const auto bundle = Bundle::read(path, 2 * Bundle::maxInfoPlistBytes);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->bundleIdentifier(), "com.example.Big");

    // Deep enough, at a larger cap, to overflow the parser's stack.
    constexpr qint64 eightMiB = 8 * 1024 * 1024;
    const QByteArray unclosed = "<plist version=\"1.0\">" + QByteArray("<array>").repeated(1'150'000);
    ASSERT_LE(unclosed.size(), eightMiB);
    EXPECT_FALSE(Bundle::parsePropertyList(unclosed, eightMiB));
}

TEST(BundleReadTest, ExecutableAndNamesFollowTheLayout) {
    Bundle bundle{"/Applications/Logic Pro.app", {{"CFBundleExecutable", "Logic Pro X"}}};
    EXPECT_EQ(bundle.executablePath(), "/Applications/Logic Pro.app/Contents/MacOS/Logic Pro X");
    EXPECT_EQ(bundle.name(), "Logic Pro");
    for (const char* unsafe : {"../../bin/sh", "..", "", "a/b"}) {
        bundle.info["CFBundleExecutable"] = QString::fromLatin1(unsafe);
        EXPECT_EQ(bundle.executablePath(), QString()) << unsafe;
    }

    EXPECT_EQ(Bundle::bundlePathOfExecutable("/Applications/X.app/Contents/MacOS/X"), "/Applications/X.app");
    EXPECT_EQ(Bundle::bundlePathOfExecutable("/A/X.app/Contents/Helpers/Y.app/Contents/MacOS/y"),
              "/A/X.app/Contents/Helpers/Y.app");
    EXPECT_EQ(Bundle::bundlePathOfExecutable("/A/X.app/Contents/Resources/tool"), QString());
    EXPECT_EQ(Bundle::bundlePathOfExecutable("/usr/bin/sleep"), QString());
}

TEST(BundleReadTest, ResourcesAreFoundInTheirLocalizationOrAtTheTop) {
    QTemporaryDir dir;
    const QString root = dir.filePath("Settings.appex");
    const QString resources = root + "/Contents/Resources";
    writeFile(resources + "/en.lproj/Terms.searchTerms", "en");
    writeFile(resources + "/Terms.searchTerms", "top");
    QDir().mkpath(resources + "/fr.lproj/Terms.searchTerms"); // a folder, not a file
    const Bundle bundle{root, {}};

    EXPECT_EQ(bundle.resourcePath("Terms", "searchTerms", "en"), resources + "/en.lproj/Terms.searchTerms");
    EXPECT_EQ(bundle.resourcePath("Terms", "searchTerms"), resources + "/Terms.searchTerms");
    EXPECT_EQ(bundle.resourcePath("Terms", "searchTerms", "fr"), std::nullopt);
    EXPECT_EQ(bundle.resourcePath("Other", "searchTerms"), std::nullopt);
    for (const char* unsafe : {"../Terms", "..", "", "en.lproj/Terms"})
        EXPECT_EQ(bundle.resourcePath(QString::fromLatin1(unsafe), "searchTerms"), std::nullopt) << unsafe;
    EXPECT_EQ(bundle.resourcePath("Terms", "searchTerms", "../Resources/en"), std::nullopt);
}

} // namespace
