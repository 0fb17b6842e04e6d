#pragma once
// Pictures of every window of an edition and of its About panel, written as <id>.png and
// about.png into a folder: the demo's screenshots (ORVANE_SHOTS_DIR) and the widget tests'.

#include <QString>
#include <QStringList>

namespace orvane {

class OrvaneScenes;

class WindowShots {
public:
    // Opens each window in turn and writes its picture; answers the files written.
    static QStringList write(OrvaneScenes& scenes, const QString& folder);
};

} // namespace orvane
