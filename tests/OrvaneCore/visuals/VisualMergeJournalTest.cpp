#include "OrvaneCore/visuals/VisualMergeJournal.h"
#include "OrvaneCore/visuals/VisualMergeEngine.h"
#include "tests/OrvaneCore/visuals/VisualMergeFixture.h"

#include <gtest/gtest.h>

using namespace orvane;
using Engine = VisualMergeEngine;

namespace {

class VisualMergeJournalTest : public ::testing::Test, protected orvane::testing::VisualMergeFixture {
protected:
    void SetUp() override {
        QDir().mkpath(sharedThumbnails());
        write(sharedThumbnails() + "^Foo.png", picture(Qt::red), 2000);
        write(sharedThumbnails() + "^Bar.png", picture(Qt::blue), 3000);
        Engine::writeManifest({{{"LogicOrvane/^Old.png", {5, 10}}}, {{"Foo", "LunaOrvane"}, {"Bar", "LunaOrvane"}}});
    }
    // What a run killed right after these records leaves.
    void leaveRecords() {
        VisualMergeJournal journal(VisualMergeJournal::read());
        journal.merged("AbletonOrvane/^Foo.png", *Engine::stamp(sharedThumbnails() + "^Foo.png"));
        journal.placed("Foo", "AbletonOrvane", *Engine::stamp(sharedThumbnails() + "^Foo.png"));
        // Killed before its rename: the shared picture is still the old one.
        journal.placed("Bar", "LogicOrvane", {7, 4000});
        journal.temporary(sharedThumbnails() + ".0F8FAD5B-D9CB-469F-A165-70867728950E.tmp");
    }
    static void appendTorn(const QByteArray& bytes) {
        QFile file(VisualMergeJournal::path());
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(bytes);
    }
};

TEST_F(VisualMergeJournalTest, AKilledRunsRecordsCountUntilAnotherManifestTakesThePlace) {
    leaveRecords();
    appendTorn(R"({"processed":"LogicOrvane/^Torn.png","mti)");

    const Engine::Manifest recovered = Engine::readManifest();
    EXPECT_EQ(recovered.origins, (QMap<QString, QString>{{"Bar", "LunaOrvane"}, {"Foo", "AbletonOrvane"}}));
    EXPECT_EQ(recovered.processed.keys(), (QStringList{"AbletonOrvane/^Foo.png", "LogicOrvane/^Old.png"}));

    // Went on by the next run, the torn line swallows no record.
    {
        VisualMergeJournal journal(VisualMergeJournal::read());
        journal.merged("LogicOrvane/^Bar.png", {1, 2});
    }
    EXPECT_TRUE(Engine::readManifest().processed.contains("LogicOrvane/^Bar.png"));

    // An edition that knows no journal merged meanwhile: its fusion.json holds the truth.
    Engine::writeManifest({{}, {{"Foo", "LunaOrvane"}}});
    EXPECT_EQ(Engine::readManifest(), (Engine::Manifest{{}, {{"Foo", "LunaOrvane"}}}));
}

TEST_F(VisualMergeJournalTest, TheNextRunRemovesOnlyTheTemporariesItsJournalNamesAndEndsTheJournal) {
    const QString own = sharedThumbnails() + ".0F8FAD5B-D9CB-469F-A165-70867728950E.tmp";
    const QString othersSave = sharedThumbnails() + ".1F8FAD5B-D9CB-469F-A165-70867728950E.tmp";
    for (const QString& path : {own, othersSave}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Of the same form, but outside the shared folder.
    const QString outside = dir.filePath(".2F8FAD5B-D9CB-469F-A165-70867728950E.tmp");
    leaveRecords();
    {
        VisualMergeJournal journal(VisualMergeJournal::read());
        journal.temporary(outside); // never followed out of the shared folder
    }
    QFile outsideFile(outside);
    ASSERT_TRUE(outsideFile.open(QIODevice::WriteOnly));
    outsideFile.close();

    const Engine::Result result = runPlan();
    EXPECT_TRUE(result.failures.isEmpty());
    EXPECT_FALSE(QFile::exists(own));
    EXPECT_TRUE(QFile::exists(othersSave));
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_FALSE(QFile::exists(VisualMergeJournal::path()));
    // What the journal held is in fusion.json now.
    EXPECT_EQ(Engine::readManifest().origins.value("Foo"), "AbletonOrvane");
}

} // namespace
