#pragma once
// One plug-in slot of the favourites wheel: the family it stands for, the plug-in it inserts and
// the title it shows. Made by the wheel's model at each read; drawn by its segments and centre.

#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/PluginFamily.h"

#include <QString>

namespace orvane {

class ThumbnailStore;

struct WheelItem {
    PluginFamily family{};
    AudioPlugin plugin{};
    QString title{};

    bool operator==(const WheelItem&) const = default;

    // The plug-in itself when it has a picture, else the family's visual representative.
    AudioPlugin visualPlugin(const ThumbnailStore& thumbnails) const;
};

} // namespace orvane
