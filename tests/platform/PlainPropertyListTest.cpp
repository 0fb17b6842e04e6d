/*
 * Holds a fast property list reader to the results of libplist. For XML and binary lists alike,
 * the fast reader may either return the same map as libplist or decline, in which case Bundle
 * falls back to libplist. Tables fix which inputs it takes and which it leaves, with Bundle's own
 * answer checked as well. The last two tests change a good list one byte at a time, to look for
 * inputs where the two readers part.
 */
#include "platform/PlainPropertyList.h"
#include "platform/Bundle.h"
#include "platform/fakes/BundleFixture.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace orvane::platform;

namespace {

// Counts the root dictionary too: 31 arrays inside it fit, 32 do not.
constexpr int maxDepth = 32;

// Puts a body inside a complete XML document with a dictionary root, so a case has to show only
// the part it is about.
QByteArray plist(const QByteArray& dictionaryBody) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n" +
           dictionaryBody + "\n</dict>\n</plist>\n";
}

// A dictionary needs a key before each value; this supplies one, so a case can be a bare value.
QByteArray entry(const QByteArray& value) {
    return "<key>k</key>" + value;
}

// Whatever the one-pass reader takes, it reads as libplist does; whatever else it declines, so
// libplist still decides.
void expectReadAsLibplistDoes(const QByteArray& bytes, bool readInOnePass, const char* name) {
    SCOPED_TRACE(name);
    const std::optional<QVariantMap> libplist = Bundle::parsePropertyListWithLibplist(bytes);
    const std::optional<QVariantMap> onePass = PlainPropertyList::readXml(bytes, maxDepth);
    // Agreeing with libplist is not enough: this also fixes which inputs the fast reader takes, so
    // one that silently moved to the other side would fail.
    EXPECT_EQ(onePass.has_value(), readInOnePass);
    if (onePass) {
        EXPECT_EQ(onePass, libplist);
    }
    // Holds on either path. Where libplist refuses the bytes too, both sides are empty and still
    // equal.
    EXPECT_EQ(Bundle::parsePropertyList(bytes), libplist);
}

// Only arrays are used, and the string inside adds no level, so the count is exactly the depth
// below the parent.
QByteArray nested(int levels) {
    return QByteArray("<array>").repeated(levels) + "<string>x</string>" + QByteArray("</array>").repeated(levels);
}

// One map for both the XML and the binary round trip, so it holds only kinds of values that both
// fast readers take; data, dates and characters beyond the first plane are tested apart.
QVariantMap richInfo() {
    QVariantMap info = BundleFixture::info("com.example.Synth", "1.2", "345");
    // Holds the characters XML has to escape, both kinds of quotes, and letters that take two and
    // three bytes in UTF-8.
    info.insert("CFBundleName", QString::fromUtf8("Synthé <Pro> & \"Co\" 'X' ∑"));
    // The integers cover zero, both signs, several stored widths and both ends of the signed
    // 64-bit range. The reals add very small and very large exponents and a whole number.
    info.insert("Flags", QVariantList{true, false, qint64(0), qint64(-3), qint64(200), qint64(70000),
                                      std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(), 0.5,
                                      -1e-300, 1e300, 3.0});
    // Both components repeat the same type and version, which a binary list can store once and
    // refer to twice. Empty text and empty containers are here because XML can write them as
    // self-closing tags.
    info.insert("AudioComponents", QVariantList{QVariantMap{{"type", "aumu"},
                                                            {"version", qint64(65536)},
                                                            {"tags", QVariantList{"Synth", ""}},
                                                            {"empty", QVariantMap()},
                                                            {"none", QVariantList()}},
                                                QVariantMap{{"type", "aumu"}, {"version", qint64(65536)}}});
    // An empty key is legal. The null QString compares equal to the empty one that is read back.
    info.insert("", QString());
    return info;
}

TEST(PlainPropertyListTest, TheListsWritersProduceAreReadInOnePassAsLibplistReadsThem) {
    const QVariantMap info = richInfo();
    const QByteArray written = BundleFixture::propertyList(info);
    expectReadAsLibplistDoes(written, true, "written by libplist");
    // Compares with the map that was written as well, since two readers agreeing could still both
    // be wrong.
    EXPECT_EQ(PlainPropertyList::readXml(written, maxDepth), info);

    // Unusual input that must still be taken in one pass. The table gives no expected values; the
    // helper asks libplist, so 1e999, which is past the range of a double, and the broken UTF-8
    // count as right when both readers give the same result.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"no declaration, DOCTYPE nor plist tag", "<dict><key>a</key><string>b</string></dict>"},
        {"comments everywhere",
         "<!-- a --><plist><!-- b --><dict><!-- c --><key>a</key><!-- <d> --><array><!-- e --></array>"
         "</dict><!-- f --></plist><!-- g -->"},
        {"line ends and spaces kept in texts", plist("<key> a\r\n</key><string>\r\n\tb \n</string>")},
        {"white space inside tags",
         plist("<key >a</key ><string\n>b</string\t><key>c</key><true /><key>d</key><dict\r\n/>")},
        {"empty texts", plist("<key></key><string/><key>e</key><string></string>")},
        {"numbers with spaces and signs",
         plist("<key>a</key><integer> +7 </integer><key>b</key><integer>-0</integer>"
               "<key>c</key><real>\t.5</real><key>d</key><real>5.</real><key>e</key><real>-2E+3 </real>"
               "<key>f</key><real>1e999</real>")},
        {"malformed UTF-8", plist("<key>\xC3</key><string>a\xFF\xFE</string>")},
        {"deepest nesting", plist(entry(nested(31)))},
        {"empty root", "<plist><dict/></plist>"},
    };
    for (const auto& c : cases)
        expectReadAsLibplistDoes(c.bytes, true, c.name);
}

// Declining is no verdict on the list. Some of these are valid, such as data and dates, and others
// are broken, such as a mismatched closing tag; in both cases the fast reader must give nothing
// and Bundle must return whatever libplist makes of them.
TEST(PlainPropertyListTest, AnythingElseIsLeftToLibplist) {
    // Some cases sit just past a boundary: 9223372036854775808 is one more than the largest signed
    // 64-bit integer, and 32 arrays are one level too many. The NUL byte case passes its length, 8
    // + 1 + 1 + 9 = 19, because a length taken from the literal would end at the zero byte.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"data", plist(entry("<data>AAE=</data>"))},
        {"date", plist(entry("<date>2024-05-06T07:08:09Z</date>"))},
        {"CDATA", plist(entry("<string><![CDATA[a<b]]></string>"))},
        {"comment inside a text", plist(entry("<string>a<!-- b -->c</string>"))},
        {"character reference", plist(entry("<string>caf&#233;</string>"))},
        {"NUL reference", plist(entry("<string>a&#0;</string>"))},
        {"NUL byte", plist(entry(QByteArray("<string>a\0</string>", 19)))},
        {"unknown entity", plist(entry("<string>&nbsp;</string>"))},
        {"entity prefix", plist(entry("<string>&ampx;</string>"))},
        {"lone ampersand at the end", plist(entry("<string>a&</string>"))},
        {"hexadecimal integer", plist(entry("<integer>0x10</integer>"))},
        {"octal integer", plist(entry("<integer>010</integer>"))},
        {"integer with text after", plist(entry("<integer>12abc</integer>"))},
        {"integer past 64 bits", plist(entry("<integer>18446744073709551615</integer>"))},
        {"integer past the signed range", plist(entry("<integer>9223372036854775808</integer>"))},
        {"empty integer", plist(entry("<integer/>"))},
        {"real spelt out", plist(entry("<real>infinity</real>"))},
        {"real with a comma", plist(entry("<real>1,5</real>"))},
        {"hexadecimal real", plist(entry("<real>0x1p3</real>"))},
        {"empty real", plist(entry("<real/>"))},
        {"true with content", plist(entry("<true>x</true>"))},
        {"repeated key", plist("<key>a</key><string>1</string><key>a</key><string>2</string>")},
        {"two keys in a row", plist("<key>a</key><key>b</key><string>c</string>")},
        {"key without value", plist("<key>a</key>")},
        {"empty key tag", plist("<key/><string>a</string>")},
        {"value without key", plist("<string>a</string>")},
        {"key in an array", plist(entry("<array><key>a</key></array>"))},
        {"attribute on a value", plist(entry("<string a=\"1\">b</string>"))},
        {"unknown tag", plist(entry("<foo/>"))},
        {"upper-case tag", plist(entry("<STRING>a</STRING>"))},
        {"mismatched closing tag", plist(entry("<string>a</strin>"))},
        {"text after the list", plist("") + "trailing"},
        {"no closing plist tag", "<plist><dict><key>a</key><true/></dict>"},
        {"no closing root", "<plist><dict><key>a</key><true/>"},
        {"text between values", plist("x<key>a</key><true/>")},
        {"array root", "<plist><array><string>a</string></array></plist>"},
        {"string root", "<plist><string>a</string></plist>"},
        {"empty plist", "<plist></plist>"},
        {"self-closing plist", "<plist/><dict/>"},
        {"too short", "<dict/>"},
        {"CF$UID root", "<plist><dict><key>CF$UID</key><integer>5</integer></dict></plist>"},
        {"CF$UID inside", plist(entry("<dict><key>CF$UID</key><integer>5</integer></dict>"))},
        {"internal subset", "<!DOCTYPE plist [ <!ENTITY x \"y\"> ]><plist><dict/></plist>"},
        {"quoted end of a declaration", "<?xml version=\"?>\"?><plist><dict/></plist>"},
        {"quoted end of the plist tag", "<plist version=\">\"><dict/></plist>"},
        {"unclosed comment", "<plist><dict/><!-- a"},
        {"too deep", plist(entry(nested(32)))},
        {"truncated", plist(entry("<string>abc")).left(60)},
    };
    for (const auto& c : cases)
        expectReadAsLibplistDoes(c.bytes, false, c.name);
}

// Each of the three ways to read the binary bytes must give back the map itself, not merely agree
// with the others.
TEST(PlainPropertyListTest, BinaryListsAreReadInOnePassAsLibplistReadsThem) {
    const QVariantMap info = richInfo();
    const QByteArray written = BundleFixture::propertyList(info, BundleFixture::Format::binary);
    EXPECT_EQ(PlainPropertyList::readBinary(written, maxDepth), info);
    EXPECT_EQ(Bundle::parsePropertyListWithLibplist(written), info);
    EXPECT_EQ(Bundle::parsePropertyList(written), info);

    // Kinds of values the binary reader leaves to libplist. The data gives its length because it
    // begins with a zero byte.
    const struct {
        const char* name;
        QVariant value;
    } declined[] = {
        {"data", QByteArray("\x00\x01", 2)},
        {"date", QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC)},
        {"text beyond the first plane", QString::fromUtf8("🎛")},
    };
    for (const auto& c : declined) {
        SCOPED_TRACE(c.name);
        // Starts from the map that was just read in one pass, so the added value alone can be the
        // reason for declining.
        QVariantMap withValue = info;
        withValue.insert("k", c.value);
        const QByteArray bytes = BundleFixture::propertyList(withValue, BundleFixture::Format::binary);
        // A single such value declines the whole list; the reader never returns a map with the
        // value left out.
        EXPECT_FALSE(PlainPropertyList::readBinary(bytes, maxDepth));
        // The fallback returns everything, the added value included.
        EXPECT_EQ(Bundle::parsePropertyList(bytes), withValue);
    }
}

// Every one-byte change of a list, the reader must either decline it or read what libplist reads.
TEST(PlainPropertyListTest, EveryOneByteChangeIsReadAsLibplistReadsIt) {
    // Small, but with an entity, a comment, nested containers, a signed integer, a real with an
    // exponent, booleans and a self-closing tag, so the changes below strike each of these pieces
    // of syntax.
    const QByteArray original =
        plist("<key>CFBundleName</key><string>Synth &amp; Co</string>\n"
              "<!-- c --><key>AudioComponents</key><array><dict><key>type</key><string>aumu</string>"
              "<key>version</key><integer>-65536</integer><key>r</key><real>1.5e3</real>"
              "<key>t</key><array><true/><false/></array></dict></array><key>e</key><string/>");
    // If the unchanged list were declined, most changes would be too, and the loop would compare
    // next to nothing.
    ASSERT_TRUE(PlainPropertyList::readXml(original, maxDepth));
    int readInOnePass = 0;
    for (qsizetype at = 0; at < original.size(); ++at) {
        // The empty replacement deletes the byte, so truncated tags and joined words are tried
        // too. The others are characters that open, close or alter markup, or that change a
        // number.
        for (const char* replacement : {"", "<", ">", "/", "&", "\"", " ", "0", "-", "!"}) {
            // Works on a copy, because replace edits in place and each round must differ from the
            // original by one change only.
            const QByteArray changed = QByteArray(original).replace(at, 1, replacement);
            const auto onePass = PlainPropertyList::readXml(changed, maxDepth);
            // Declining is always allowed in this loop; only a map that differs from libplist's is
            // an error.
            if (!onePass)
                continue;
            ++readInOnePass;
            // An ASSERT stops at the first difference and prints the changed list, where an EXPECT
            // could repeat the same failure for many positions.
            ASSERT_EQ(onePass, Bundle::parsePropertyListWithLibplist(changed))
                << "at " << at << " with '" << replacement << "':\n"
                << changed.constData();
        }
    }
    // Without this the test would pass even if the reader declined each changed list and nothing
    // was compared.
    EXPECT_GT(readInOnePass, 0);
}

// Unlike the XML loop, this one compares Bundle's answer for each change, refusals included, and
// counts separately how often the binary reader itself took the list.
TEST(PlainPropertyListTest, EveryOneByteChangeOfABinaryListIsReadAsLibplistReadsIt) {
    // A smaller map than richInfo, with text outside ASCII, booleans, a negative integer and
    // repeated values, but no reals.
    QVariantMap info = BundleFixture::info("com.example.Synth", "1.2", "345");
    info.insert("Name", QString::fromUtf8("Synthé"));
    info.insert("AudioComponents",
                QVariantList{QVariantMap{{"type", "aumu"}, {"version", qint64(65536)}, {"on", true}},
                             QVariantMap{{"type", "aumu"}, {"tags", QVariantList{"Synth", qint64(-1)}}}});
    const QByteArray original = BundleFixture::propertyList(info, BundleFixture::Format::binary);
    ASSERT_TRUE(PlainPropertyList::readBinary(original, maxDepth));
    int readInOnePass = 0;
    for (qsizetype at = 0; at < original.size(); ++at) {
        // Taken as unsigned, so the neighbours below are counted from 0 to 255 whatever the sign
        // of char.
        const auto byte = uchar(original[at]);
        // Other sizes and kinds of objects too, but no real: a NaN never equals itself.
        for (const int replacement : {0x00, 0xFF, 0x0F, byte + 1, byte - 1, 0x09, 0x13, 0x50, 0x5F, 0x61, 0xA1, 0xD1}) {
            QByteArray changed = original;
            // The cast wraps at the ends: 0xFF + 1 becomes 0x00, and 0x00 - 1 becomes 0xFF.
            changed[at] = char(uchar(replacement));
            const auto libplist = Bundle::parsePropertyListWithLibplist(changed);
            // Equality covers both outcomes: the same map, or no list on either side. On failure
            // the position and the new byte are enough to rebuild the input.
            ASSERT_EQ(Bundle::parsePropertyList(changed), libplist) << "at " << at << " with " << int(replacement);
            // Only lists the guard allows reach the reader.
            if (libplist && PlainPropertyList::readBinary(changed, maxDepth))
                ++readInOnePass;
        }
    }
    // Shows that some changed lists did go through the binary reader, so the agreement above is
    // not libplist compared only with itself.
    EXPECT_GT(readInOnePass, 0);
}

} // namespace
