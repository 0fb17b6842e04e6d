#pragma once
// The pictures of plug-in windows, one PNG per visual key, in the edition's folder or in the
// folder all editions share. One app-wide instance on the main thread: cards and families read
// `existing` and `revisions`, the captures and the import save into it from worker threads,
// clearing visuals trashes through it, and the merge switches it to the shared folder.

#include "OrvaneCore/model/AudioPlugin.h"
#include "platform/DelayedWork.h"
#include "platform/FileWriteError.h"
#include "platform/MainQueue.h"
#include "platform/UserDefaults.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QFileSystemWatcher;

namespace orvane {

class ThumbnailStore : public QObject {
    Q_OBJECT

public:
    struct TrashOutcome {
        int moved = 0;
        QStringList failures; // "^Foo.png : <why>", one per file that stayed
        bool operator==(const TrashOutcome&) const = default;
    };
    using ImageCompletion = std::function<void(std::optional<QImage>)>;
    // How a file was last seen. The inode tells a replaced file even within one tick of the
    // file system's clock: every writer renames a new file into place.
    struct Stamp {
        qint64 modified = 0; // nanoseconds
        quint64 inode = 0;
        bool operator==(const Stamp&) const = default;
    };

    // Reads the edition's name and the setting now; touches no file until start().
    explicit ThumbnailStore(platform::UserDefaults& defaults = platform::UserDefaults::standard(),
                            platform::MainQueue& queue = platform::MainQueue::shared(), QObject* parent = nullptr);
    ~ThumbnailStore() override;

    // The shared instance is started when made.
    static ThumbnailStore& shared();
    static std::unique_ptr<ThumbnailStore> makeShared();

    // Creates the folders, renames legacy file names, scans, and watches the shared folder when in use.
    void start();

    // Folders end with "/".
    const QString& directory() const { return directory_; }
    const QString& sharedDirectory() const { return sharedDirectory_; }
    bool usesSharedFolder() const { return usesSharedFolder_; }

    // The visual keys that have a picture where the store looks for them.
    const QSet<QString>& existing() const { return existing_; }
    // Notifies only when the set differs.
    void setExisting(const QSet<QString>& keys);
    const QHash<QString, int>& revisions() const { return revisions_; }
    std::optional<int> revision(const QString& key) const;

    bool hasThumbnail(const AudioPlugin& plugin) const { return existing_.contains(plugin.visualKey()); }
    // A picture, or the default one of a Waves shell.
    bool hasVisual(const AudioPlugin& plugin) const { return hasVisual(plugin, plugin.visualKey()); }
    // The same for a plug-in whose visual key is known.
    bool hasVisual(const AudioPlugin& plugin, const QString& visualKey) const;

    QString folder(const QString& key) const;
    // None for a key whose file name would not be a plain name of the folder (keys may come from the DAW).
    std::optional<QString> fileURL(const QString& key) const;
    // A "^" before each ASCII capital, so keys differing in case never meet on a case-insensitive disk.
    static QString escapedKey(const QString& key);
    static QString unescapedKey(const QString& baseName);

    // Blocking calls for worker threads: the picture is encoded on the calling thread. Throw
    // CaptureError (encodingFailed, unreadableImage) or platform::FileWriteError (the final rename).
    void save(const QImage& picture, const AudioPlugin& plugin);
    void importImage(const QString& file, const AudioPlugin& plugin);

    // Moves the pictures of those keys of `existing` to the Trash.
    TrashOutcome trashThumbnails(const QSet<QString>& keys);
    // Deletes the plug-in's picture for good. When the file stays, nothing changes and the error is returned.
    std::optional<platform::FileWriteError> removeThumbnail(const AudioPlugin& plugin);
    // For good: non-native pictures then live in sharedDirectory() ("sharedVisualsMerged").
    void setUsesSharedFolder();
    // One pass over each folder: brings `existing`, the stamps and `revisions` up to date.
    void reload();
    // Records that the key's file was written (present) or removed.
    void markChanged(const QString& key, bool present);

    // The picture at most `maxPixelSize` on its larger side; a Waves shell without one gets the
    // default picture. `done` runs on the main thread: at once from the cache or for a key
    // without picture, after a decode on a worker otherwise. A few decodes run at once, the
    // latest asked for first (the rows just painted), so that a scroll never waits behind the
    // decodes of the pages it left; asking again for a picture being decoded waits for that decode.
    void image(const AudioPlugin& plugin, int maxPixelSize, ImageCompletion done);
    void imageForKey(const QString& key, int maxPixelSize, ImageCompletion done);
    // Decodes running or waiting for their turn.
    bool isDecoding() const { return runningDecodes_ > 0 || !queuedDecodes_.isEmpty(); }
    // Any thread: a regular file of at most 64 MiB, scaled down to `maxPixelSize`, never enlarged.
    static std::optional<QImage> loadThumbnail(const QString& path, int maxPixelSize);
    // "WaveShellDefault": drawn at first need, then kept.
    const QImage& defaultWavesImage();

    // Watches sharedDirectory(); a second call does nothing.
    void startWatching();
    // One reload 0.4 s after the last of a burst of folder events.
    void scheduleReload();

signals:
    void existingChanged();
    void revisionChanged(const QString& key);
    void usesSharedFolderChanged();

private:
    struct Decode {
        QString cacheKey;
        QString file;
        int maxPixelSize = 0;
    };
    void raiseRevision(const QString& key);
    void startDecodes();
    void decoded(const QString& cacheKey, std::optional<QImage> picture);
    void migrateLegacyFileNames();
    // Called on the calling thread of save(): the PNG to a hidden temporary file, then the rename.
    static void writePNG(const QImage& picture, const QString& target);

    platform::UserDefaults& defaults_;
    platform::MainQueue& queue_;
    QString directory_;
    QString sharedDirectory_;
    bool usesSharedFolder_ = false;
    QSet<QString> existing_;
    QHash<QString, int> revisions_;
    // Keyed "key#size#revision": a changed picture gets a new entry and old ones age out.
    QCache<QString, QImage> cache_;
    // Not started yet, the latest last; and the completions of each decode asked for, by cache key.
    QList<Decode> queuedDecodes_;
    QHash<QString, std::vector<ImageCompletion>> awaited_;
    int runningDecodes_ = 0;
    QHash<QString, Stamp> stamps_;
    QFileSystemWatcher* watcher_ = nullptr;
    std::optional<platform::DelayedWork> pendingReload_;
    std::optional<QImage> defaultWavesImage_;
};

} // namespace orvane
