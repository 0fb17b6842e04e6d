/*
 * Chooses whose picture stands for a slot, asking the thumbnail store first.
 */
#include "OrvaneCore/quick/WheelItem.h"

#include "OrvaneCore/visuals/ThumbnailStore.h"

namespace orvane {

AudioPlugin WheelItem::visualPlugin(const ThumbnailStore& thumbnails) const {
    return thumbnails.hasThumbnail(plugin) ? plugin : family.visualRepresentative();
}

} // namespace orvane
