#pragma once
// The thin widget of a plug-in's picture, for the layouts that show widgets: it keeps a
// PluginThumbnail and repaints when its picture arrives.

#include "OrvaneCore/cards/PluginThumbnail.h"

#include <QWidget>

namespace orvane {

class PluginThumbnailView : public QWidget {
    Q_OBJECT

public:
    PluginThumbnailView(const AudioPlugin& plugin, int maxPixel, ThumbnailStore& store = ThumbnailStore::shared(),
                        QWidget* parent = nullptr);

    void setPlugin(const AudioPlugin& plugin);
    const PluginThumbnail& thumbnail() const { return thumbnail_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PluginThumbnail thumbnail_;
};

} // namespace orvane
