/*
 * Builds a throwaway Orvane data folder on disk and opens scopes that put its paths and a
 * LogicOrvane configuration in force while the fixture lives. A test fills edition folders through
 * thumbnails() and write(), plans and merges in one call of runPlan(), then reads the outcome back
 * with files(), contents() and modified(). The dates given to write() matter as much as the
 * pixels, because the merge picks between versions of a picture by age.
 */
#pragma once
// A temporary Application Support with edition picture folders, for the merge's tests: pictures
// written with chosen pixels and exact modification times, and the shared folder's paths.

#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/visuals/VisualMergeEngine.h"
#include "platform/AppPaths.h"
#include "platform/SharedInstance.h"
#include "platform/fakes/VirtualClock.h"
#include "tests/support/core/FakeDAWDriver.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

namespace orvane::testing {

class VisualMergeFixture {
public:
    VisualMergeFixture() {
        paths.applicationSupport = dir.filePath("data");
        paths.home = dir.path();
        QDir().mkpath(paths.applicationSupport);
    }

    QString support() const { return paths.applicationSupport + u'/'; }
    QString shared() const { return support() + "OrvaneShared/"; }
    QString sharedThumbnails() const { return shared() + "Thumbnails/"; }
    // Creates the folder as a side effect, so merely asking for an edition's path makes that
    // edition present on disk, even without pictures.
    QString thumbnails(const QString& app) const {
        const QString folder = support() + app + "/Thumbnails/";
        QDir().mkpath(folder);
        return folder;
    }

    static QImage picture(QColor color, int width = 40, int height = 20) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(color);
        return image;
    }
    // Writes the picture and dates the file `seconds` (+ `nanoseconds`) after 1970.
    static void write(const QString& path, const QImage& image, time_t seconds, long nanoseconds = 0,
                      int quality = -1) {
        // ASSERT_TRUE returns from this helper alone; the calling test records the failure and
        // goes on.
        ASSERT_TRUE(image.save(path, "PNG", quality)) << path.toStdString();
        // Dated after saving, since the save itself stamps the file with the current time.
        setTime(path, seconds, nanoseconds);
    }
    static void setTime(const QString& path, time_t seconds, long nanoseconds = 0) {
        const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    }
    static timespec modified(const QString& path) {
        struct stat info {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
        return info.st_mtim;
    }
    static QByteArray contents(const QString& path) {
        QFile file(path);
        // An unreadable or absent file gives the same empty array as an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Every file below a folder, relative to it, sorted.
    static QStringList files(const QString& folder) {
        QStringList found;
        const QDir root(folder);
        std::function<void(const QString&)> walk = [&](const QString& path) {
            for (const QFileInfo& entry :
                 QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
                // A link to a folder is listed as an entry and not entered, so a link cycle cannot
                // trap the walk. Empty folders leave no trace in the result.
                if (entry.isDir() && !entry.isSymLink())
                    walk(entry.filePath());
                else
                    found.append(root.relativeFilePath(entry.filePath()));
            }
        };
        walk(folder);
        found.sort();
        return found;
    }

    VisualMergeEngine::Result runPlan(const VisualMergeEngine::Names& names = {}) {
        // Planned afresh on each call, so it sees what the test wrote since the last run.
        const VisualMergeEngine::Plan plan = VisualMergeEngine::plan();
        return VisualMergeEngine::run(plan.sources, plan.summaries, names, "LogicOrvane", clock);
    }

    // Members are built from top to bottom and destroyed in reverse: paths exists before
    // pathsScope takes it, and both scopes end before dir deletes the folder. The constructor body
    // fills paths after that, so no initialiser here may count on its folders.
    QTemporaryDir dir;
    platform::AppPaths paths;
    platform::SharedInstance<platform::AppPaths>::Scope pathsScope{paths};
    std::shared_ptr<FakeDAWDriver> driver = std::make_shared<FakeDAWDriver>();
    Orvane::ConfigurationScope configuration{"LogicOrvane", driver};
    platform::VirtualClock clock;
};

} // namespace orvane::testing
