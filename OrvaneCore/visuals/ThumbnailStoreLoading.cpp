// The reading half of ThumbnailStore: decoding, the cache, the default Waves picture and the
// watching of the shared folder.

#include "OrvaneCore/visuals/ThumbnailStore.h"

#include "platform/LimitedFile.h"
#include "platform/Worker.h"

#include <QBuffer>
#include <QFileSystemWatcher>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <chrono>
#include <cmath>

namespace orvane {

namespace {

constexpr qint64 maxPictureBytes = qint64(64) * 1024 * 1024;
constexpr auto reloadDelay = std::chrono::milliseconds(400);
// Enough to keep up with a scroll, few enough to leave the cores to the painting.
constexpr int decodesAtOnce = 2;

// Only shrinks: a picture already within the limit comes back as it is, and a 1024 by 640 one with
// a limit of 256 becomes 256 by 160.
QImage fitted(const QImage& image, int maxPixelSize) {
    if (std::max(image.width(), image.height()) <= maxPixelSize)
        return image;
    return image.scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// A dark panel with a waveform across it.
QImage drawWavesImage() {
    QImage image(512, 320, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(70, 74, 82), 4));
    painter.setBrush(QColor(30, 32, 36));
    painter.drawRoundedRect(QRectF(6, 6, 500, 308), 24, 24);
    QPainterPath wave;
    // Over the 432 pixels from x = 40 to x = 472, t goes from 0 to 1. The envelope is zero at both
    // ends, so the nine periods start and finish on the middle line, y = 160, and a swing of at
    // most 90 keeps the curve between 70 and 250, inside the panel.
    for (int x = 40; x <= 472; x += 2) {
        const double t = (x - 40) / 432.0;
        const double envelope = std::sin(t * M_PI);
        const double y = 160 + 90 * envelope * std::sin(t * 9 * 2 * M_PI) * (0.6 + 0.4 * std::cos(t * 5));
        if (x == 40)
            wave.moveTo(x, y);
        else
            wave.lineTo(x, y);
    }
    // drawPath() would otherwise fill the open curve with the panel's brush.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(64, 200, 220), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(wave);
    return image;
}

} // namespace

void ThumbnailStore::image(const AudioPlugin& plugin, int maxPixelSize, ImageCompletion done) {
    const bool wavesShell = plugin.isWavesShell();
    // The completion may run after a decode, when the store may be gone: `done` is still called
    // then, only without the default picture.
    QPointer<ThumbnailStore> self(this);
    imageForKey(plugin.visualKey(), maxPixelSize,
                [self, wavesShell, maxPixelSize, done = std::move(done)](std::optional<QImage> picture) {
                    if (!picture && wavesShell && self)
                        picture = fitted(self->defaultWavesImage(), maxPixelSize);
                    done(std::move(picture));
                });
}

void ThumbnailStore::imageForKey(const QString& key, int maxPixelSize, ImageCompletion done) {
    Q_ASSERT(queue_.isMainThread());
    if (!existing_.contains(key)) {
        done(std::nullopt);
        return;
    }
    // The revision is part of the key, so raising it from 3 to 4 turns "k#256#3" into "k#256#4":
    // the old entry is no longer found and the new file gets its own decode. A key with no
    // revision counts as 0.
    const QString cacheKey =
        key + u'#' + QString::number(maxPixelSize) + u'#' + QString::number(revisions_.value(key, 0));
    if (const QImage* cached = cache_.object(cacheKey)) {
        done(*cached);
        return;
    }
    const std::optional<QString> file = fileURL(key);
    if (!file) {
        done(std::nullopt);
        return;
    }
    if (auto waiting = awaited_.find(cacheKey); waiting != awaited_.end()) {
        waiting->push_back(std::move(done));
        return;
    }
    // Registered before startDecodes(), since decoded() finds the completions here. The entry
    // stays for as long as its decode is queued or running, which is how a repeated request knows
    // it only has to join.
    awaited_[cacheKey].push_back(std::move(done));
    queuedDecodes_.append({cacheKey, *file, maxPixelSize});
    startDecodes();
}

// Called after each new request and after each finished decode, so a free slot is filled at once.
// With A, B, C and D asked for in turn, A and B start, and D goes before C when a slot comes free.
void ThumbnailStore::startDecodes() {
    while (runningDecodes_ < decodesAtOnce && !queuedDecodes_.isEmpty()) {
        Decode next = queuedDecodes_.takeLast();
        ++runningDecodes_;
        // A decode that failed for want of memory answers like an unreadable file.
        platform::Worker::run(
            this, [file = next.file, maxPixelSize = next.maxPixelSize] { return loadThumbnail(file, maxPixelSize); },
            [this, cacheKey = next.cacheKey](platform::WorkOutcome<std::optional<QImage>> outcome) {
                decoded(cacheKey, outcome.isSuccess() ? std::move(outcome.value()) : std::nullopt);
            },
            queue_);
    }
}

// Frees the slot first, so a completion that asks for another picture can start its decode at
// once. take() removes the waiting list before any completion runs: a new request for the same key
// then begins a fresh decode instead of joining a finished one. The completions get `picture` and
// not the cached copy, because QCache deletes an entry whose cost exceeds its limit. A failure is
// not cached, so a later request tries the file again.
void ThumbnailStore::decoded(const QString& cacheKey, std::optional<QImage> picture) {
    --runningDecodes_;
    if (picture)
        cache_.insert(cacheKey, new QImage(*picture), picture->sizeInBytes());
    for (const ImageCompletion& done : awaited_.take(cacheKey))
        done(picture);
    startDecodes();
}

std::optional<QImage> ThumbnailStore::loadThumbnail(const QString& path, int maxPixelSize) {
    if (maxPixelSize <= 0)
        return std::nullopt;
    std::optional<QByteArray> bytes = platform::LimitedFile::read(path, maxPictureBytes);
    if (!bytes)
        return std::nullopt;
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Asking the reader for the reduced size spares a full-size picture in memory. The minimum of
    // 1 matters for very flat pictures: 4000 by 10 with a limit of 256 would come out as 256 by 0,
    // and becomes 256 by 1.
    if (size.isValid() && std::max(size.width(), size.height()) > maxPixelSize)
        reader.setScaledSize(size.scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    const QImage picture = reader.read();
    if (picture.isNull())
        return std::nullopt;
    // Formats that report no size, and orientations, are fitted after the decode.
    return fitted(picture, maxPixelSize);
}

const QImage& ThumbnailStore::defaultWavesImage() {
    if (!defaultWavesImage_)
        defaultWavesImage_ = drawWavesImage();
    return *defaultWavesImage_;
}

// The watcher is kept only once the folder was accepted, so a call that failed can be repeated
// later.
void ThumbnailStore::startWatching() {
    Q_ASSERT(queue_.isMainThread());
    if (watcher_)
        return;
    auto* watcher = new QFileSystemWatcher(this);
    if (!watcher->addPath(sharedDirectory_)) {
        delete watcher;
        return;
    }
    connect(watcher, &QFileSystemWatcher::directoryChanged, this, &ThumbnailStore::scheduleReload);
    watcher_ = watcher;
}

// Each event cancels the waiting reload and starts the delay anew: events at 0 s and 0.3 s give a
// single reload at 0.7 s.
void ThumbnailStore::scheduleReload() {
    Q_ASSERT(queue_.isMainThread());
    if (pendingReload_)
        pendingReload_->cancel();
    pendingReload_ = queue_.postDelayed(reloadDelay, [this] { reload(); });
}

} // namespace orvane
