/*
 * Kills a child process partway through a merge, lets a normal run in this process finish the
 * work, and checks that the folders look as one undisturbed merge would leave them. makeVersions()
 * fixes the pictures once; each round then wipes the support folder, writes the editions back,
 * interrupts the child through killMidway() and hands the result of runPlan() to
 * expectWholeMerge(). That check derives the expected winners and set-aside pictures from versions
 * alone, so it does not depend on how far the child got.
 */
#include "OrvaneCore/visuals/VisualMergeEngine.h"
#include "tests/OrvaneCore/visuals/VisualMergeFixture.h"
#include "tests/platform/WaitFor.h"

#include <QBuffer>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

using namespace orvane;
using Engine = VisualMergeEngine;

namespace {

const QStringList editions = {"AbletonOrvane", "LogicOrvane", "LunaOrvane"};

// One edition's version of a key's picture.
struct Version {
    QString app;
    QByteArray bytes;
    time_t seconds;
};

class VisualMergeKillTest : public ::testing::Test, protected orvane::testing::VisualMergeFixture {
protected:
    // Keys of every shape a merge meets: three versions, two, two of the same pixels beside an
    // older one, and a picture of one edition alone; their dates in changing orders.
    void makeVersions() {
        for (int i = 0; i < keyCount; ++i) {
            // Padded to two digits, as in Plug07. expectWholeMerge() cuts keys out of file names
            // at the first dot or space, so a key may contain neither.
            const QString key = QString("Plug%1").arg(i, 2, 10, QChar('0'));
            // Green depends on v alone, so two versions of a key with different v always differ in
            // pixels. For i = 5, v = 1: red (185 + 90) % 256 = 19, green 80, blue 230.
            const auto colour = [&](int v) { return QColor((i * 37 + v * 90) % 256, v * 80, 255 - i * 5); };
            const time_t base = 1000 + i * 10;
            QList<Version>& list = versions[key];
            switch (i % 4) {
            case 0:
                // The newest edition rotates with i: for i = 4 the offsets are 1, 2, 0, so
                // LogicOrvane wins at 1042; for i = 0 they are 0, 1, 2 and LunaOrvane wins.
                for (int v = 0; v < 3; ++v)
                    list.append({editions[v], png(colour(v)), base + (v + i) % 3});
                break;
            case 1:
                list = {{editions[0], png(colour(0)), base + 2}, {editions[1], png(colour(1)), base + 1}};
                break;
            case 2:
                // LogicOrvane and LunaOrvane hold the same bytes one second apart. The earlier of
                // the two, LogicOrvane, is the expected origin, and one older picture is set
                // aside.
                list = {{editions[0], png(colour(0)), base},
                        {editions[1], png(colour(1)), base + 1},
                        {editions[2], png(colour(1)), base + 2}};
                break;
            default:
                list = {{editions[i % 3], png(colour(0)), base}};
                break;
            }
        }
    }
    void writeEditions() {
        for (auto it = versions.cbegin(); it != versions.cend(); ++it) {
            for (const Version& version : *it) {
                const QString path = thumbnails(version.app) + "^" + it.key() + ".png";
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(version.bytes);
                // Closed before dating: a later flush of buffered bytes would move the
                // modification time again.
                file.close();
                setTime(path, version.seconds);
            }
        }
    }
    // Encoded once in memory, so the bytes written to an edition can later be compared exactly
    // with those the merge left.
    static QByteArray png(QColor colour) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture(colour, 120, 80).save(&buffer, "PNG");
        return bytes;
    }
    // Starts the merge in a child and kills it once it told of `lines` lines, and `delay` later.
    void killMidway(int lines, std::chrono::microseconds delay) {
        QProcess child;
        child.start(ORVANE_MERGE_VISUALS, {paths.applicationSupport});
        ASSERT_TRUE(child.waitForStarted());
        for (int seen = 0; seen < lines;) {
            // Stops waiting when the child has ended or stays silent too long; the kill below then
            // simply comes at another moment than planned.
            if (!child.canReadLine() && !child.waitForReadyRead(orvane::platform::testPatienceMs))
                break;
            while (child.canReadLine() && seen < lines) {
                child.readLine();
                ++seen;
            }
        }
        std::this_thread::sleep_for(delay);
        child.kill();
        // The child must be gone before the next run starts, or two processes would write to the
        // same folders.
        ASSERT_TRUE(child.waitForFinished(orvane::platform::testPatienceMs));
    }
    // Checks the state a merge of every key must leave, whatever the runs before it went through.
    void expectWholeMerge(const Engine::Result& clean) {
        EXPECT_TRUE(clean.failures.isEmpty()) << clean.failures.join("\n").toStdString();
        // The shared folder is where pictures go, so it may not be counted among the editions they
        // were kept from.
        EXPECT_FALSE(clean.kept.contains("OrvaneShared"));
        const Engine::Manifest manifest = Engine::readManifest();
        QHash<QString, QList<QByteArray>> setAside; // key -> set-aside contents
        for (const QString& file : files(shared() + "Conflits-fusion")) {
            const QString name = file.section(u'/', -1);
            EXPECT_FALSE(name.startsWith(u'.')) << "temporary left: " << file.toStdString();
            EXPECT_FALSE(file.startsWith("OrvaneShared/")) << file.toStdString();
            // Reduces a file name to its key: "^Plug07 (2).png" loses its caret, then all from the
            // dot, then all from the space, leaving Plug07.
            setAside[name.mid(1).section(u'.', 0, 0).section(u' ', 0, 0)].append(
                contents(shared() + "Conflits-fusion/" + file));
        }
        for (const QString& file : files(sharedThumbnails()))
            EXPECT_FALSE(file.startsWith(u'.')) << "temporary left: " << file.toStdString();
        for (auto it = versions.cbegin(); it != versions.cend(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            QList<Version> byDate = *it;
            // Oldest first, so last() is the version that must win.
            std::stable_sort(byDate.begin(), byDate.end(),
                             [](const Version& a, const Version& b) { return a.seconds < b.seconds; });
            const QByteArray newest = byDate.last().bytes;
            QString origin;
            QSet<QByteArray> older;
            for (const Version& version : byDate) {
                // The first match in date order becomes the origin, so of several editions with
                // the winning bytes the oldest is credited.
                if (version.bytes == newest && origin.isEmpty())
                    origin = version.app;
                if (version.bytes != newest)
                    older.insert(version.bytes);
            }
            EXPECT_EQ(contents(sharedThumbnails() + "^" + it.key() + ".png"), newest);
            EXPECT_EQ(manifest.origins.value(it.key()), origin);
            // Every older version set aside exactly once.
            const QList<QByteArray> aside = setAside.value(it.key());
            // The sizes are compared as well because the set comparison below would hide a picture
            // that was set aside twice.
            EXPECT_EQ(aside.size(), older.size());
            EXPECT_EQ(QSet<QByteArray>(aside.cbegin(), aside.cend()), older);
        }
        // Nothing may be left to do: a source still planned here would mean the manifest missed a
        // merged picture.
        EXPECT_TRUE(Engine::plan().sources.isEmpty());
    }

    static constexpr int keyCount = 24;
    QMap<QString, QList<Version>> versions;
};

TEST_F(VisualMergeKillTest, AMergeKilledAtAnyMomentIsCompletedByTheNextOneAsIfNeverKilled) {
    makeVersions();
    // A fixed seed repeats the same draws from run to run, though the moment the kill lands still
    // depends on the machine's timing.
    std::mt19937 random(20261227);
    // Lines of the child: "0 n" at the start, one per key merged, "n n" before the manifest, "fin".
    std::uniform_int_distribution<int> lines(1, keyCount + 2);
    // Microseconds, so up to 3 ms after the awaited line. With 24 keys the child tells 27 lines
    // and at most 26 are awaited, which leaves "fin" out and keeps the kill near or before the
    // writing of the manifest.
    std::uniform_int_distribution<int> delay(0, 3000);
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        // Takes the shared folder and its manifest along with the editions, so no round builds on
        // the one before.
        QDir(support()).removeRecursively();
        writeEditions();
        killMidway(lines(random), std::chrono::microseconds(delay(random)));
        expectWholeMerge(runPlan());
        if (HasFailure())
            break;
    }
}

} // namespace
