/*
 * Paints one window of the scene that LogicWindows holds and passes the user's mouse and key
 * events to the simulation. The window keeps no content of its own: on each paint its layer and
 * index pick a frame from the current scene, the painter is shifted by that frame's corner, and
 * the matching LogicPainter method draws in screen coordinates. Input goes the other way, through
 * offerMouse and offerKey into SimulatedLogic, and moves of the main window are reported there
 * too.
 */
#include "sim/logic/app/LogicWindow.h"

#include "platform/MacKeyCodes.h"
#include "sim/app/WindowPlacement.h"
#include "sim/logic/LogicPainter.h"
#include "sim/logic/SimulatedLogic.h"
#include "sim/logic/app/LogicWindows.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace orvane::sim::logic {

using platform::MacKeyCodes;
using Mouse = platform::InputReceiver::Mouse;

// The main window reads its title from the scene here, so the owner must have filled its scene
// before creating it.
LogicWindow::LogicWindow(SimulatedLogic& logic, const LogicWindows& windows, Layer layer, int index)
    : logic_(logic), windows_(windows), layer_(layer), index_(index) {
    // Qt then doesn't clear the background, so paintEvent has to cover the whole widget, even when
    // it has no frame to show.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (layer_ == Layer::main) {
        setWindowTitle(windows_.scene().title);
        setFocusPolicy(Qt::StrongFocus);
        // Below this the tracks area would have no width.
        setMinimumSize(900, 600);
    }
}

void LogicWindow::paintEvent(QPaintEvent*) {
    const LogicScene& scene = windows_.scene();
    QRectF frame;
    if (layer_ == Layer::main)
        frame = scene.mainWindow;
    else if (layer_ == Layer::menu && index_ < scene.menus.size())
        frame = scene.menus[index_].frame;
    else if (layer_ == Layer::dialog && scene.dialog)
        frame = scene.dialog->frame;
    const LogicScene::Window* other = nullptr;
    for (const LogicScene::Window& window : scene.windows)
        if (layer_ == Layer::other && window.number == quint32(index_))
            other = &window;
    if (other)
        frame = other->frame;
    QPainter painter(this);
    // The menu, dialog or other window may have left the scene while its widget still exists.
    // Returning here also keeps the menu index and the dialog below from being read when they
    // aren't there.
    if (frame.isEmpty()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    // The scene is in screen coordinates; the window shows its own frame of it.
    painter.translate(-frame.topLeft());
    if (layer_ == Layer::main)
        LogicPainter::paintMainWindow(painter, scene);
    else if (layer_ == Layer::menu)
        LogicPainter::paintMenu(painter, scene.menus[index_]);
    else if (other)
        LogicPainter::paintWindow(painter, *other);
    else
        LogicPainter::paintDialog(painter, *scene.dialog);
    // The margin lets a mark up to 20 units outside the frame still show the part of it that may
    // reach in.
    for (const QPointF& mark : windows_.marks())
        if (frame.adjusted(-20, -20, 20, 20).contains(mark))
            LogicPainter::paintMark(painter, mark);
}

void LogicWindow::offerMouse(QMouseEvent* event, Mouse kind) {
    // Qt gives move events no button, so they are exempt from the left-button test.
    if (event->button() != Qt::LeftButton && kind != Mouse::Moved)
        return;
    logic_.offerMouse(kind, event->globalPosition(), false);
}

void LogicWindow::mousePressEvent(QMouseEvent* event) {
    // A click on one of its windows brings Logic to the front, as on macOS.
    logic_.activate();
    offerMouse(event, Mouse::LeftDown);
}

void LogicWindow::mouseReleaseEvent(QMouseEvent* event) {
    offerMouse(event, Mouse::LeftUp);
}

void LogicWindow::mouseMoveEvent(QMouseEvent* event) {
    offerMouse(event, Mouse::Moved);
}

void LogicWindow::offerKey(QKeyEvent* event, bool down) {
    std::optional<quint16> code = MacKeyCodes::of(*event);
    // Key_Z stands for the letter, so Z still gets its code when the lookup finds none for the
    // event.
    if (!code && event->key() == Qt::Key_Z)
        code = MacKeyCodes::z;
    if (!code) {
        event->ignore();
        return;
    }
    // Control stands for Command here, so that Ctrl+Z undoes as ⌘Z does on macOS.
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Ctrl+Shift+Z, for instance, is sent as command and shift together; Meta takes over as
    // control.
    quint64 flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= MacKeyCodes::shift;
    if (modifiers & Qt::ControlModifier)
        flags |= MacKeyCodes::command;
    if (modifiers & Qt::AltModifier)
        flags |= MacKeyCodes::option;
    if (modifiers & Qt::MetaModifier)
        flags |= MacKeyCodes::control;
    logic_.receiveKey(*code, flags, down);
}

void LogicWindow::keyPressEvent(QKeyEvent* event) {
    offerKey(event, true);
}

void LogicWindow::keyReleaseEvent(QKeyEvent* event) {
    offerKey(event, false);
}

// Reports the area without the window manager's frame, as geometry() gives it; a hidden window's
// moves are left out.
void LogicWindow::reportFrame() {
    // Offscreen, the project's frame stands.
    if (layer_ == Layer::main && isVisible() && WindowPlacement::onScreen())
        logic_.moveMainWindow(QRectF(geometry()));
}

void LogicWindow::moveEvent(QMoveEvent*) {
    reportFrame();
}

void LogicWindow::resizeEvent(QResizeEvent*) {
    reportFrame();
}

void LogicWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && layer_ == Layer::main && isActiveWindow())
        logic_.activate();
    QWidget::changeEvent(event);
}

void LogicWindow::closeEvent(QCloseEvent* event) {
    // The simulation always shows its window: a window manager's close does nothing, the
    // program's own quit closes it.
    if (event->spontaneous())
        event->ignore();
}

} // namespace orvane::sim::logic
