/*
 * Covers the old-style text form of property lists, first through its own reader and then through
 * Bundle, which accepts it beside the other forms. Tables hold texts that must read as a given map
 * and texts that must give nothing at all. The remaining tests fix the limits on depth, values and
 * bytes, compare the depth limit with the XML form, and try the text in several encodings.
 */
#include "platform/OpenStepPropertyList.h"
#include "platform/Bundle.h"
#include "platform/fakes/BundleFixture.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

using namespace orvane::platform;

namespace {

// Wide enough that the short texts in the tables are judged by their syntax alone.
constexpr PropertyListGuard::Limits roomy{.maxDepth = 32, .maxValues = 1'000'000, .maxExpandedBytes = 1'000'000};

std::optional<QVariantMap> read(const QByteArray& text, const PropertyListGuard::Limits& limits = roomy) {
    return OpenStepPropertyList::read(text, limits);
}

// Octal and \U escapes use different character sets: \U00e9 is Unicode and gives é, while \351 is
// the same number in the NeXTSTEP set and gives Ø. An escape with no meaning of its own, such as
// \q, gives the bare character.
TEST(OpenStepPropertyListTest, EveryPartOfTheFormReadsAsItsValue) {
    // The form has no number type, so the version stays the text "66051".
    const QVariantMap component{{"type", "aufx"}, {"version", "66051"}, {"tags", QVariantList{"Synth", "Bass"}}};
    const struct {
        const char* what;
        QByteArray text;
        QVariantMap expected;
    } cases[] = {
        {"bare strings",
         "{ CFBundleName = Synth; path = /Library/x-1.2_$:a; }",
         {{"CFBundleName", "Synth"}, {"path", "/Library/x-1.2_$:a"}}},
        {"quoted strings",
         R"x({ "a key" = "Maker: Synth (s)"; 'single' = 'it\'s'; })x",
         {{"a key", "Maker: Synth (s)"}, {"single", "it's"}}},
        {"escapes",
         R"x({ s = "\n\t\"\\\'\a\U00e9\U20ac\101\351\q"; })x",
         {{"s", QString::fromUtf8("\n\t\"\\'\a\u00e9\u20acA\u00d8q")}}},
        {"text as it is written",
         "{ s = \"Synth\xc3\xa9 \xe2\x88\x91\nline\"; }",
         {{"s", QString::fromUtf8("Synth\u00e9 \u2211\nline")}}},
        {"data",
         "{ d = < 0a1B ff\n00 >; none = <>; }",
         {{"d", QByteArray("\x0a\x1b\xff\x00", 4)}, {"none", QByteArray()}}},
        {"comments", "// first\n/* a\n** b */{/**/a/* x */=//y\nb;// end\n}/* after */\n", {{"a", "b"}}},
        {"nesting",
         "{ AudioComponents = ( { type = aufx; version = 66051; tags = (Synth, \"Bass\",); } ); e = {}; l = (); "
         "q = \"\"; }",
         {{"AudioComponents", QVariantList{component}}, {"e", QVariantMap()}, {"l", QVariantList()}, {"q", ""}}},
        {"a repeated key keeps its last value", "{ a = 1; a = 2; }", {{"a", "2"}}},
        {"an empty dictionary", " \r\n{}\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read(c.text), c.expected);
    }
}

// One error refuses the whole list, even after a good pair: "{ a = b; c = d }" gives nothing, not
// a map holding a. A comma may end an array, as the table above shows, but two in a row are an
// error.
TEST(OpenStepPropertyListTest, AMalformedListIsNoList) {
    const char* cases[] = {
        "",
        "   ",
        "{ a = \"b; }", // a quote never closed
        "{ a = b }",    // ';' missing
        "{ a = b; c = d }",
        "{ (a) = b; }", // a key that is not a string
        "{ <00> = b; }",
        "{ {} = b; }",
        "{ a b; }", // '=' missing
        "{ a = ; }",
        "{ a = b;", // never closed
        "{ a = (b c); }",
        "{ a = (b,, c); }",
        "{ a = <abc>; }", // half a byte
        "{ a = <zz>; }",
        "{ a = <00; }",
        "{ a = \"\\U\"; }",
        "{ a = \"\\376\"; }", // no NeXTSTEP character
        "{ a = \"\\\xc3\xa9\"; }",
        "{ a = b; } c", // text after the list
        "{ a = b; } }",
        "{ /* never closed }",
        "{ a = b\xff; }",
        "{ a = \"\xff\"; }", // not UTF-8
        "( a, b )",          // a root of another kind
        "\"a\"",
        "a = b;", // the strings-file form
        "{ a = \"b\"c; }",
        "{ a = b*c; }",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(read(text).has_value());
    }
}

TEST(OpenStepPropertyListTest, ValuesAndTheirBytesStayWithinTheLimits) {
    // One dictionary, two keys, two values: five values; four bytes of text and two of data.
    const QByteArray text = "{ a = bc; d = <0102>; }";
    // The limits are inclusive: exactly five values and six bytes pass, and lowering either by one
    // refuses the list. Keys count on both sides, as values and as text: a, bc and d make the four
    // bytes.
    EXPECT_TRUE(read(text, {.maxDepth = 32, .maxValues = 5, .maxExpandedBytes = 6}).has_value());
    EXPECT_FALSE(read(text, {.maxDepth = 32, .maxValues = 4, .maxExpandedBytes = 6}).has_value());
    EXPECT_FALSE(read(text, {.maxDepth = 32, .maxValues = 5, .maxExpandedBytes = 5}).has_value());

    // A deep opening is refused at the depth limit, whatever its length.
    const QByteArray deep = "{ a = " + QByteArray(16 * 1024 * 1024, '(');
    // A reader that called itself for each of these 16 million brackets would run out of stack
    // long before it found the list unclosed.
    EXPECT_FALSE(read(deep).has_value());
    EXPECT_FALSE(Bundle::parsePropertyList(deep, deep.size()).has_value());
}

// Wraps a string in the given number of containers, dictionaries and arrays in turn, starting with
// a dictionary: nested(2) is an array holding a dictionary holding "x".
QVariant nested(int levels) {
    QVariant value = QString("x");
    for (int i = 0; i < levels; ++i)
        value = i % 2 ? QVariant(QVariantList{value}) : QVariant(QVariantMap{{"k", value}});
    return value;
}

// The old-style form keeps the limits of the others: a list nested to the depth limit is read,
// one level more is not, as its XML twin.
TEST(OpenStepPropertyListTest, BundleReadsTheFormWithTheDepthLimitOfTheOthers) {
    for (const int levels : {31, 32}) {
        SCOPED_TRACE(levels);
        // The root dictionary adds a level of its own, so 31 makes 32 containers, the deepest that
        // is read, and 32 makes 33.
        const QVariantMap info{{"k", nested(levels)}};
        const bool readable = levels < 32;
        const QByteArray text = BundleFixture::propertyList(info, BundleFixture::Format::openStep);
        // The default format of the fixture is XML, so both forms of the same map are held to the
        // same answer.
        EXPECT_EQ(Bundle::parsePropertyList(BundleFixture::propertyList(info)).has_value(), readable);
        EXPECT_EQ(Bundle::parsePropertyList(text).has_value(), readable);
        if (readable) {
            EXPECT_EQ(Bundle::parsePropertyList(text), info);
        }
    }
}

TEST(OpenStepPropertyListTest, BundleReadsTheFormInUtf8OrUtf16WithItsMark) {
    // The é matters: its bytes differ between UTF-8 and the UTF-16 forms, so a wrong guess at the
    // encoding would show in the name.
    const QString text = QString::fromUtf8("{ CFBundleName = \"Synthé\"; }\n");
    const QVariantMap expected{{"CFBundleName", QString::fromUtf8("Synthé")}};
    // WriteBom puts the byte order mark in front of the first text encoded, so each encoder is
    // used for one text only.
    QStringEncoder utf16le(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    QStringEncoder utf16be(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom);
    const std::pair<const char*, QByteArray> encodings[] = {
        {"UTF-8", text.toUtf8()},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + text.toUtf8()},
        {"UTF-16LE", utf16le.encode(text)},
        {"UTF-16BE", utf16be.encode(text)},
    };
    for (const auto& [what, bytes] : encodings) {
        SCOPED_TRACE(what);
        EXPECT_EQ(Bundle::parsePropertyList(bytes), expected);
        // The path that goes straight to the libplist side must recognise the same encodings.
        EXPECT_EQ(Bundle::parsePropertyListWithLibplist(bytes), expected);
    }
    EXPECT_FALSE(Bundle::parsePropertyList("{ CFBundleName = \"Synth\"").has_value());
}

} // namespace
