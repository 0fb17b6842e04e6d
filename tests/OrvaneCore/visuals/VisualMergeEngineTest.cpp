/*
 * Exercises the merge of several editions' pictures into one shared folder, on a temporary tree.
 * Most tests write pictures with chosen dates, have them planned and run, then check the returned
 * Result, the files on disk or the manifest fusion.json. The manifest links one merge to the next:
 * its stamps decide what plan() lists again, and its origins name the folder under Conflits-fusion
 * that receives a displaced shared picture. Other tests put damaged or unusual files in these
 * places, or call the naming helpers directly.
 */
#include "OrvaneCore/visuals/VisualMergeEngine.h"
#include "platform/FileWriteError.h"
#include "tests/OrvaneCore/visuals/VisualMergeFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace orvane;
using Engine = VisualMergeEngine;

namespace {

// The folders, the picture writer and the clock come from VisualMergeFixture. It is separate from
// the test base class, so a plain TEST can also create one as a local object.
class VisualMergeEngineTest : public ::testing::Test, protected orvane::testing::VisualMergeFixture {
protected:
    // The path ends with a slash, so the tests append file names to it directly.
    QString ableton() { return thumbnails("AbletonOrvane"); }
    QString logic() { return thumbnails("LogicOrvane"); }
};

TEST_F(VisualMergeEngineTest, ThePlanCountsEachEditionAndListsOnlyNewNonNativePictures) {
    // The key is the file name without carets and extension: "^Pro-^Q.png" becomes "Pro-Q". Of the
    // five entries written here it is the only one that is counted or listed.
    write(logic() + "^Pro-^Q.png", picture(Qt::red), 1000);
    write(logic() + "logic-^Channel^E^Q.png", picture(Qt::blue), 1000);
    write(logic() + ".hidden.png", picture(Qt::blue), 1000);
    write(logic() + "notes.jpg", picture(Qt::blue), 1000);
    // A link whose target does not exist: it has the right extension but must not be counted as a
    // picture.
    QFile::link(logic() + "missing", logic() + "broken.png");
    ableton(); // an edition without pictures keeps its row
    // A folder with Thumbnails that must get no row in the summaries.
    QDir().mkpath(support() + "OrvaneHub/Thumbnails");

    const Engine::Plan plan = Engine::plan();
    ASSERT_EQ(plan.sources.size(), 1);
    EXPECT_EQ(plan.sources[0], (Engine::SourceFile{"LogicOrvane", logic() + "^Pro-^Q.png", "Pro-Q",
                                                   Engine::stamp(logic() + "^Pro-^Q.png").value()}));
    // The numbers are the pictures counted, those already merged and those new. After a merge of
    // two pictures the same row reads 2, 2, 0.
    EXPECT_EQ(plan.summaries, (QList<Engine::AppSummary>{{"AbletonOrvane", 0, 0, 0}, {"LogicOrvane", 1, 0, 1}}));
}

TEST_F(VisualMergeEngineTest, OneMergeOverThreeEditions) {
    struct Put {
        QString app;
        QColor color;
        time_t seconds;
        int quality = -1; // of the PNG encoding
    };
    struct Case {
        const char* name;
        QList<Put> pictures;
        int identical;
        int replaced;
        QStringList keptApps;      // of the conflicts, in order
        QStringList setAsidePaths; // of the conflicts, in order
        QString sharedFrom;        // the edition whose picture ends up shared
    };
    // Sources are worked from the oldest to the newest, whatever the edition. With three versions,
    // the picture of 1000 is shared first, the one of 2000 displaces it, then the one of 3000
    // displaces that: two replacements, with LunaOrvane set aside before AbletonOrvane. Were they
    // taken in the listed order, "the newer replaces" would count no replacement.
    const QList<Case> cases = {
        // Same pixels in two encodings: one copy, nothing aside, whichever is newer.
        {"identical pixels",
         {{"AbletonOrvane", Qt::red, 1000, 0}, {"LogicOrvane", Qt::red, 2000, 100}},
         1,
         0,
         {},
         {},
         "AbletonOrvane"},
        {"equal times keep the first processed",
         {{"AbletonOrvane", Qt::red, 1000}, {"LogicOrvane", Qt::blue, 1000}},
         0,
         0,
         {"AbletonOrvane"},
         {"Conflits-fusion/LogicOrvane/^Foo.png"},
         "AbletonOrvane"},
        {"the newer replaces",
         {{"AbletonOrvane", Qt::red, 2000}, {"LogicOrvane", Qt::blue, 1000}},
         0,
         1,
         {"AbletonOrvane"},
         {"Conflits-fusion/LogicOrvane/^Foo.png"},
         "AbletonOrvane"},
        {"three versions",
         {{"AbletonOrvane", Qt::red, 2000}, {"LogicOrvane", Qt::blue, 3000}, {"LunaOrvane", Qt::green, 1000}},
         0,
         2,
         {"AbletonOrvane", "LogicOrvane"},
         {"Conflits-fusion/LunaOrvane/^Foo.png", "Conflits-fusion/AbletonOrvane/^Foo.png"},
         "LogicOrvane"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty tree, because the manifest and the shared picture of the case
        // before would change the outcome.
        QDir(support()).removeRecursively();
        for (const Put& put : c.pictures)
            write(thumbnails(put.app) + "^Foo.png", picture(put.color), put.seconds, 0, put.quality);
        const Engine::Result result = runPlan();
        EXPECT_EQ(result.identical, c.identical);
        EXPECT_EQ(result.replaced, c.replaced);
        QStringList keptApps, setAside;
        for (const Engine::Conflict& conflict : result.conflicts) {
            keptApps.append(conflict.keptApp);
            setAside.append(conflict.setAsidePath);
            // Plain red, green and blue pictures differ everywhere, so no conflict may be graded
            // minor.
            EXPECT_EQ(conflict.kind, Engine::Kind::real);
        }
        EXPECT_EQ(keptApps, c.keptApps);
        EXPECT_EQ(setAside, c.setAsidePaths);
        EXPECT_TRUE(result.failures.isEmpty()) << result.failures.join("\n").toStdString();
        EXPECT_EQ(result.kept, (QMap<QString, int>{{c.sharedFrom, 1}}));
        QStringList expectedAside;
        // files() gives sorted paths relative to the folder it is asked about, while the case
        // lists them in conflict order and with the folder in front. Both differences are removed
        // before comparing.
        for (const QString& path : c.setAsidePaths)
            expectedAside.append(path.mid(QStringLiteral("Conflits-fusion/").size()));
        expectedAside.sort();
        EXPECT_EQ(files(shared() + "Conflits-fusion"), expectedAside);
        // The shared picture is the winner's, with its date.
        const QString winner = thumbnails(c.sharedFrom) + "^Foo.png";
        // A stamp holds size and date, so this also requires the copy to carry the modification
        // time of its source.
        EXPECT_EQ(Engine::stamp(sharedThumbnails() + "^Foo.png"), Engine::stamp(winner));
        EXPECT_EQ(Engine::readManifest().origins, (QMap<QString, QString>{{"Foo", c.sharedFrom}}));
        ASSERT_TRUE(result.reportURL);
        EXPECT_TRUE(QFile::exists(*result.reportURL));
    }
}

TEST_F(VisualMergeEngineTest, ANanosecondDateSurvivesTheCopyTheManifestAndTheNextPlan) {
    // JSON numbers are read as doubles, which near 1.7e9 are about 0.24 microseconds apart. The
    // stamp kept in the manifest must still equal one taken afresh from the file, even for the
    // second picture, whose date rounds up to the next full second.
    write(logic() + "^Foo.png", picture(Qt::red), 1700000000, 123456789);
    write(logic() + "^Bar.png", picture(Qt::blue), 1700000001, 999999999);
    const Engine::Result first = runPlan();
    ASSERT_TRUE(first.failures.isEmpty());
    const timespec copied = modified(sharedThumbnails() + "^Foo.png");
    EXPECT_EQ(copied.tv_sec, 1700000000);
    EXPECT_EQ(copied.tv_nsec, 123456789);

    const Engine::Manifest manifest = Engine::readManifest();
    // Stamps are filed under edition and file name, since each edition has its own copy; origins
    // are filed under the key alone, since there is one shared picture for each key.
    EXPECT_EQ(manifest.processed.value("LogicOrvane/^Foo.png"), Engine::stamp(logic() + "^Foo.png").value());
    EXPECT_EQ(manifest.origins, (QMap<QString, QString>{{"Bar", "LogicOrvane"}, {"Foo", "LogicOrvane"}}));

    const Engine::Plan again = Engine::plan();
    EXPECT_TRUE(again.sources.isEmpty());
    EXPECT_EQ(again.summaries, (QList<Engine::AppSummary>{{"LogicOrvane", 2, 2, 0}}));

    // A picture saved again (new date, a microsecond later) is a source again, though its pixels did not change.
    setTime(logic() + "^Foo.png", 1700000000, 123457789);
    EXPECT_EQ(Engine::plan().sources.size(), 1);
}

TEST_F(VisualMergeEngineTest, TheManifestIsReadStrictly) {
    const QByteArray valid =
        R"({"origins":{"Foo":"LogicOrvane"},"processed":{"LogicOrvane/^Foo.png":{"mtime":12.5,"size":7}}})";
    // One faulty entry voids the whole manifest, not just itself. Values are not converted either:
    // 7.5 is not cut to 7, and "7" is not taken as a number.
    const QList<std::pair<const char*, QByteArray>> voided = {
        {"a stamp without size", R"({"origins":{},"processed":{"L/^Foo.png":{"mtime":12.5}}})"},
        {"a size with a fraction", R"({"origins":{},"processed":{"L/^Foo.png":{"mtime":1,"size":7.5}}})"},
        {"a size as text", R"({"origins":{},"processed":{"L/^Foo.png":{"mtime":1,"size":"7"}}})"},
        {"an origin that is no text", R"({"origins":{"Foo":3},"processed":{}})"},
        {"no origins", R"({"processed":{}})"},
        {"an array", "[]"},
        {"not JSON", "{"},
    };
    QDir().mkpath(shared());
    // The file is closed when the lambda returns, so the bytes are on disk before the manifest is
    // read. A failed ASSERT_TRUE leaves only the lambda, not the test.
    const auto store = [&](const QByteArray& data) {
        QFile file(shared() + "fusion.json");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(data);
    };
    store(valid);
    const Engine::Manifest read = Engine::readManifest();
    // The struct's order is the reverse of the JSON's: processed comes before origins, and size
    // before mtime.
    EXPECT_EQ(read, (Engine::Manifest{{{"LogicOrvane/^Foo.png", {7, 12.5}}}, {{"Foo", "LogicOrvane"}}}));
    // Written back, it reads the same, with sorted keys and the stamp's members in order.
    Engine::writeManifest(read);
    EXPECT_EQ(Engine::readManifest(), read);
    const QByteArray written = contents(shared() + "fusion.json");
    EXPECT_LT(written.indexOf("\"origins\""), written.indexOf("\"processed\""));
    EXPECT_LT(written.indexOf("\"mtime\""), written.indexOf("\"size\""));
    for (const auto& [name, data] : voided) {
        SCOPED_TRACE(name);
        store(data);
        EXPECT_EQ(Engine::readManifest(), Engine::Manifest{});
    }
    // A folder in its place reads as empty, without hanging or failing.
    QFile::remove(shared() + "fusion.json");
    QDir().mkpath(shared() + "fusion.json");
    EXPECT_EQ(Engine::readManifest(), Engine::Manifest{});
}

TEST_F(VisualMergeEngineTest, ALegacyNameLandsEscapedAndAnUnstampedSharedFileIsOverwritten) {
    write(logic() + "FooBar.png", picture(Qt::red), 1000);
    write(logic() + "^Baz.png", picture(Qt::blue), 1000);
    QDir().mkpath(sharedThumbnails());
    // A dangling link gives no stamp, so there is no date to compare and nothing to set aside. The
    // picture takes the link's place; written through the link, it would have appeared as a
    // further file called "nowhere".
    QFile::link(sharedThumbnails() + "nowhere", sharedThumbnails() + "^Baz.png");

    const Engine::Result result = runPlan();
    EXPECT_TRUE(result.failures.isEmpty());
    EXPECT_TRUE(result.conflicts.isEmpty());
    EXPECT_EQ(result.kept, (QMap<QString, int>{{"LogicOrvane", 2}}));
    // The caret goes before each capital, so "FooBar.png" is shared as "^Foo^Bar.png".
    EXPECT_EQ(files(sharedThumbnails()), (QStringList{"^Baz.png", "^Foo^Bar.png"}));
    EXPECT_FALSE(QFileInfo(sharedThumbnails() + "^Baz.png").isSymLink());
}

TEST_F(VisualMergeEngineTest, ASourceGoneBeforeTheRunFailsAloneAndTheOldSharedPictureStays) {
    write(logic() + "^Foo.png", picture(Qt::red), 1000);
    write(logic() + "^Gone.png", picture(Qt::red), 1000);
    write(logic() + "^Newer.png", picture(Qt::blue), 3000);
    QDir().mkpath(sharedThumbnails());
    write(sharedThumbnails() + "^Newer.png", picture(Qt::green), 2000);
    const QByteArray old = contents(sharedThumbnails() + "^Newer.png");
    // The plan is made while all three files exist and run after two are gone, so the run meets
    // paths that were valid only at planning time.
    const Engine::Plan plan = Engine::plan();
    ASSERT_EQ(plan.sources.size(), 3);
    QFile::remove(logic() + "^Gone.png");
    // The newer version can no longer be copied: the old shared one must not have left.
    QFile::remove(logic() + "^Newer.png");

    const Engine::Result result = Engine::run(plan.sources, plan.summaries, {}, "LogicOrvane", clock);
    ASSERT_EQ(result.failures.size(), 2);
    EXPECT_TRUE(result.failures[0].startsWith("LogicOrvane / ^Gone.png : ")) << result.failures[0].toStdString();
    EXPECT_TRUE(result.failures[1].startsWith("LogicOrvane / ^Newer.png : "));
    // The version of 3000 would have displaced the shared one of 2000. Since its copy fails, the
    // old bytes must stay in place, with no conflict reported and nothing moved aside.
    EXPECT_EQ(contents(sharedThumbnails() + "^Newer.png"), old);
    EXPECT_EQ(result.replaced, 0);
    EXPECT_TRUE(result.conflicts.isEmpty());
    EXPECT_EQ(files(sharedThumbnails()), (QStringList{"^Foo.png", "^Newer.png"}));
    EXPECT_TRUE(files(shared() + "Conflits-fusion").isEmpty());
    // The failed ones are planned again.
    const Engine::Manifest manifest = Engine::readManifest();
    // Only pictures that were really merged get a stamp; without one, a picture is listed again by
    // the next plan.
    EXPECT_EQ(manifest.processed.keys(), QStringList{"LogicOrvane/^Foo.png"});
    // The shared ^Newer.png was put there without a manifest entry, so it has no known origin and
    // is counted under "OrvaneShared".
    EXPECT_EQ(result.kept, (QMap<QString, int>{{"LogicOrvane", 1}, {"OrvaneShared", 1}}));
}

TEST_F(VisualMergeEngineTest, AnOriginThatIsNoPlainNameNeverLeadsOutOfTheSharedFolder) {
    EXPECT_EQ(Engine::conflictFolderName("AbletonOrvane"), "AbletonOrvane");
    // Empty names, dot names, and names with a slash or a null character all fall back to one
    // fixed folder.
    for (const QString& name :
         {QString(), QString(".."), QString("."), QString("../../x"), QString("a/b"), QString("a") + QChar(0)})
        EXPECT_EQ(Engine::conflictFolderName(name), "OrvaneShared") << name.toStdString();

    write(logic() + "^Foo.png", picture(Qt::blue), 3000);
    QDir().mkpath(sharedThumbnails());
    write(sharedThumbnails() + "^Foo.png", picture(Qt::red), 2000);
    // The red shared picture of 2000 is displaced by the blue one of 3000 and goes to the folder
    // of its recorded origin. Taken literally, "../../x" under data/OrvaneShared/Conflits-fusion
    // would lead to data/x.
    Engine::writeManifest({{}, {{"Foo", "../../x"}}});
    const QStringList before = files(dir.path());

    const Engine::Result result = runPlan();
    ASSERT_EQ(result.conflicts.size(), 1);
    // The conflict still reports the origin as recorded; only the path uses the replacement name.
    EXPECT_EQ(result.conflicts[0].setAsideApp, "../../x");
    EXPECT_EQ(result.conflicts[0].setAsidePath, "Conflits-fusion/OrvaneShared/^Foo.png");
    QStringList added;
    for (const QString& file : files(dir.path())) {
        if (!before.contains(file))
            added.append(file);
    }
    for (const QString& file : added)
        EXPECT_TRUE(file.startsWith("data/OrvaneShared/")) << file.toStdString();
}

TEST_F(VisualMergeEngineTest, AnOriginTooLongForAFolderNameStillLetsThePictureBeSetAside) {
    // 255 bytes is the longest file name that common Linux file systems accept. The limit is on
    // encoded bytes, not characters: 150 characters of two bytes each are already too long.
    const QString fits(255, u'a');
    struct Case {
        QString origin;
        QString folder;
    };
    const QList<Case> cases = {
        {fits, fits},
        {QString(300, u'a'), "OrvaneShared"},
        {QString(150, QChar(0xe9)), "OrvaneShared"}, // 150 characters, 300 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.origin.size());
        QDir(support()).removeRecursively();
        write(logic() + "^Foo.png", picture(Qt::blue), 3000);
        QDir().mkpath(sharedThumbnails());
        write(sharedThumbnails() + "^Foo.png", picture(Qt::red), 2000);
        Engine::writeManifest({{}, {{"Foo", c.origin}}});

        const Engine::Result result = runPlan();
        EXPECT_TRUE(result.failures.isEmpty()) << result.failures.join("\n").toStdString();
        ASSERT_EQ(result.conflicts.size(), 1);
        EXPECT_EQ(result.conflicts[0].setAsidePath, "Conflits-fusion/" + c.folder + "/^Foo.png");
        EXPECT_EQ(files(shared() + "Conflits-fusion"), QStringList{c.folder + "/^Foo.png"});
        // The edition that won is recorded as the new origin, so the overlong name does not come
        // back at the next merge.
        EXPECT_EQ(Engine::readManifest().origins.value("Foo"), "LogicOrvane");
    }
}

TEST_F(VisualMergeEngineTest, AFailureNamesTheFileInFrenchWords) {
    write(logic() + "^Foo.png", picture(Qt::blue), 1000);
    QDir().mkpath(sharedThumbnails());
    // The shared picture is newer, so the edition's own one loses and has to be set aside under
    // Conflits-fusion/LogicOrvane, the very name taken by a file below.
    write(sharedThumbnails() + "^Foo.png", picture(Qt::red), 2000);
    // A file where the edition's conflict folder should be.
    QDir().mkpath(shared() + "Conflits-fusion");
    QFile blocker(shared() + "Conflits-fusion/LogicOrvane");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const Engine::Result result = runPlan();
    ASSERT_EQ(result.failures.size(), 1);
    const QString line = result.failures[0];
    EXPECT_TRUE(line.startsWith("LogicOrvane / ^Foo.png : ")) << line.toStdString();
    EXPECT_TRUE(line.contains(QString::fromUtf8("« LogicOrvane »"))) << line.toStdString();
    // The system's own wording must not reach the user. Several codes are checked, because which
    // one occurs depends on the call that fails.
    for (const int code : {EEXIST, ENOTDIR, EISDIR, ENAMETOOLONG})
        EXPECT_FALSE(line.contains(qt_error_string(code))) << line.toStdString();
}

TEST_F(VisualMergeEngineTest, AManifestThatIsNoPlainFileIsReadAsEmptyAndReplacedInItsFolder) {
    // A valid manifest with another origin for the same key: if the link were followed,
    // readManifest() would return these entries instead of an empty manifest.
    const QByteArray elsewhereManifest =
        R"({"origins":{"Foo":"AbletonOrvane"},"processed":{"LogicOrvane/^Foo.png":{"mtime":1000,"size":1}}})";
    // Kept outside support(), which is deleted in each round, so that both targets can be checked
    // after the loop.
    const QString elsewhere = dir.filePath("ailleurs");
    QDir().mkpath(elsewhere);
    const QString file = elsewhere + "/manifeste.json";
    {
        QFile other(file);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write(elsewhereManifest);
    }
    // A device of our own making, never the system's; a FIFO where devices cannot be made.
    const QString node = elsewhere + "/nul";
    const QByteArray nodeName = QFile::encodeName(node);
    // Making a device needs privileges that a test run often lacks. The FIFO is as strict a test:
    // opening one for reading blocks until a writer appears, so code that opened it would hang
    // here.
    if (::mknod(nodeName.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        ASSERT_EQ(::mkfifo(nodeName.constData(), 0666), 0);
    }
    struct stat nodeBefore {};
    // lstat describes the node itself. The same mode and inode after the loop show that it was
    // neither replaced nor turned into a plain file.
    ASSERT_EQ(::lstat(nodeName.constData(), &nodeBefore), 0);

    for (const QString& target : {file, node}) {
        SCOPED_TRACE(target.toStdString());
        QDir(support()).removeRecursively();
        write(logic() + "^Foo.png", picture(Qt::blue), 1000);
        QDir().mkpath(shared());
        ASSERT_TRUE(QFile::link(target, shared() + "fusion.json"));
        EXPECT_EQ(Engine::readManifest(), Engine::Manifest{});
        EXPECT_EQ(Engine::plan().sources.size(), 1);

        const Engine::Result result = runPlan();
        EXPECT_TRUE(result.failures.isEmpty()) << result.failures.join("\n").toStdString();
        // The link itself must be replaced by a plain file; writing through it would have altered
        // the manifest elsewhere, whose bytes are compared after the loop.
        EXPECT_FALSE(QFileInfo(shared() + "fusion.json").isSymLink());
        EXPECT_EQ(Engine::readManifest().origins, (QMap<QString, QString>{{"Foo", "LogicOrvane"}}));
    }
    EXPECT_EQ(contents(file), elsewhereManifest);
    struct stat nodeAfter {};
    ASSERT_EQ(::lstat(nodeName.constData(), &nodeAfter), 0);
    EXPECT_EQ(nodeAfter.st_mode, nodeBefore.st_mode);
    EXPECT_EQ(nodeAfter.st_ino, nodeBefore.st_ino);

    // A folder in its place stays; the merge stands and says so in French.
    QDir(support()).removeRecursively();
    write(logic() + "^Foo.png", picture(Qt::blue), 1000);
    QDir().mkpath(shared() + "fusion.json");
    const Engine::Result result = runPlan();
    ASSERT_EQ(result.failures.size(), 1);
    EXPECT_TRUE(result.failures[0].startsWith(QString::fromUtf8("fusion.json non enregistré : ")));
    EXPECT_TRUE(result.failures[0].contains(QString::fromUtf8("« fusion.json »"))) << result.failures[0].toStdString();
    EXPECT_FALSE(result.failures[0].contains(qt_error_string(EISDIR))) << result.failures[0].toStdString();
    EXPECT_TRUE(QFileInfo(shared() + "fusion.json").isDir());
    // The picture was shared before the manifest failed to be saved, and it is not taken back.
    EXPECT_EQ(files(sharedThumbnails()), QStringList{"^Foo.png"});
}

TEST_F(VisualMergeEngineTest, ASharedFolderThatCannotBeMadeGivesOnlyItsFailure) {
    write(logic() + "^Foo.png", picture(Qt::red), 1000);
    QDir().mkpath(shared());
    // chopped(1) drops the closing slash, so that a file can take the name of the folder.
    QFile thumbnailsAsFile(sharedThumbnails().chopped(1));
    ASSERT_TRUE(thumbnailsAsFile.open(QIODevice::WriteOnly));
    thumbnailsAsFile.close();

    const Engine::Result result = runPlan();
    // The run stops at the folder: the picture adds no failure of its own, and neither a report
    // nor a manifest is written.
    ASSERT_EQ(result.failures.size(), 1);
    EXPECT_TRUE(result.failures[0].startsWith("Dossier commun impossible à créer : "));
    EXPECT_FALSE(result.reportURL);
    EXPECT_EQ(files(shared()), QStringList{"Thumbnails"});
}

TEST_F(VisualMergeEngineTest, KeysMergedSideBySideGiveTheResultsOfOneAfterTheOther) {
    // Forty keys, each with a conflict, a missing source or an identical copy, listed in key order.
    QStringList expectedFailures;
    for (int i = 0; i < 40; ++i) {
        // The number is padded to two digits, "k00" to "k39", so that sorting by text gives the
        // numeric order the expected lists rely on.
        const QString name = QString("k%1").arg(i, 2, 10, QChar('0'));
        write(ableton() + name + ".png", picture(QColor(i * 5, 0, 0)), 1000);
        // The edition's second picture is always newer and always has blue in it, so each key
        // whose file remains ends in a replacement: 27 of the 40, as the 13 with remainder 2 lose
        // theirs.
        write(logic() + name + ".png", picture(QColor(i % 3 == 0 ? i * 5 : 255, 0, 255)), 2000 + i);
        if (i % 3 == 2)
            expectedFailures.append("LogicOrvane / " + name + ".png : ");
    }
    const Engine::Plan plan = Engine::plan();
    // "LogicOrvane / " is 14 characters and " : " is 3, so "LogicOrvane / k02.png : " is cut to
    // "k02.png".
    for (const QString& failure : expectedFailures)
        QFile::remove(logic() + failure.mid(14).chopped(3));
    // Red alone differs from red with blue: those are conflicts too.
    const Engine::Result result = Engine::run(plan.sources, plan.summaries, {}, "LogicOrvane", clock);
    QStringList conflicts, failures;
    for (const Engine::Conflict& conflict : result.conflicts)
        conflicts.append(conflict.key);
    for (const QString& failure : result.failures)
        failures.append(failure.left(failure.indexOf(" : ") + 3));
    QStringList allConflicts;
    for (int i = 0; i < 40; ++i) {
        if (i % 3 != 2)
            allConflicts.append(QString("k%1").arg(i, 2, 10, QChar('0')));
    }
    EXPECT_EQ(conflicts, allConflicts);
    EXPECT_EQ(failures, expectedFailures);
    EXPECT_EQ(result.replaced, allConflicts.size());
}

TEST(VisualMergeEngineNames, FreeNamesAndPathsRelativeToTheSharedFolder) {
    orvane::testing::VisualMergeFixture f;
    const QString folder = f.shared() + "Conflits-fusion/LogicOrvane/";
    QDir().mkpath(folder);
    EXPECT_EQ(Engine::uniqueURL(folder, "^Foo.png"), folder + "^Foo.png");
    // The temporary QFile closes at the end of the statement and leaves an empty file, which is
    // enough to occupy the name.
    QFile(folder + "^Foo.png").open(QIODevice::WriteOnly);
    EXPECT_EQ(Engine::uniqueURL(folder, "^Foo.png"), folder + "^Foo (2).png");
    QFile(folder + "^Foo (2).png").open(QIODevice::WriteOnly);
    EXPECT_EQ(Engine::uniqueURL(folder, "^Foo.png"), folder + "^Foo (3).png");
    // A name holding the same bytes is found again; another one is passed over.
    EXPECT_EQ(Engine::uniqueURL(folder, "^Foo.png", folder + "^Foo (2).png"), folder + "^Foo.png");
    // A name that fills a file name is shortened to take its number, never split inside a character.
    const QString longest = QString(124, QChar(0xe9)) + "abc.png"; // 255 bytes
    QFile(folder + longest).open(QIODevice::WriteOnly);
    // " (2).png" takes 8 bytes, which leaves 247 for the stem. 123 characters of two bytes make
    // 246; a 124th would need 248, so one byte stays unused.
    const QString next = Engine::uniqueURL(folder, longest).mid(folder.size());
    EXPECT_EQ(next, QString(123, QChar(0xe9)) + " (2).png");
    // Creating the file proves that the shortened name is accepted by the file system.
    EXPECT_TRUE(QFile(folder + next).open(QIODevice::WriteOnly));

    EXPECT_EQ(Engine::relativePath(folder + "^Foo (2).png"), "Conflits-fusion/LogicOrvane/^Foo (2).png");
    // Redundant "./" and double slashes are removed before the shared folder is taken off; a path
    // outside that folder, as in the next check, comes back whole.
    EXPECT_EQ(Engine::relativePath(f.shared() + "./Thumbnails//^A.png"), "Thumbnails/^A.png");
    EXPECT_EQ(Engine::relativePath("/elsewhere/^A.png"), "/elsewhere/^A.png");
    EXPECT_EQ(Engine::displayPath(f.shared()), "~/data/OrvaneShared/");
}

} // namespace
