#pragma once
// The pictures of the cards and rows a view paints, loaded the first time each is painted and
// kept for the most recently painted ones only, within a count and a number of bytes. Each is
// decoded near the size of its frame, so a kept picture weighs what it shows. Used by the card
// grid's and the table's delegates.

#include "OrvaneCore/cards/PluginThumbnail.h"

#include <QHash>
#include <QObject>
#include <QSize>
#include <memory>

namespace orvane {

class CardPictures : public QObject {
    Q_OBJECT

public:
    // `capacity` pictures at most; beyond `maxBytes`, only the 24 most recently painted stay
    // (a page of the grid and more).
    CardPictures(int maxPixel, ThumbnailStore& store = ThumbnailStore::shared(), int capacity = 256,
                 qsizetype maxBytes = qsizetype(6) * 1024 * 1024, QObject* parent = nullptr);
    ~CardPictures() override;

    // What has been loaded so far for the plug-in's picture, scaled down once to fit `frame`
    // (device pixels), an opaque one letterboxed on black to the whole frame, in a format the
    // raster engine copies as it is: painting it scales and converts nothing. The first call
    // starts the load; a frame of another size class loads again, the picture at the former
    // size shown meanwhile.
    std::optional<QImage> image(const AudioPlugin& plugin, const QSize& frame);
    void clear();
    // What the kept pictures weigh.
    qsizetype bytes() const { return bytes_; }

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
        bool resizing = false; // `scaled` is the former size's until the new load ends
        qsizetype bytes = 0;
    };
    // The limit of the decode for a frame: its larger side, rounded up so that a small change of
    // size keeps the decode, and at most the view's limit.
    int decodeSize(const QSize& frame) const;
    std::shared_ptr<PluginThumbnail> load(const AudioPlugin& plugin, const QString& key, int size);
    void weigh(Entry& entry);
    void dropOldest();

    int maxPixel_;
    ThumbnailStore& store_;
    int capacity_;
    qsizetype maxBytes_;
    qsizetype bytes_ = 0;
    quint64 uses_ = 0;
    QHash<QString, Entry> entries_;
};

} // namespace orvane
