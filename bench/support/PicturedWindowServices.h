#pragma once
// Everything the library window reaches, for the window benchmarks: its stores installed where
// the views reach the shared ones, an empty library, and 5,000 pictures on disk (one PNG linked
// under 5,000 names, each decoded on its own). The benchmark fills the library.

#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "bench/support/ProgramHome.h"
#include "bench/support/WindowPicture.h"
#include "tests/OrvaneCore/shell/ui/LibraryWindowServices.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <chrono>
#include <unistd.h>

namespace orvane::bench {

struct PicturedWindowServices : ProgramHome, orvane::testing::LibraryWindowServices {
    static constexpr int pictureCount = 5'000;

    PicturedWindowServices() {
        const QString folder = thumbnails.directory();
        QDir().mkpath(folder);
        const QString first = folder + ThumbnailStore::escapedKey(pictureKey(0)) + ".png";
        if (QFile file(first); file.open(QIODevice::WriteOnly))
            file.write(windowPicture());
        for (int i = 1; i < pictureCount; ++i) {
            const QString name = folder + ThumbnailStore::escapedKey(pictureKey(i)) + ".png";
            (void)::link(QFile::encodeName(first).constData(), QFile::encodeName(name).constData());
        }
        thumbnails.start();
    }

    static QString pictureKey(int i) { return QStringLiteral("picture-%1").arg(i); }
    // The plug-ins, each with one of the pictures.
    static QList<AudioPlugin> pictured(QList<AudioPlugin> plugins) {
        for (int i = 0; i < plugins.size(); ++i)
            plugins[i].visualKeyOverride = pictureKey(i % pictureCount);
        return plugins;
    }

    // Turns the event loop and the stores' queue until no decode is left and nothing was posted for
    // a tenth of a second: the pictures asked for have been decoded, delivered and painted.
    void quiesce() {
        QElapsedTimer since;
        since.start();
        for (int quiet = 0; quiet < 20 && since.elapsed() < 30'000;) {
            QApplication::processEvents(QEventLoop::AllEvents);
            quiet = queue.runPending() == 0 && !thumbnails.isDecoding() ? quiet + 1 : 0;
            QThread::msleep(5);
        }
    }

    platform::SharedInstance<ThumbnailStore>::Scope thumbnailsScope{thumbnails};
    platform::SharedInstance<PluginVariantStore>::Scope variantsScope{variants};
    platform::SharedInstance<PluginFormatPreference>::Scope formatsScope{formats};
    platform::SharedInstance<FavoritesStore>::Scope favoritesScope{favorites};
    platform::SharedInstance<FavoriteGroupsStore>::Scope groupsScope{groups};
    platform::SharedInstance<InsertionCenter>::Scope journalScope{journal};
    platform::SharedInstance<AccessibilityPermission>::Scope permissionScope{permission};
    PluginLibrary library{LibraryServices::collaborators()};
};

} // namespace orvane::bench
