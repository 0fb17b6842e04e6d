#include "OrvaneCore/cards/CardPictures.h"

#include <QPainter>

namespace orvane {

CardPictures::CardPictures(int maxPixel, ThumbnailStore& store, int capacity, QObject* parent)
    : QObject(parent), maxPixel_(maxPixel), store_(store), capacity_(std::max(1, capacity)) {}

CardPictures::~CardPictures() = default;

std::optional<QImage> CardPictures::image(const AudioPlugin& plugin, const QSize& frame) {
    const QString key = PluginThumbnail::pictureKey(plugin);
    auto found = entries_.find(key);
    if (found == entries_.end()) {
        if (entries_.size() >= capacity_)
            dropOldest();
        auto thumbnail = std::make_shared<PluginThumbnail>(plugin, maxPixel_, store_);
        connect(thumbnail.get(), &PluginThumbnail::imageChanged, this, [this, key] { emit pictureChanged(key); });
        found = entries_.insert(key, Entry{.thumbnail = thumbnail});
    } else if (!(found->thumbnail->plugin() == plugin)) {
        found->thumbnail->setPlugin(plugin);
    }
    found->lastUse = ++uses_;
    const std::optional<QImage>& loaded = found->thumbnail->image();
    if (!loaded || loaded->isNull() || frame.isEmpty())
        return loaded;
    if (found->scaledFrame != frame || found->scaledFrom != loaded->cacheKey()) {
        const QSize fitted = loaded->size().scaled(frame, Qt::KeepAspectRatio);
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
            painter.drawImage(QPoint((frame.width() - fitted.width()) / 2, (frame.height() - fitted.height()) / 2),
                              scaled);
            painter.end();
            scaled = boxed;
        }
        found->scaled = scaled;
        found->scaledFrame = frame;
        found->scaledFrom = loaded->cacheKey();
    }
    return found->scaled;
}

void CardPictures::clear() {
    entries_.clear();
}

void CardPictures::dropOldest() {
    auto oldest = entries_.begin();
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
        if (entry->lastUse < oldest->lastUse)
            oldest = entry;
    }
    if (oldest != entries_.end())
        entries_.erase(oldest);
}

} // namespace orvane
