#pragma once
// Draws the simulated Logic's scene in screen coordinates, in Logic's dark colours: the main
// window (title bar, control bar, inspector with the selected track's strip, track headers and
// their regions, the Browser), an open menu, the dialog and the mark of a posted click.

#include "sim/logic/LogicScene.h"

class QPainter;

namespace orvane::sim::logic {

class LogicPainter {
public:
    static void paintMainWindow(QPainter& painter, const LogicScene& scene);
    static void paintMenu(QPainter& painter, const LogicScene::Menu& menu);
    static void paintDialog(QPainter& painter, const LogicScene::Dialog& dialog);
    static void paintMark(QPainter& painter, QPointF point);
};

} // namespace orvane::sim::logic
