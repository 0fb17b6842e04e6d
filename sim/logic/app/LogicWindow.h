#pragma once
// One of the simulated Logic's windows: the main window, an open menu, the dialog or another
// window (a plug-in's, a second project's, the Mixer, a palette), painted from
// the scene in screen coordinates. The user's clicks and keys take the path posted ones take
// (Logic's InputReceiver); the main window reports where a window manager moved it.

#include "platform/InputReceiver.h"

#include <QWidget>

namespace orvane::sim::logic {

class LogicWindows;
class SimulatedLogic;

class LogicWindow : public QWidget {
    Q_OBJECT

public:
    enum class Layer { main, menu, dialog, other };

    // `index`: which open menu, outermost first; for another window, its number in the scene.
    LogicWindow(SimulatedLogic& logic, const LogicWindows& windows, Layer layer, int index = 0);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void offerMouse(QMouseEvent* event, platform::InputReceiver::Mouse kind);
    void offerKey(QKeyEvent* event, bool down);
    void reportFrame();

    SimulatedLogic& logic_;
    const LogicWindows& windows_;
    Layer layer_;
    int index_;
};

} // namespace orvane::sim::logic
