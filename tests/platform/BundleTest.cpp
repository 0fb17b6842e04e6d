/*
 * Checks the reading of a bundle's Info.plist, in XML and in binary, and the paths worked out from
 * it. Ordinary lists come from BundleFixture; malformed or extreme ones are built here byte by
 * byte. The small builders each give one binary object, oneEntry puts a dictionary and its key in
 * front, and binaryList joins the objects and adds the offset table and trailer. References are
 * plain positions in that list, so the order of the objects must match the numbers written into
 * them.
 */
#include "platform/Bundle.h"
#include "platform/fakes/BundleFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <sys/stat.h>

using namespace orvane::platform;

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    // Creates the parent folders first, so that a test can name a file deep inside a bundle that
    // does not exist yet.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Binary property lists written by hand, so that they can hold what no writer would. Objects are
// numbered in order, the first on top; references take four bytes.
QByteArray sized(int kind, quint64 length) {
    QByteArray out;
    if (length < 15)
        return out.append(char((kind << 4) | int(length)));
    // Lengths of 15 and more do not fit in the low half of the first byte: 0xF there announces an
    // integer object, and 0x13 is one of eight bytes. A text of 40,000 bytes starts 5F 13 and ends
    // its length with 9C 40, whereas "k" needs only 51.
    out.append(char((kind << 4) | 0x0F)).append(char(0x13));
    for (int shift = 56; shift >= 0; shift -= 8)
        out.append(char((length >> shift) & 0xFF));
    return out;
}

// Big-endian, four bytes a number: refs({1, 2}) gives 00 00 00 01 00 00 00 02. binaryList uses it
// for offsets too.
QByteArray refs(std::initializer_list<quint32> objects) {
    QByteArray out;
    for (quint32 object : objects) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.append(char((object >> shift) & 0xFF));
    }
    return out;
}

QByteArray ascii(const QByteArray& text) {
    return sized(0x5, quint64(text.size())) + text;
}

QByteArray utf16(const QString& text) {
    // The length counts 16-bit units, not bytes, and a character outside the basic plane counts as
    // two.
    QByteArray out = sized(0x6, quint64(text.size()));
    for (const QChar c : text)
        out.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    return out;
}

QByteArray date(double seconds) {
    quint64 bits = 0;
    // Copies the bits of the double as they are, so that NaN and infinity can be written too. The
    // format counts seconds from 1 January 2001, UTC.
    std::memcpy(&bits, &seconds, sizeof bits);
    QByteArray out(1, char(0x33));
    for (int shift = 56; shift >= 0; shift -= 8)
        out.append(char((bits >> shift) & 0xFF));
    return out;
}

QByteArray binaryList(const QList<QByteArray>& objects) {
    QByteArray out("bplist00");
    QList<quint32> offsets;
    for (const QByteArray& object : objects) {
        // Taken before the object is added, so it is the object's first byte; object 0 starts at
        // 8, just after the header.
        offsets.append(quint32(out.size()));
        out.append(object);
    }
    const quint64 table = quint64(out.size());
    for (quint32 offset : offsets)
        out.append(refs({offset}));
    // The trailer is 32 bytes: six zeros, the sizes of an offset and of a reference (four each),
    // then three 64-bit numbers, namely the object count, the top object and the position of the
    // offset table.
    out.append(QByteArray(6, '\0'));
    out.append(char(4)).append(char(4));
    for (quint64 value : {quint64(offsets.size()), quint64(0), table})
        out.append(refs({quint32(value >> 32), quint32(value & 0xFFFFFFFF)}));
    return out;
}

// {"k": v}, v being object 2 and the other objects following it.
QByteArray oneEntry(const QByteArray& key, QList<QByteArray> rest) {
    // The key goes in front first and the dictionary before it, which makes them objects 1 and 0
    // and leaves the value as object 2.
    rest.prepend(ascii(key));
    rest.prepend(sized(0xD, 1) + refs({1, 2}));
    return binaryList(rest);
}

// {"k": [[[...]]]} with `depth` nested arrays. Each array refers `width` times to the next one,
// so the list expands to width^depth values once parsed.
QByteArray nestedBinary(int depth, int width = 1) {
    QList<QByteArray> arrays;
    for (int i = 0; i < depth; ++i) {
        // Array i is object i + 2, so its references name i + 3, the next array. The last one is
        // empty, which ends the chain without a reference past the end.
        QByteArray array = sized(0xA, i + 1 < depth ? width : 0);
        for (int j = 0; i + 1 < depth && j < width; ++j)
            array.append(refs({quint32(i) + 3}));
        arrays.append(array);
    }
    return oneEntry("k", arrays);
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
    // The length is given because the first byte is zero, where a C string would end.
    info.insert("Blob", QByteArray("\x00\x01", 2));
    info.insert("AudioComponents", QVariantList{QVariantMap{{"type", "aumu"}, {"version", qint64(65536)}}});
    const QString path = dir.filePath("Synth.app");
    ASSERT_TRUE(BundleFixture::write(path, info, GetParam()));

    const auto bundle = Bundle::read(path);
    ASSERT_TRUE(bundle);
    // Compares the whole map, so a value lost or changed by either format fails here.
    EXPECT_EQ(bundle->info, info);
    EXPECT_EQ(bundle->bundleIdentifier(), "com.example.Synth");
    EXPECT_EQ(bundle->name(), QString::fromUtf8("Synthé"));
    EXPECT_EQ(bundle->executablePath(), path + "/Contents/MacOS/Synth");
    EXPECT_EQ(bundle->string("CFBundleVersion"), "345");
    // A value that is not text gives nothing; the boolean is not turned into "true".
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
    // Each case is written as the Info.plist of a bundle named after it. The "too large" one is a
    // valid list followed by spaces, so that only its size can have it refused; the truncated
    // binary one loses five bytes of its trailer.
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
    // The limit lies between 20 and 40 nested arrays. Both lists are well formed, so depth alone
    // tells them apart.
    const auto shallow = Bundle::parsePropertyList(nestedBinary(20));
    ASSERT_TRUE(shallow);
    EXPECT_EQ(shallow->value("k").toList().size(), 1);
    EXPECT_FALSE(Bundle::parsePropertyList(nestedBinary(40)));
}

TEST(BundleReadTest, SharedBinaryObjectsAreReadWhileTheirCopiesStayFew) {
    // Twelve arrays, each referring twice to the next, expand to 1 + 2 + 4 + ... + 2048 = 4095
    // arrays, which is still accepted.
    const auto shared = Bundle::parsePropertyList(nestedBinary(12, 2));
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->value("k").toList().size(), 2);
}

TEST(BundleReadTest, XmlMarkupOutsideValuesIsNotNesting) {
    // A hundred opening tags, placed in a comment and in a CDATA section, would go past the depth
    // limit if they were counted as elements. The list also holds <dict/> and <array />, which
    // open and close at once and must leave the depth unchanged.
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
    // The padding alone reaches the default cap, so the markup around it takes the file over.
    // Twice the cap then lets the same file through.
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
    // 21 bytes and 1,150,000 times 7 make 8,050,021, below the cap of 8,388,608. The refusal must
    // therefore come from the nesting and not from the size.
    ASSERT_LE(unclosed.size(), eightMiB);
    EXPECT_FALSE(Bundle::parsePropertyList(unclosed, eightMiB));
}

TEST(BundleReadTest, ExecutableAndNamesFollowTheLayout) {
    Bundle bundle{"/Applications/Logic Pro.app", {{"CFBundleExecutable", "Logic Pro X"}}};
    EXPECT_EQ(bundle.executablePath(), "/Applications/Logic Pro.app/Contents/MacOS/Logic Pro X");
    // Without a CFBundleName the name is that of the folder, less its extension.
    EXPECT_EQ(bundle.name(), "Logic Pro");
    // The executable must be a single plain file name. A path or ".." would lead out of
    // Contents/MacOS, and an empty name would give the folder itself.
    for (const char* unsafe : {"../../bin/sh", "..", "", "a/b"}) {
        bundle.info["CFBundleExecutable"] = QString::fromLatin1(unsafe);
        EXPECT_EQ(bundle.executablePath(), QString()) << unsafe;
    }

    EXPECT_EQ(Bundle::bundlePathOfExecutable("/Applications/X.app/Contents/MacOS/X"), "/Applications/X.app");
    // The innermost bundle wins when one lies inside another, and only an executable directly
    // under Contents/MacOS has one.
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
    // A localization that is asked for does not fall back to the file at the top, though that one
    // exists.
    EXPECT_EQ(bundle.resourcePath("Terms", "searchTerms", "fr"), std::nullopt);
    EXPECT_EQ(bundle.resourcePath("Other", "searchTerms"), std::nullopt);
    for (const char* unsafe : {"../Terms", "..", "", "en.lproj/Terms"})
        EXPECT_EQ(bundle.resourcePath(QString::fromLatin1(unsafe), "searchTerms"), std::nullopt) << unsafe;
    // Joined as it stands, this would lead back to the English file written above, so the refusal
    // is due to the name and not to an absent file.
    EXPECT_EQ(bundle.resourcePath("Terms", "searchTerms", "../Resources/en"), std::nullopt);
}

// libplist asserts that a key holds no U+0000: such a list must be refused before it is parsed.
TEST(BundleReadTest, ATextHoldingUPlus0000IsRefused) {
    const QByteArray xmlKey = "<plist version=\"1.0\"><dict><key>a&#0;b</key><string>x</string></dict></plist>";
    // The zero comes in several guises: raw bytes, a UTF-16 unit, decimal and hexadecimal
    // references. The binary texts give their length explicitly where a C string would stop at the
    // zero. One case has a date as its key instead of a text.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"binary key", binaryList({sized(0xD, 1) + refs({1, 2}), ascii(QByteArray("a\0b", 3)), ascii("x")})},
        {"binary string", oneEntry("k", {ascii(QByteArray("x\0", 2))})},
        {"binary UTF-16 key", binaryList({sized(0xD, 1) + refs({1, 2}), utf16(QString(QChar(0))), ascii("x")})},
        {"binary key of another kind", binaryList({sized(0xD, 1) + refs({1, 2}), date(0), ascii("x")})},
        {"xml key", xmlKey},
        {"xml hexadecimal reference", QByteArray(xmlKey).replace("&#0;", "&#x000;")},
        {"xml byte", QByteArray(xmlKey).replace("&#0;", QByteArray(1, '\0'))},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(Bundle::parsePropertyList(c.bytes)) << c.name;
    // The same list with a reference to character 48, the digit 0, is read: references as such are
    // allowed.
    const auto ordinary = Bundle::parsePropertyList(QByteArray(xmlKey).replace("&#0;", "&#48;"));
    ASSERT_TRUE(ordinary);
    EXPECT_EQ(ordinary->keys(), QStringList{"a0b"});
}

// One object referred to many times is copied at each reference: what the copies add up to is
// bounded, not only their number.
TEST(BundleReadTest, SharedTextsAreBoundedByTheBytesTheyExpandTo) {
    const QByteArray text = ascii(QByteArray(40'000, 'x'));
    const auto sharedBy = [&](quint32 times) {
        // The array becomes object 2 and the text object 3, so every element refers to the one
        // text.
        QByteArray array = sized(0xA, times);
        for (quint32 i = 0; i < times; ++i)
            array.append(refs({3}));
        return oneEntry("k", {array, text});
    };
    const auto few = Bundle::parsePropertyList(sharedBy(10));
    ASSERT_TRUE(few);
    EXPECT_EQ(few->value("k").toList().size(), 10);
    // Shows that the list is under the size cap as written, so that the refusal below can only
    // come from what it expands to. Ten copies, 400 kB, were accepted.
    ASSERT_LT(sharedBy(200).size(), Bundle::maxInfoPlistBytes);
    EXPECT_FALSE(Bundle::parsePropertyList(sharedBy(200))); // 8 MB of copies from 41 kB
}

TEST(BundleReadTest, DatesAreReadOverTheYearsOneToNineThousandNineHundredNinetyNine) {
    // Binary dates count from this moment. 1e10 seconds later falls in 2317 and 6.3e10 earlier in
    // year 4, both within range; the first second of year 10000 is already outside.
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    const struct {
        double seconds;
        QDateTime expected; // invalid: the list is refused
    } cases[] = {
        {0, reference},
        {-1.5, reference.addMSecs(-1500)},
        {1e10, reference.addSecs(qint64(1e10))}, // past 2069, the end of 32-bit seconds
        {-6.3e10, reference.addSecs(qint64(-6.3e10))},
        {1e300, {}},
        {-1e300, {}},
        {double(reference.secsTo(QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC))), {}},
        {std::numeric_limits<double>::quiet_NaN(), {}},
        {std::numeric_limits<double>::infinity(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const auto info = Bundle::parsePropertyList(oneEntry("k", {date(c.seconds)}));
        if (!c.expected.isValid()) {
            EXPECT_FALSE(info);
            continue;
        }
        ASSERT_TRUE(info);
        EXPECT_EQ(info->value("k").toDateTime(), c.expected);
    }
    // The last second of 9999 is accepted, which with the refusal of the next one above fixes the
    // upper bound exactly.
    const auto xml = Bundle::parsePropertyList(
        "<plist version=\"1.0\"><dict><key>k</key><date>9999-12-31T23:59:59Z</date></dict></plist>");
    ASSERT_TRUE(xml);
    EXPECT_EQ(xml->value("k").toDateTime(), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC));
}

TEST(BundleReadTest, XmlIsReadInEveryUnicodeFormWithItsByteOrderMark) {
    // The last character lies outside the basic plane: two units in UTF-16 and four bytes in
    // UTF-8, so a conversion unit by unit would spoil it.
    const QVariantMap info{{"CFBundleName", QString::fromUtf8("Synthé 🎛")}};
    const QString text = QString::fromUtf8(BundleFixture::propertyList(info));
    const auto encoded = [&](QStringConverter::Encoding encoding, bool mark) {
        QStringEncoder encoder(encoding, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        return QByteArray(encoder.encode(text));
    };
    using E = QStringConverter;
    for (const auto encoding : {E::Utf8, E::Utf16LE, E::Utf16BE, E::Utf32LE, E::Utf32BE}) {
        SCOPED_TRACE(int(encoding));
        EXPECT_EQ(Bundle::parsePropertyList(encoded(encoding, true)), info);
        // Without their mark the 16-bit and 32-bit forms are refused, not guessed.
        if (encoding != E::Utf8) {
            EXPECT_FALSE(Bundle::parsePropertyList(encoded(encoding, false)));
        }
    }
    // The cap holds for the text once converted.
    QVariantMap wide{{"k", QString(100'000, QChar(0x6F22))}};
    QStringEncoder utf16(E::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray big = utf16.encode(QString::fromUtf8(BundleFixture::propertyList(wide)));
    // The 100,000 characters take two bytes each in UTF-16 but three in UTF-8. A cap of 250,000 is
    // above the 200,000 bytes passed in and below the 300,000 after conversion, so the second call
    // fails only if the converted text is measured.
    EXPECT_TRUE(Bundle::parsePropertyList(big, 300'000 + 1'000));
    EXPECT_FALSE(Bundle::parsePropertyList(big, 250'000));
}

} // namespace
