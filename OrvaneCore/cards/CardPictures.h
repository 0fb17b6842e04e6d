#pragma once
// The pictures of the cards and rows a view paints, loaded the first time each is painted and
// kept for the most recently painted ones only. Decoding happens once: a picture scrolled back
// into view comes from the picture store's cache. Used by the card grid's and the table's delegates.

#include "OrvaneCore/cards/PluginThumbnail.h"

#include <QHash>
#include <QObject>
#include <QSize>
#include <memory>

namespace orvane {

class CardPictures : public QObject {
    Q_OBJECT

public:
    CardPictures(int maxPixel, ThumbnailStore& store = ThumbnailStore::shared(), int capacity = 256,
                 QObject* parent = nullptr);
    ~CardPictures() override;

    // What has been loaded so far for the plug-in's picture, scaled down once to fit `frame`
    // (device pixels), an opaque one letterboxed on black to the whole frame, in a format the
    // raster engine copies as it is: painting it scales and converts nothing. The first call
    // starts the load.
    std::optional<QImage> image(const AudioPlugin& plugin, const QSize& frame);
    void clear();

signals:
    // A picture arrived, changed or went; `key` is its picture key.
    void pictureChanged(const QString& key);

private:
    struct Entry {
        std::shared_ptr<PluginThumbnail> thumbnail;
        quint64 lastUse = 0;
        QImage scaled{};
        QSize scaledFrame{};
        qint64 scaledFrom = 0; // the loaded picture's cache key
    };
    void dropOldest();

    int maxPixel_;
    ThumbnailStore& store_;
    int capacity_;
    quint64 uses_ = 0;
    QHash<QString, Entry> entries_;
};

} // namespace orvane
