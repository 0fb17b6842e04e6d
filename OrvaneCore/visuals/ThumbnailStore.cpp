/*
 * Keeps one PNG per picture key on the disk, and in memory which keys have one, with the stamp and
 * revision of each. reload() compares a scan of the folders with that record, while saving and
 * deleting go through markChanged(); both raise the revision of a changed key, which announces it
 * by signal. The record belongs to the main thread: save() and importImage() run on another one
 * and cross over with queue_.invoke(). Once the merge flag is set, keys that are not native live
 * in the shared folder. start() must run before the record means anything.
 */
#include "OrvaneCore/visuals/ThumbnailStore.h"

#include "OrvaneCore/model/CaptureError.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/model/PluginFamily.h"
#include "OrvaneCore/model/PluginOrdering.h"
#include "OrvaneCore/visuals/ReplaceAtomically.h"
#include "OrvaneCore/visuals/SharedVisuals.h"
#include "platform/SharedInstance.h"
#include "platform/text/StandardStringOrder.h"
#include "platform/text/UUIDText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QUuid>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane {

namespace {

const QString sharedVisualsMergedKey = QStringLiteral("sharedVisualsMerged");
// The views keep the pictures they show: this is for the ones another view, or a scroll back,
// asks for again soon (a page of the grid, hundreds of the table's).
constexpr qsizetype cacheBytes = qsizetype(4) * 1024 * 1024;
// Nanoseconds and inode together: 2 s and 5 ns give 2000000005. The inode reveals a file replaced
// by a rename even when both times are equal.
ThumbnailStore::Stamp stampOf(const struct stat& info) {
    return {qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec, quint64(info.st_ino)};
}

std::optional<ThumbnailStore::Stamp> stampOf(const QString& path) {
    struct stat info {};
    // Follows links, as the fstatat() of scanFolder() does, so that both give the same stamp for
    // one file.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return stampOf(info);
}

struct ScannedFile {
    QString key;
    ThumbnailStore::Stamp stamp;
};

// unescapedKey() of a listed name, decoded in one pass when it is ASCII (as keys nearly always are).
QString keyOfFileName(std::string_view base) {
    // A byte from 0x80 up is part of a longer character, which the copy below would split. The
    // cast matters where char is signed.
    if (std::any_of(base.cbegin(), base.cend(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return ThumbnailStore::unescapedKey(QFile::decodeName(QByteArray(base.data(), qsizetype(base.size()))));
    // Allocated at the full length, then cut to what was written: "^A^B" reserves four characters
    // and keeps two.
    QString key(qsizetype(base.size()), Qt::Uninitialized);
    QChar* out = key.data();
    for (const char c : base) {
        if (c != '^')
            *out++ = QLatin1Char(c);
    }
    key.truncate(out - key.constData());
    return key;
}

// The visible ".png" entries of a folder, in listing order: one pass and one stat per picture.
QList<ScannedFile> scanFolder(const QString& folder) {
    QList<ScannedFile> files;
    // A folder that cannot be opened counts as an empty one.
    DIR* listing = ::opendir(QFile::encodeName(folder).constData());
    if (!listing)
        return files;
    // The descriptor belongs to the listing and ends with closedir(), so it is not closed apart.
    const int descriptor = ::dirfd(listing);
    while (const dirent* entry = ::readdir(listing)) {
        // Names with a leading dot include "." and ".." as well as the temporary files of
        // writePNG().
        const std::string_view name(entry->d_name);
        if (name.empty() || name.front() == '.' || !name.ends_with(".png"))
            continue;
        struct stat info {};
        // A time that cannot be read dates the file in the distant past.
        const ThumbnailStore::Stamp stamp = ::fstatat(descriptor, entry->d_name, &info, 0) == 0
                                                ? stampOf(info)
                                                : ThumbnailStore::Stamp{std::numeric_limits<qint64>::min(), 0};
        files.append({keyOfFileName(name.substr(0, name.size() - 4)), stamp});
    }
    ::closedir(listing);
    return files;
}

// Tests the same range as escapedKey(), so it tells whether escaping would change a name.
bool hasASCIICapital(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
}

} // namespace

// Takes the paths and the saved flag but scans nothing; that waits for start().
ThumbnailStore::ThumbnailStore(platform::UserDefaults& defaults, platform::MainQueue& queue, QObject* parent)
    : QObject(parent), defaults_(defaults), queue_(queue),
      directory_(Orvane::supportDirectory() + QStringLiteral("Thumbnails/")),
      sharedDirectory_(SharedVisuals::thumbnailsDirectory()),
      usesSharedFolder_(defaults.boolValue(sharedVisualsMergedKey)), cache_(cacheBytes) {}

// A reload still waiting must not run on a destroyed store.
ThumbnailStore::~ThumbnailStore() {
    if (pendingReload_)
        pendingReload_->cancel();
}

ThumbnailStore& ThumbnailStore::shared() {
    return platform::SharedInstance<ThumbnailStore>::get();
}

std::unique_ptr<ThumbnailStore> ThumbnailStore::makeShared() {
    auto store = std::make_unique<ThumbnailStore>();
    store->start();
    return store;
}

void ThumbnailStore::start() {
    Q_ASSERT(queue_.isMainThread());
    QDir().mkpath(directory_);
    if (usesSharedFolder_)
        QDir().mkpath(sharedDirectory_);
    // Comes before the scan, so that reload() lists and stamps the files under their final names.
    // Watching starts last, once the folders exist and the record is filled.
    migrateLegacyFileNames();
    reload();
    if (usesSharedFolder_)
        startWatching();
}

void ThumbnailStore::setExisting(const QSet<QString>& keys) {
    Q_ASSERT(queue_.isMainThread());
    if (keys == existing_)
        return;
    existing_ = keys;
    emit existingChanged();
}

std::optional<int> ThumbnailStore::revision(const QString& key) const {
    const auto found = revisions_.constFind(key);
    if (found == revisions_.cend())
        return std::nullopt;
    return *found;
}

// A Waves shell counts as having a visual even without a stored picture.
bool ThumbnailStore::hasVisual(const AudioPlugin& plugin, const QString& visualKey) const {
    return existing_.contains(visualKey) || plugin.isWavesShell();
}

QString ThumbnailStore::folder(const QString& key) const {
    // After the merge a key such as "logic-x" still goes to the edition's own folder, and "x" to
    // the shared one. reload() applies the same split when it scans.
    return usesSharedFolder_ && !SharedVisuals::isNativeKey(key) ? sharedDirectory_ : directory_;
}

std::optional<QString> ThumbnailStore::fileURL(const QString& key) const {
    // An empty key gives ".png", which the test on the leading dot refuses. A slash would lead
    // into another folder, and a null character would cut the path short.
    const QString name = escapedKey(key) + QStringLiteral(".png");
    // A hidden name would also be one that scans never list.
    if (name.startsWith(u'.') || name.contains(u'/') || name.contains(QChar(0)))
        return std::nullopt;
    return folder(key) + name;
}

QString ThumbnailStore::escapedKey(const QString& key) {
    // Marks capitals, so that keys differing only in case get two files on a disk that ignores
    // case: "EQ8" becomes "^E^Q8" and "eq8" stays as it is.
    QString escaped;
    escaped.reserve(key.size() + key.size() / 4);
    for (const QChar c : key) {
        if (c >= u'A' && c <= u'Z')
            escaped += u'^';
        escaped += c;
    }
    return escaped;
}

QString ThumbnailStore::unescapedKey(const QString& baseName) {
    QString key = baseName;
    key.remove(u'^');
    return key;
}

void ThumbnailStore::save(const QImage& picture, const AudioPlugin& plugin) {
    Q_ASSERT(!queue_.isMainThread());
    const QString key = plugin.visualKey();
    // The folder depends on state of the main thread, so the path is asked for there.
    const std::optional<QString> target = queue_.invoke([&] { return fileURL(key); });
    if (!target)
        throw CaptureError(CaptureError::Case::encodingFailed);
    writePNG(picture, *target);
    // Only after the file is in place, as markChanged() reads its stamp from the disk.
    queue_.invoke([&] { markChanged(key, true); });
}

void ThumbnailStore::importImage(const QString& file, const AudioPlugin& plugin) {
    Q_ASSERT(!queue_.isMainThread());
    // The picture is decoded and handed to save(), so the store holds a PNG whatever the format of
    // the chosen file.
    const std::optional<QImage> picture = loadThumbnail(file, std::numeric_limits<int>::max());
    if (!picture)
        throw CaptureError(CaptureError::Case::unreadableImage);
    save(*picture, plugin);
}

void ThumbnailStore::writePNG(const QImage& picture, const QString& target) {
    // In the target's own folder, because rename() cannot cross file systems. The leading dot and
    // the ending keep it out of scans.
    const QString temporary = QFileInfo(target).path() + QStringLiteral("/.") +
                              platform::UUIDText::write(QUuid::createUuid()) + QStringLiteral(".tmp");
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw CaptureError(CaptureError::Case::encodingFailed);
    QImageWriter writer(&file, "png");
    // The order matters: flush() hands Qt's buffer to the system, and fsync() can only push out
    // what the system has. The rename comes after, so the target's name is not given to data still
    // waiting to be written.
    const bool written = writer.write(picture) && file.flush() && ::fsync(file.handle()) == 0;
    file.close();
    if (!written) {
        QFile::remove(temporary);
        throw CaptureError(CaptureError::Case::encodingFailed);
    }
    replaceAtomically(target, temporary);
}

ThumbnailStore::TrashOutcome ThumbnailStore::trashThumbnails(const QSet<QString>& keys) {
    Q_ASSERT(queue_.isMainThread());
    QStringList targets;
    for (const QString& key : keys) {
        if (existing_.contains(key))
            targets.append(key);
    }
    TrashOutcome outcome;
    // Works on a sorted copy: markChanged() alters existing_ during the loop, and failures are
    // then reported in a stable order.
    for (const QString& key : platform::StandardStringOrder::sorted(targets)) {
        const std::optional<QString> file = fileURL(key);
        if (!file)
            continue;
        // Cleared so that a failure that sets no errno is not explained by an older one.
        errno = 0;
        if (QFile::moveToTrash(*file)) {
            ++outcome.moved;
            markChanged(key, false);
            continue;
        }
        const int code = errno;
        struct stat info {};
        // The file is already gone, so the key is dropped without counting as moved or failed.
        if (::lstat(QFile::encodeName(*file).constData(), &info) != 0) {
            markChanged(key, false);
            continue;
        }
        const QString why = code != 0 ? platform::FileWriteError{code, *file, qt_error_string(code)}.description()
                                      : QStringLiteral("impossible de placer le fichier dans la Corbeille");
        outcome.failures.append(QFileInfo(*file).fileName() + QStringLiteral(" : ") + why);
    }
    cache_.clear();
    return outcome;
}

std::optional<platform::FileWriteError> ThumbnailStore::removeThumbnail(const AudioPlugin& plugin) {
    Q_ASSERT(queue_.isMainThread());
    const QString key = plugin.visualKey();
    const std::optional<QString> file = fileURL(key);
    if (!file)
        return std::nullopt;
    const QByteArray path = QFile::encodeName(*file);
    // A missing file is the wanted result. After another error lstat() decides: the error is
    // returned only if the entry is still there.
    if (::unlink(path.constData()) != 0 && errno != ENOENT) {
        const int code = errno;
        struct stat info {};
        if (::lstat(path.constData(), &info) == 0)
            return platform::FileWriteError{code, *file, qt_error_string(code)};
    }
    markChanged(key, false);
    return std::nullopt;
}

void ThumbnailStore::setUsesSharedFolder() {
    Q_ASSERT(queue_.isMainThread());
    defaults_.set(sharedVisualsMergedKey, true);
    // Already shared: the folder may hold new pictures, so it is scanned again, but the switch and
    // the watching are not repeated.
    if (usesSharedFolder_) {
        reload();
        return;
    }
    QDir().mkpath(sharedDirectory_);
    // Must precede reload(), which chooses its folders by this flag. The cache is emptied because
    // a key may now stand for another file.
    usesSharedFolder_ = true;
    emit usesSharedFolderChanged();
    cache_.clear();
    reload();
    startWatching();
}

void ThumbnailStore::reload() {
    Q_ASSERT(queue_.isMainThread());
    // Read once for the whole scan instead of once per key.
    const QStringList prefixes = SharedVisuals::nativeKeyPrefixes();
    QHash<QString, Stamp> found;
    found.reserve(stamps_.size());
    for (const ScannedFile& file : scanFolder(directory_)) {
        // Once the folder is shared, only native keys count here, and the loop below takes the
        // others. A key is thus read from the folder that folder() gives for it.
        if (!usesSharedFolder_ || SharedVisuals::isNativeKey(file.key, prefixes))
            found.insert(file.key, file.stamp);
    }
    if (usesSharedFolder_) {
        for (const ScannedFile& file : scanFolder(sharedDirectory_)) {
            if (!SharedVisuals::isNativeKey(file.key, prefixes))
                found.insert(file.key, file.stamp);
        }
    }
    QStringList changed;
    qsizetype seenBefore = 0;
    qsizetype alreadyExisting = 0;
    for (auto it = found.cbegin(); it != found.cend(); ++it) {
        const auto seen = stamps_.constFind(it.key());
        if (seen == stamps_.cend()) {
            changed.append(it.key());
        } else {
            ++seenBefore;
            if (*seen != it.value())
                changed.append(it.key());
        }
        alreadyExisting += existing_.contains(it.key()) ? 1 : 0;
    }
    // Every key seen before was found again: none has gone.
    if (seenBefore != stamps_.size()) {
        for (auto it = stamps_.cbegin(); it != stamps_.cend(); ++it) {
            if (!found.contains(it.key()))
                changed.append(it.key());
        }
    }
    // Both counts are needed. With a, b, c found and a, b, d existing, two match out of three.
    // With a, b, c, d existing, all three match but the sizes differ.
    const bool sameKeys = alreadyExisting == found.size() && existing_.size() == found.size();
    stamps_ = std::move(found);
    if (!sameKeys) {
        QSet<QString> keys;
        keys.reserve(stamps_.size());
        for (auto it = stamps_.cbegin(); it != stamps_.cend(); ++it)
            keys.insert(it.key());
        setExisting(keys);
    }
    // Raised last, so that a receiver of revisionChanged already finds the new keys and stamps.
    for (const QString& key : changed)
        raiseRevision(key);
}

void ThumbnailStore::markChanged(const QString& key, bool present) {
    Q_ASSERT(queue_.isMainThread());
    // A key that can have no file has no picture either.
    const std::optional<QString> file = fileURL(key);
    if (!file)
        return;
    std::optional<Stamp> stamp;
    if (present) {
        existing_.insert(key);
        // Recording the stamp now keeps the next reload() from seeing this write as another
        // change. If it cannot be read, the old one is removed below.
        stamp = stampOf(*file);
    } else {
        existing_.remove(key);
    }
    // Emitted even when the key was already there, unlike in setExisting().
    emit existingChanged();
    if (stamp)
        stamps_.insert(key, *stamp);
    else
        stamps_.remove(key);
    raiseRevision(key);
}

void ThumbnailStore::raiseRevision(const QString& key) {
    // A key without a number starts from 0, so its first change gives 1. A deletion raises it too.
    ++revisions_[key];
    emit revisionChanged(key);
}

void ThumbnailStore::migrateLegacyFileNames() {
    const QDir folder(directory_);
    const QStringList names =
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& name : names) {
        // A name with a '^' is already in the new form.
        if (!name.endsWith(QLatin1StringView(".png")) || name.contains(u'^'))
            continue;
        const QString base = name.chopped(4);
        if (!hasASCIICapital(base))
            continue;
        // "EQ8.png" becomes "^E^Q8.png".
        const QByteArray renamed = QFile::encodeName(folder.filePath(escapedKey(base) + QStringLiteral(".png")));
        struct stat info {};
        // rename() would silently replace a file that already has the new name, so the old one is
        // left alone.
        if (::lstat(renamed.constData(), &info) == 0)
            continue;
        ::rename(QFile::encodeName(folder.filePath(name)).constData(), renamed.constData());
    }
}

// A property of PluginFamily (declared there) that reads this store.
AudioPlugin PluginFamily::visualRepresentative() const {
    // The stored variant wins if it has a picture, then the first variant in visual order that has
    // one. Without a picture, a Waves shell is preferred, the stored one first, as hasVisual()
    // accepts it; failing that, the stored variant is returned.
    AudioPlugin chosen = storedVariant();
    const ThumbnailStore& thumbnails = ThumbnailStore::shared();
    if (thumbnails.hasThumbnail(chosen))
        return chosen;
    const QList<AudioPlugin> ordered = PluginOrdering::visualOrder(variants);
    for (const AudioPlugin& member : ordered) {
        if (thumbnails.hasThumbnail(member))
            return member;
    }
    if (chosen.isWavesShell())
        return chosen;
    const auto shell =
        std::find_if(ordered.cbegin(), ordered.cend(), [](const AudioPlugin& member) { return member.isWavesShell(); });
    return shell != ordered.cend() ? *shell : chosen;
}

} // namespace orvane
