/*
 * Keeps a factory per identifier and at most one live window for it. open() either builds, places
 * and shows the window or brings back the existing one; in both cases it is raised and activated.
 * The windows are held by QPointer and delete themselves on close, so a closed one reads as null
 * and is built afresh next time.
 */
#include "OrvaneCore/shell/ui/WindowRegistry.h"

#include "OrvaneCore/shell/WindowPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace orvane {

WindowRegistry::WindowRegistry(QObject* parent) : QObject(parent) {}

WindowRegistry::~WindowRegistry() {
    for (const QPointer<QWidget>& window : std::as_const(windows_))
        delete window.data();
}

void WindowRegistry::add(Scene scene) {
    // Adding a known identifier replaces its scene and keeps its place in the order.
    if (!scenes_.contains(scene.id))
        order_.append(scene.id);
    scenes_.insert(scene.id, std::move(scene));
}

std::optional<WindowRegistry::Scene> WindowRegistry::scene(const QString& id) const {
    const auto found = scenes_.constFind(id);
    return found == scenes_.cend() ? std::nullopt : std::optional<Scene>(*found);
}

QWidget* WindowRegistry::window(const QString& id) const {
    return windows_.value(id).data();
}

QWidget* WindowRegistry::open(const QString& id) {
    QWidget* window = this->window(id);
    if (!window) {
        const auto found = scenes_.constFind(id);
        if (found == scenes_.cend())
            return nullptr;
        window = found->makeContent();
        // Makes the content a top-level window; setParent() hides a widget, so it has to come
        // before show().
        window->setParent(nullptr, Qt::Window);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setObjectName(id);
        window->setWindowTitle(found->title);
        window->resize(found->defaultSize);
        place(*window, found->besideWindow);
        windows_.insert(id, window);
        window->show();
        // The identifier on the native window too, for whoever looks through the window list.
        if (QWindow* handle = window->windowHandle())
            handle->setObjectName(id);
        emit windowOpened(id);
    } else {
        window->showNormal();
    }
    window->raise();
    window->activateWindow();
    return window;
}

void WindowRegistry::place(QWidget& window, const std::optional<QString>& besideWindow) const {
    std::optional<QRect> anchor;
    // The new window's frame is not there yet: it will be as thick as the other's.
    QSize frame;
    if (QWidget* other = besideWindow ? this->window(*besideWindow) : nullptr; other && other->isVisible()) {
        anchor = other->frameGeometry();
        // With a frame of 1116 × 759 around a content of 1100 × 720, this gives 16 × 39 to add to
        // the new window's size.
        frame = other->frameGeometry().size() - other->size();
    }
    // An anchor whose centre is on no screen falls back to the primary one.
    QScreen* screen = anchor ? QGuiApplication::screenAt(anchor->center()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    window.move(WindowPlacement::topLeft(window.size() + frame, anchor, screen->availableGeometry()));
}

AppCoordinator::OpenWindowAction WindowRegistry::openWindowAction() {
    // The action can be kept longer than the registry; it then does nothing.
    return [registry = QPointer<WindowRegistry>(this)](const QString& id) {
        if (registry)
            registry->open(id);
    };
}

bool WindowRegistry::hasVisibleWindows() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = widget->windowType();
        // An exact comparison: Qt::Tool and Qt::Popup carry the Qt::Window bit too and must not
        // count.
        if (widget->isVisible() && (type == Qt::Window || type == Qt::Dialog))
            return true;
    }
    return false;
}

} // namespace orvane
