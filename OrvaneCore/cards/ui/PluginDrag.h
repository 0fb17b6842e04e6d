#pragma once
// Drags a plug-in out of a view: its component key as text, which the groups, chains and
// number-pad slots accept, and its capsule as the picture under the pointer. Every view that lets
// a plug-in be dragged starts it here.

#include <QString>
#include <functional>

class QPixmap;
class QWidget;

namespace orvane {

struct AudioPlugin;

class PluginDrag {
public:
    // Tests take the key and the picture through `instead` rather than a real drag.
    using Recorder = std::function<void(const QString& componentKey, const QPixmap& preview)>;

    // Runs the drag to its end (a nested event loop) unless `instead` is set.
    static void start(QWidget& source, const AudioPlugin& plugin, const Recorder& instead = {});
};

} // namespace orvane
