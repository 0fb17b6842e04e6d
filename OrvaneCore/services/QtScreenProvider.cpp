/*
 * Answers from Qt's live state, keeping nothing between calls. Each public method first asks
 * hasGuiApplication(), then reads QGuiApplication or QCursor.
 */
#include "OrvaneCore/services/QtScreenProvider.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace orvane {

namespace {

// The order follows the fields of ScreenGeometry. Both are QRect, so swapping them would still
// compile.
ScreenGeometry geometryOf(const QScreen& screen) {
    return {screen.geometry(), screen.availableGeometry()};
}

// qGuiApp is a plain cast of the application object, wrong in a program without a GUI.
bool hasGuiApplication() {
    // The cast gives null both without an application object and with a plain QCoreApplication.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

QList<ScreenGeometry> QtScreenProvider::screens() const {
    QList<ScreenGeometry> result;
    if (!hasGuiApplication())
        return result;
    for (const QScreen* screen : QGuiApplication::screens())
        result.append(geometryOf(*screen));
    return result;
}

std::optional<ScreenGeometry> QtScreenProvider::mainScreen() const {
    if (!hasGuiApplication())
        return std::nullopt;
    const QWindow* focused = QGuiApplication::focusWindow();
    const QScreen* screen = focused && focused->screen() ? focused->screen() : QGuiApplication::primaryScreen();
    // With no screen connected, Qt has no primary screen either.
    if (!screen)
        return std::nullopt;
    return geometryOf(*screen);
}

QPoint QtScreenProvider::mouseLocation() const {
    if (!hasGuiApplication())
        return {};
    return QCursor::pos();
}

} // namespace orvane
