/*
 * Checks how BridgeReply reads a JSON object through typed getters and what it concludes from the
 * reply's envelope. A value of the wrong type is treated like a missing key, never converted, so
 * callers have one case to handle. On top of the getters come the success test, the defaults for
 * error and version, and the two ways of recognising a script that does not know a command.
 */
#include "AbletonOrvane/bridge/BridgeReply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace orvane::live;

namespace {

// Text that is not valid JSON gives an empty object here, so a typing mistake in a case shows up
// as missing keys and not as a parse error.
BridgeReply parsed(const char* json) {
    return BridgeReply(QJsonDocument::fromJson(json).object());
}

TEST(BridgeReplyTest, AKeyOfAnotherTypeIsAbsent) {
    const BridgeReply reply = parsed(R"({"s": "x", "n": 3.0, "f": 3.5, "big": 1e300, "b": false, "nul": null,
        "o": {"name": "Piste"}, "names": ["a", "b"], "mixed": ["a", 1], "objs": [{"a": 1}, {}],
        "objsMixed": [{"a": 1}, "x"], "numText": "3"})");
    EXPECT_EQ(reply.string("s"), "x");
    EXPECT_EQ(reply.string("n"), std::nullopt);
    EXPECT_EQ(reply.string("nul", "?"), "?");
    // 3.0 is a whole number and reads as 3. 3.5 is not rounded, and 1e300 is whole but far beyond
    // an integer's range, so both are absent.
    EXPECT_EQ(reply.integer("n"), 3);
    EXPECT_EQ(reply.integer("f"), std::nullopt);
    EXPECT_EQ(reply.integer("big"), std::nullopt);
    EXPECT_EQ(reply.integer("numText"), std::nullopt);
    EXPECT_EQ(reply.number("f"), 3.5);
    EXPECT_EQ(reply.boolean("b"), false);
    EXPECT_EQ(reply.boolean("s"), std::nullopt);
    ASSERT_TRUE(reply.object("o"));
    EXPECT_EQ(reply.object("o")->string("name"), "Piste");
    EXPECT_EQ(reply.object("names"), std::nullopt);
    EXPECT_EQ(reply.strings("names"), QStringList({"a", "b"}));
    // One element of another type makes the whole list absent; a shortened list would hide the
    // mistake from the caller.
    EXPECT_EQ(reply.strings("mixed"), std::nullopt);
    ASSERT_TRUE(reply.objects("objs"));
    // The empty object counts as an element.
    EXPECT_EQ(reply.objects("objs")->size(), 2u);
    EXPECT_EQ(reply.objects("objsMixed"), std::nullopt);
    EXPECT_EQ(reply.strings("missing"), std::nullopt);
}

TEST(BridgeReplyTest, OnlyTheBooleanTrueIsSuccess) {
    EXPECT_TRUE(parsed(R"({"ok": true})").isSuccess());
    for (const char* json : {R"({"ok": "true"})", R"({"ok": 1})", R"({"ok": false})", R"({})", R"({"ok": null})"})
        EXPECT_FALSE(parsed(json).isSuccess()) << json;
}

TEST(BridgeReplyTest, TheEnvelopeHasItsDefaults) {
    const BridgeReply empty = parsed("{}");
    EXPECT_EQ(empty.errorText(), "erreur inconnue");
    EXPECT_EQ(empty.scriptVersion(), "?");
    // The code has no default text, so that a caller can tell a reply without a code from one with
    // an unfamiliar code.
    EXPECT_EQ(empty.errorCode(), std::nullopt);
    const BridgeReply full = parsed(R"({"error": "boum", "script_version": "0.5.2", "error_code": "not_found"})");
    EXPECT_EQ(full.errorText(), "boum");
    EXPECT_EQ(full.scriptVersion(), "0.5.2");
    EXPECT_EQ(full.errorCode(), "not_found");
}

TEST(BridgeReplyTest, OldScriptTests) {
    // The strict test wants three things together: ok being the boolean false, the code
    // bad_request and the exact error text. The text test looks at the error alone, so a reply
    // with ok true still passes it, while a capital C in "Commande" fails both.
    const struct {
        const char* json;
        bool strict;
        bool byText;
    } cases[] = {
        {R"({"ok": false, "error_code": "bad_request", "error": "commande inconnue"})", true, true},
        {R"({"ok": false, "error": "commande inconnue"})", false, true},
        {R"({"ok": true, "error_code": "bad_request", "error": "commande inconnue"})", false, true},
        {R"({"ok": "false", "error_code": "bad_request", "error": "commande inconnue"})", false, true},
        {R"({"ok": false, "error_code": "bad_request", "error": "Commande inconnue"})", false, false},
        {R"({"ok": false, "error_code": "bad_request"})", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parsed(c.json).isUnknownCommandAnswer(), c.strict) << c.json;
        EXPECT_EQ(parsed(c.json).saysUnknownCommand(), c.byText) << c.json;
    }
}

// The version is inserted as given, including the "?" that scriptVersion() returns when the reply
// names none.
TEST(BridgeReplyTest, MinimumVersionTextsNameTheInstalledVersion) {
    EXPECT_EQ(BridgeReply::pluginListTooOld("0.3.2"),
              "le Remote Script installé (0.3.2) ne connaît pas plugin_list (version 0.4.0 requise) : quittez et "
              "relancez Live");
    EXPECT_EQ(BridgeReply::nativeListTooOld("?"),
              "le Remote Script installé (?) ne fournit pas la liste des appareils natifs (version 0.6.0 requise) : "
              "quittez et relancez Live");
    EXPECT_EQ(BridgeReply::nativeDevicesTooOld("0.5.0"),
              "le Remote Script installé (0.5.0) ne connaît pas les appareils natifs (version 0.6.0 requise) : "
              "quittez et relancez Live");
    EXPECT_EQ(BridgeReply::captureTracksTooOld(), "Remote Script antérieur à 0.4.1, quittez et relancez Live.");
}

} // namespace
