/*
 * Reads screens and pointer position from Qt at each call and keeps nothing in between; without a
 * QGuiApplication the answers are an empty list, no main screen and the point (0, 0).
 */
#include "OrvaneCore/insertion/QtScreenProvider.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace orvane {

namespace {

ScreenGeometry geometryOf(const QScreen& screen) {
    return {screen.geometry(), screen.availableGeometry()};
}

} // namespace

QList<ScreenGeometry> QtScreenProvider::screens() const {
    QList<ScreenGeometry> result;
    if (!qGuiApp)
        return result;
    for (const QScreen* screen : QGuiApplication::screens())
        result.append(geometryOf(*screen));
    return result;
}

std::optional<ScreenGeometry> QtScreenProvider::mainScreen() const {
    if (!qGuiApp)
        return std::nullopt;
    const QWindow* focused = QGuiApplication::focusWindow();
    // The screen of the focused window wins; the primary screen stands in when no window of the
    // application has focus or the focused one has no screen.
    const QScreen* screen = focused && focused->screen() ? focused->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    return geometryOf(*screen);
}

QPoint QtScreenProvider::mouseLocation() const {
    if (!qGuiApp)
        return {};
    return QCursor::pos();
}

} // namespace orvane
