#pragma once
// Pictures of every window of an edition, of the library's capture sheet when one is open and
// of the About panel, written as <id>.png, capture.png and about.png into a folder: the demo's
// screenshots (ORVANE_SHOTS_DIR) and the widget tests'.

#include <QString>
#include <QStringList>

namespace orvane {

class OrvaneScenes;

class WindowShots {
public:
    // Opens each window in turn and writes its picture; answers the files written.
    static QStringList write(OrvaneScenes& scenes, const QString& folder);
    // The library's open capture sheet as `fileName`; the file written, else empty.
    static QString writeCaptureSheet(OrvaneScenes& scenes, const QString& folder, const QString& fileName);
};

} // namespace orvane
