/*
 * Keeps a decoded picture per card and a copy scaled to its frame, so that repeated paints reuse
 * both. image() finds or starts the load and returns what is there at that moment; pictureChanged
 * then tells when to ask again. The entries are bounded by count on insertion and by bytes after a
 * new scaling, and the least recently used goes first.
 */
#include "OrvaneCore/cards/CardPictures.h"

#include <QPainter>

namespace orvane {

namespace {

constexpr int keptBeyondBytes = 24;
constexpr int sizeStep = 64;

// A picture decoded smaller than its limit is whole: a decode at any limit it fits gives it again.
bool holdsWholeAt(const PluginThumbnail& thumbnail, int size) {
    const std::optional<QImage>& loaded = thumbnail.image();
    if (!loaded || loaded->isNull())
        return false;
    const int side = std::max(loaded->width(), loaded->height());
    // A side equal to the limit may come from a reduction, hence the strict comparison. A
    // 100-pixel picture decoded at 256 also serves 128, but not 64.
    return side < thumbnail.maxPixel() && side <= size;
}

} // namespace

CardPictures::CardPictures(int maxPixel, ThumbnailStore& store, int capacity, qsizetype maxBytes, QObject* parent)
    : QObject(parent), maxPixel_(maxPixel), store_(store), capacity_(std::max(1, capacity)), maxBytes_(maxBytes) {}

CardPictures::~CardPictures() = default;

int CardPictures::decodeSize(const QSize& frame) const {
    if (frame.isEmpty())
        return maxPixel_;
    const int side = std::max(frame.width(), frame.height());
    // Rounded up to a step of 64, so small changes of the frame keep the same decode: a side of
    // 200 gives 256. The result never exceeds maxPixel_.
    return std::min(maxPixel_, (side + sizeStep - 1) / sizeStep * sizeStep);
}

std::shared_ptr<PluginThumbnail> CardPictures::load(const AudioPlugin& plugin, const QString& key, int size) {
    auto thumbnail = std::make_shared<PluginThumbnail>(plugin, size, store_);
    // The key is captured and looked up again, since the entry may have been dropped by the time
    // the signal comes.
    connect(thumbnail.get(), &PluginThumbnail::imageChanged, this, [this, key] {
        if (auto entry = entries_.find(key); entry != entries_.end())
            entry->resizing = false;
        emit pictureChanged(key);
    });
    return thumbnail;
}

std::optional<QImage> CardPictures::image(const AudioPlugin& plugin, const QSize& frame) {
    const QString key = PluginThumbnail::pictureKey(plugin);
    const int size = decodeSize(frame);
    auto found = entries_.find(key);
    if (found == entries_.end()) {
        if (entries_.size() >= capacity_)
            dropOldest();
        found = entries_.insert(key, Entry{.thumbnail = load(plugin, key, size)});
    } else if (found->thumbnail->maxPixel() != size && !holdsWholeAt(*found->thumbnail, size)) {
        found->thumbnail = load(plugin, key, size);
        // Until the new decode arrives, the copy scaled for the former frame is returned, so the
        // card does not go blank.
        found->resizing = found->thumbnail->image() == std::nullopt && !found->scaled.isNull();
    } else if (!(found->thumbnail->plugin() == plugin)) {
        found->thumbnail->setPlugin(plugin);
    }
    found->lastUse = ++uses_;
    if (found->resizing)
        return found->scaled;
    const std::optional<QImage>& loaded = found->thumbnail->image();
    if (!loaded || loaded->isNull() || frame.isEmpty())
        return loaded;
    // The cache key changes with the picture's content, so the copy is made again for a new
    // picture as well as for a new frame.
    if (found->scaledFrame != frame || found->scaledFrom != loaded->cacheKey()) {
        const QSize fitted = loaded->size().scaled(frame, Qt::KeepAspectRatio);
        // Pictures are only reduced, never enlarged: one of 100 x 50 in a frame of 200 x 200 stays
        // as it is and skips the letterboxing below.
        QImage scaled = fitted.width() < loaded->width()
                            ? loaded->scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                            : *loaded;
        // The backing store's own formats: painting converts nothing.
        const QImage::Format format =
            scaled.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
        scaled = scaled.format() == format ? scaled : scaled.convertToFormat(format);
        // An opaque picture at its fitted size comes letterboxed on black to the whole frame, so
        // painting it copies one rectangle and fills nothing.
        if (format == QImage::Format_RGB32 && scaled.size() == fitted && fitted != frame) {
            QImage boxed(frame, QImage::Format_RGB32);
            boxed.fill(Qt::black);
            QPainter painter(&boxed);
            // A picture of 400 x 200 in a frame of 200 x 200 is fitted to 200 x 100 and drawn 50
            // pixels down.
            painter.drawImage(QPoint((frame.width() - fitted.width()) / 2, (frame.height() - fitted.height()) / 2),
                              scaled);
            painter.end();
            scaled = boxed;
        }
        found->scaled = scaled;
        found->scaledFrame = frame;
        found->scaledFrom = loaded->cacheKey();
        weigh(*found);
        // Taken before the loop, as erasing entries may invalidate found. The loop stops at
        // keptBeyondBytes entries even when they weigh more than the limit.
        const QImage shown = found->scaled;
        while (bytes_ > maxBytes_ && entries_.size() > keptBeyondBytes)
            dropOldest();
        return shown;
    }
    return found->scaled;
}

void CardPictures::weigh(Entry& entry) {
    const std::optional<QImage>& loaded = entry.thumbnail->image();
    const qsizetype loadedBytes = loaded ? loaded->sizeInBytes() : 0;
    // An unscaled, unconverted copy shares the loaded picture's pixels and its cache key, so it is
    // counted once. This relies on scaledFrom being set before the call.
    const qsizetype scaledBytes = entry.scaled.cacheKey() == entry.scaledFrom ? 0 : entry.scaled.sizeInBytes();
    // Only the difference from the entry's former weight is added: going from 300 to 500 bytes
    // adds 200.
    bytes_ += loadedBytes + scaledBytes - entry.bytes;
    entry.bytes = loadedBytes + scaledBytes;
}

void CardPictures::clear() {
    entries_.clear();
    bytes_ = 0;
}

// Scans every entry for the smallest use number and takes its weight off the total; does nothing
// when there are none.
void CardPictures::dropOldest() {
    auto oldest = entries_.begin();
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
        if (entry->lastUse < oldest->lastUse)
            oldest = entry;
    }
    if (oldest != entries_.end()) {
        bytes_ -= oldest->bytes;
        entries_.erase(oldest);
    }
}

} // namespace orvane
