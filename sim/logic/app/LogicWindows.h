#pragma once
// The simulated Logic's windows: its main window, one for each open menu, one for the dialog and
// one for each other window (plug-in windows float as utility windows, at their opacity),
// drawn from its scene whenever that changes, at the scene's frames. Runs the simulation's due
// reactions on a short timer, so menus open in time while nobody asks, names the main window on
// the root while Logic is in front (without a window manager) and ends the program once Logic has
// quit. Main thread only.

#include "sim/logic/LogicScene.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QTimer>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace orvane::sim::logic {

class LogicWindow;
class SimulatedLogic;

class LogicWindows : public QObject {
    Q_OBJECT

public:
    // How long a posted click stays marked.
    static constexpr int markMilliseconds = 600;

    explicit LogicWindows(SimulatedLogic& logic);
    ~LogicWindows() override;

    QWidget* mainWindow() const;
    // The open plug-in windows, each by a name made of its plug-in's ("logic-Space-Designer"). Each
    // one's picture is also written under that name as it closes (see SimulatedAppProgram).
    QList<std::pair<QString, QWidget*>> pluginWindows() const;
    const LogicScene& scene() const;
    // Rings the point of a click posted to Logic (not the user's own) for a moment.
    void markClick(QPointF point);
    QList<QPointF> marks() const;

private:
    void refresh();
    void place();
    void placeOthers();

    SimulatedLogic& logic_;
    LogicScene scene_;
    std::optional<quint64> revision_;
    std::optional<bool> frontmost_;
    std::unique_ptr<LogicWindow> main_;
    std::vector<std::unique_ptr<LogicWindow>> menus_;
    std::unique_ptr<LogicWindow> dialog_;
    // By their number in the scene.
    std::map<quint32, std::unique_ptr<LogicWindow>> others_;
    std::optional<quint32> frontOther_;
    struct Mark {
        QPointF point;
        QElapsedTimer age;
    };
    QList<Mark> marks_;
    QTimer timer_;
};

} // namespace orvane::sim::logic
