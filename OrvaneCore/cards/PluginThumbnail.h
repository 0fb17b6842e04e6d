#pragma once
// A plug-in's picture as the card views show it, loaded from the picture store at a size limit
// and reloaded whenever its picture is added, replaced or removed. The view (or the grid's
// delegate) keeps one per shown plug-in and draws image(), or the type placeholder without one.

#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <optional>

namespace orvane {

class PluginThumbnail : public QObject {
    Q_OBJECT

public:
    // Starts loading at once.
    PluginThumbnail(const AudioPlugin& plugin, int maxPixel, ThumbnailStore& store = ThumbnailStore::shared(),
                    QObject* parent = nullptr);

    const AudioPlugin& plugin() const { return plugin_; }
    int maxPixel() const { return maxPixel_; }
    // Loads again when the load identity changes.
    void setPlugin(const AudioPlugin& plugin);

    // The visual-key override, else the component key.
    static QString pictureKey(const AudioPlugin& plugin);
    // "key#revision#true|false": the key, its revision (0 without one) and whether a picture exists.
    QString loadIdentity() const;

    // The last picture loaded; it stays until the next load ends. None: the placeholder.
    const std::optional<QImage>& image() const { return image_; }

signals:
    void imageChanged();

private:
    // Starts a load unless one for the current identity is running or done; a newer request
    // makes the result of an older one be dropped.
    void refresh();

    AudioPlugin plugin_;
    int maxPixel_;
    ThumbnailStore& store_;
    QString requestedIdentity_;
    quint64 generation_ = 0;
    std::optional<QImage> image_;
};

} // namespace orvane
