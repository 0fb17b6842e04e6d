#pragma once
// Draws the simulated Logic's scene in screen coordinates, in Logic's dark colours: the main
// window (title bar, control bar, inspector with the selected track's strip, track headers and
// their regions, the integrated Mixer, the Browser), an open menu, the dialog, the other windows (a plug-in's: Logic's
// header band, the plug-in's view in a colour of its own, the footer) and the mark of a posted
// click. The program paints its windows with it, and tests their pictures in process.

#include "sim/logic/LogicScene.h"

#include <QColor>
#include <QImage>

class QPainter;

namespace orvane::sim::logic {

class LogicPainter {
public:
    static void paintMainWindow(QPainter& painter, const LogicScene& scene);
    static void paintMenu(QPainter& painter, const LogicScene::Menu& menu);
    static void paintDialog(QPainter& painter, const LogicScene::Dialog& dialog);
    static void paintWindow(QPainter& painter, const LogicScene::Window& window);
    static void paintMark(QPainter& painter, QPointF point);

    // The colour of a plug-in's view, the same for a name in every run.
    static QColor viewColour(const QString& plugin);
    // A window's picture at one pixel a point, as the screen would show it.
    static QImage picture(const LogicScene::Window& window);
    static QImage mainWindowPicture(const LogicScene& scene);
};

} // namespace orvane::sim::logic
