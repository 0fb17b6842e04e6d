/*
 * Checks how the moduleinfo.json files of VST3 bundles become an index of type, version and bundle
 * path. jsonObject() takes out the comments and trailing commas that strict JSON forbids; load()
 * walks the folders and keeps audio classes whose type it can tell; info() looks a class up by
 * name and vendor, then by name alone if just one class has it.
 */
#include "AbletonOrvane/driver/VST3ModuleInfo.h"
#include "tests/support/live/PluginFolderTree.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::live;
using orvane::live::testing::PluginFolderTree;

namespace {

QJsonObject object(const char* json) {
    // A mistake in an expected text would give an empty object here, since parse errors are not
    // reported.
    return QJsonDocument::fromJson(json).object();
}

TEST(VST3ModuleInfoTest, CommentsAndTrailingCommasAreTakenOutOutsideStringsOnly) {
    // A comma is trailing even with a comment between it and the bracket. Where a value is two
    // backslashes, the first escapes the second, so the next quote closes the string and the comma
    // at the end lies outside it.
    const struct {
        QByteArray bytes;
        std::optional<QJsonObject> expected;
    } cases[] = {
        {R"({"a": 1})", object(R"({"a": 1})")},
        {"{\"a\": [1, 2 ,\n ],\n \"b\": {\"c\": 3,},\n}", object(R"({"a": [1, 2], "b": {"c": 3}})")},
        {"// moduleinfo\n{\"a\": 1, // one\n \"b\": /* two */ 2}\n// end", object(R"({"a": 1, "b": 2})")},
        {"{\"a\": [1, /* last, */\n], \"b\": 2, // trailing\n}", object(R"({"a": [1], "b": 2})")},
        {"{\"a\": /* several\n lines */ 1}", object(R"({"a": 1})")},
        // Strings as written: their commas, brackets, slashes and escaped quotes.
        {R"({"a": ", ]", "b": [", }",],})", object(R"({"a": ", ]", "b": [", }"]})")},
        {R"({"url": "http://x.org/*y*/", "q": "say \"//\", ]",})",
         object(R"({"url": "http://x.org/*y*/", "q": "say \"//\", ]"})")},
        {R"({"a": "\\", "b": 1,})", object(R"({"a": "\\", "b": 1})")},
        // Still refused: a comma in place of a value, no object, an unclosed comment, no UTF-8.
        {R"({"a": ,1})", std::nullopt},
        {R"([1, 2,])", std::nullopt},
        {"{\"a\": 1 /* open", std::nullopt},
        {"{\"a\": \"\xff\",}", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VST3ModuleInfo::jsonObject(c.bytes), c.expected) << c.bytes.toStdString();
}

TEST(VST3ModuleInfoTest, ReadsTheAudioClassesOfEveryBundle) {
    PluginFolderTree tree;
    // Verb has its own version, 2.1, and the factory's vendor; Synth has its own vendor and the
    // module's version, 2.0. Instrument beats Fx when both are given. Three classes stay out: Echo
    // because Fx|Delay is one string and is not split, Gate because it is a controller, Bare
    // because its categories are not a list.
    const QString verb = tree.writeVST3("Acme/Verb.vst3", R"({
        // As the plug-in SDK writes them: comments and trailing commas.
        "Version": "2.0", /* the module's */
        "Factory Info": {"Vendor": "Acme Audio"},
        "Classes": [
            {"Category": "Audio Module Class", "Name": "Verb", "Sub Categories": ["Fx", "Reverb"], "Version": "2.1",},
            {"Category": "Audio Module Class", "Name": "Synth", "Vendor": "Acme", "Sub Categories": ["Fx", "Instrument"]},
            {"Category": "Audio Module Class", "Name": "Echo", "Sub Categories": ["Fx|Delay"]},
            {"Category": "Component Controller Class", "Name": "Gate", "Sub Categories": ["Fx"]},
            {"Category": "Audio Module Class", "Name": "Bare", "Sub Categories": "Fx"},
        ],
    })");
    const QString plain = tree.writeVST3("Plain.vst3", R"({"Classes": [
        {"Category": "Audio Module Class", "Name": "Plain", "Sub Categories": ["fx"]}]})",
                                         false);
    // A file that cannot be parsed is skipped without stopping the scan.
    tree.writeVST3("Broken.vst3", R"({"Classes": [ }})");
    tree.writeVST3(".Hidden/Ghost.vst3", PluginFolderTree::moduleInfo("Ghost", "", {"Fx"}));
    // Lies inside another bundle, where the scan does not go.
    tree.writeVST3("Plain.vst3/Contents/PlugIns/Inner.vst3", PluginFolderTree::moduleInfo("Inner", "", {"Fx"}));
    const QString mine =
        tree.writeVST3("Mine.vst3", PluginFolderTree::moduleInfo("Mine", "Me", {"Instrument"}), true, true);

    // A link to a folder elsewhere is not followed.
    const QString elsewhere = tree.paths().home + "/Elsewhere";
    ASSERT_TRUE(QDir().mkpath(elsewhere + "/Far.vst3/Contents/Resources"));
    QFile far(elsewhere + "/Far.vst3/Contents/Resources/moduleinfo.json");
    ASSERT_TRUE(far.open(QIODevice::WriteOnly));
    far.write(PluginFolderTree::moduleInfo("Far", "", {"Fx"}));
    far.close();
    ASSERT_TRUE(QFile::link(elsewhere, tree.folder("VST3") + "/Linked"));

    const VST3ModuleInfo index = VST3ModuleInfo::load(tree.paths());
    EXPECT_EQ(index.info("Verb", "ACME audio"), (VST3ModuleInfo::Info{PluginType::effect, "2.1", verb}));
    EXPECT_EQ(index.info("Synth", "Acme"), (VST3ModuleInfo::Info{PluginType::instrument, "2.0", verb}));
    // Plain names no vendor, so "anyone" matches nothing and the name alone finds it. Neither the
    // class nor the module gives a version, hence none here.
    EXPECT_EQ(index.info("Plain", "anyone"), (VST3ModuleInfo::Info{PluginType::effect, std::nullopt, plain}));
    EXPECT_EQ(index.info("Mine", "Me"), (VST3ModuleInfo::Info{PluginType::instrument, "1.0.0", mine}));
    // A name held by a single class is found whatever the vendor, so no answer here means the
    // class was not indexed.
    for (const char* absent : {"Echo", "Gate", "Bare", "Ghost", "Inner", "Far"})
        EXPECT_FALSE(index.info(absent, "")) << absent;
    EXPECT_TRUE(index.byNameAndVendor.contains("plain|"));
}

TEST(VST3ModuleInfoTest, TheLaterOfTwoEqualClassesWinsAndANameAloneIsThenAmbiguous) {
    PluginFolderTree tree;
    tree.writeVST3("A/Comp.vst3", PluginFolderTree::moduleInfo("Comp", "Acme", {"Fx"}, "1"));
    const QString later = tree.writeVST3("B/Comp.vst3", PluginFolderTree::moduleInfo("Comp", "Acme", {"Fx"}, "2"));
    const VST3ModuleInfo index = VST3ModuleInfo::load(tree.paths());
    // B is read after A, so its version 2 replaces 1 under the same name and vendor.
    EXPECT_EQ(index.info("Comp", "Acme"), (VST3ModuleInfo::Info{PluginType::effect, "2", later}));
    // Both classes stay listed under the bare name, so asking for another maker meets two
    // candidates and gets none.
    EXPECT_EQ(index.byName.value("comp").size(), 2);
    EXPECT_FALSE(index.info("Comp", "Other Maker"));
}

} // namespace
