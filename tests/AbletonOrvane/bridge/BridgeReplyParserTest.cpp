#include "AbletonOrvane/bridge/BridgeReplyParser.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <gtest/gtest.h>

using orvane::live::BridgeReplyParser;

namespace {

std::optional<QJsonObject> qtParse(const QByteArray& text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// 40 plug-in objects with escapes in their names; `mistaken` puts in every one a text that looks
// like the place between two of them.
QByteArray elements(bool mistaken = false, const QByteArray& separator = ",") {
    const QByteArray names[] = {R"(a\"b)", R"(c\\)", R"(\\\")", "f", R"(é\u0022)"};
    QList<QByteArray> items;
    for (int i = 0; i < 40; ++i)
        items << R"({"format":"VST3","path":["Plug-ins",")" + QByteArray(mistaken ? "M},{" : "M") + R"("],"name":")" +
                     names[i % 5] + R"("})";
    return items.join(separator);
}

// Sliced into pieces of a few bytes on four threads, every line reads as Qt reads it whole:
// the same object, or nothing when Qt refuses it.
TEST(BridgeReplyParserTest, ReadsEveryLineAsOnePlainParseWould) {
    const QByteArray list = elements();
    // Qt's parser refuses more than 1024 levels: the object, the list, then the element's own.
    const auto nested = [&](int levels) {
        return "{\"plugins\":[" + list + "," + QByteArray(levels, '[') + QByteArray(levels, ']') + "," + list + "]}";
    };
    const struct {
        const char* label;
        QByteArray line;
        bool readable;
    } cases[] = {
        {"a plug-in list", R"({"ok":true,"plugins":[)" + list + R"(],"live_version":"12.1.5","n":1})", true},
        {"spaces between elements", R"({ "plugins" : [ )" + elements(false, " , ") + " ] }", true},
        {"texts that look like the place between elements", R"({"plugins":[)" + elements(true) + "]}", true},
        {"an escaped key", R"({"plu\u0067ins":[)" + list + "]}", true},
        {"a repeated key after the list", R"({"plugins":[)" + list + R"(],"plugins":5})", true},
        {"a repeated key before the list", R"({"plugins":5,"plugins":[)" + list + "]}", true},
        {"a short list before the long one", R"({"errors":[],"plugins":[)" + list + "]}", true},
        {"the list inside an object", R"({"reply":{"plugins":[)" + list + "]}}", true},
        {"nested as deep as the parser allows", nested(1022), true},
        {"nested one level deeper", nested(1023), false},
        {"a comma missing", R"({"plugins":[)" + QByteArray(list).replace("},{\"format", "}{\"format") + "]}", false},
        {"a comma too many", R"({"plugins":[)" + list + ",]}", false},
        {"a text not closed", R"({"plugins":[)" + list + R"(,{"name":"x]})", false},
        {"garbage after the object", R"({"plugins":[)" + list + "]}x", false},
        {"a list at the top", "[" + list + "]", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::optional<QJsonObject> expected = qtParse(c.line);
        ASSERT_EQ(expected.has_value(), c.readable);
        EXPECT_EQ(BridgeReplyParser::parse(c.line, 64, 4), expected);
        EXPECT_EQ(BridgeReplyParser::parse(c.line), expected);
    }
}

} // namespace
