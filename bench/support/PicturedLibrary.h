#pragma once
// A synthetic library of families for the library screen's benchmarks, with every picture
// decoded and in the picture store's cache: the plug-ins share 100 window pictures by their
// picture keys, the files lie in a temporary shared folder, and the shared stores the families
// read are these ones for the fixture's life.

#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "bench/support/SyntheticLibrary.h"
#include "bench/support/TemporaryAppPaths.h"
#include "bench/support/WindowPicture.h"
#include "platform/SharedInstance.h"
#include "tests/support/core/LibraryServices.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace orvane::bench {

struct PicturedLibrary : orvane::testing::LibraryServices {
    static constexpr int pictureCount = 100;

    explicit PicturedLibrary(int count) {
        const QString folder = temporary.paths.applicationSupport + "/OrvaneShared/Thumbnails/";
        QDir().mkpath(folder);
        const QByteArray png = windowPicture();
        for (int i = 0; i < pictureCount; ++i) {
            QFile file(folder + ThumbnailStore::escapedKey(pictureKey(i)) + ".png");
            if (file.open(QIODevice::WriteOnly))
                file.write(png);
        }
        thumbnails.start();

        QList<AudioPlugin> plugins = SyntheticLibrary::make(count).plugins;
        for (int i = 0; i < plugins.size(); ++i)
            plugins[i].visualKeyOverride = pictureKey(i % pictureCount);
        library.setScannedPlugins(plugins);
        families = library.displayedFamilies();
    }

    static QString pictureKey(int i) { return QStringLiteral("picture-%1").arg(i); }

    // Decodes every picture at `maxPixel` into the store's cache.
    void warm(int maxPixel) {
        int answered = 0;
        for (int i = 0; i < pictureCount; ++i)
            thumbnails.imageForKey(pictureKey(i), maxPixel, [&](std::optional<QImage>) { ++answered; });
        queue.runUntil([&] { return answered == pictureCount; }, std::chrono::minutes(2));
    }

    TemporaryAppPaths temporary;
    // The picture store reads its folders and the merge flag when it is made.
    bool merged = [this] {
        storeDefaults.set("sharedVisualsMerged", true);
        return true;
    }();
    ThumbnailStore thumbnails{storeDefaults, queue};
    platform::SharedInstance<ThumbnailStore>::Scope thumbnailsScope{thumbnails};
    platform::SharedInstance<FavoritesStore>::Scope favoritesScope{favorites};
    platform::SharedInstance<FavoriteGroupsStore>::Scope groupsScope{groups};
    platform::SharedInstance<PluginVariantStore>::Scope variantsScope{variants};
    platform::SharedInstance<PluginFormatPreference>::Scope formatsScope{formats};
    PluginLibrary library{collaborators()};
    QList<PluginFamily> families;
};

} // namespace orvane::bench
