/*
 * Answers where the pointer is and which buttons and modifier keys are down. With an X11
 * connection it asks the server and translates the reply's mask into Qt's flags; when there is no
 * connection, screen or reply, it falls back to Qt's own state.
 */
#include "platform/QtPointerState.h"

#include <QCursor>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace orvane::platform {

namespace {

// Null when there is no QGuiApplication or it does not run on X11; sample() then takes the
// fallback. The connection stays Qt's and must not be closed here.
xcb_connection_t* x11Connection() {
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    const auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The X core protocol's key and button mask; Mod1 is Alt and Mod4 the Super (Meta) key.
Qt::KeyboardModifiers modifiersOf(uint16_t mask) {
    Qt::KeyboardModifiers modifiers;
    if (mask & XCB_MOD_MASK_SHIFT)
        modifiers |= Qt::ShiftModifier;
    if (mask & XCB_MOD_MASK_CONTROL)
        modifiers |= Qt::ControlModifier;
    if (mask & XCB_MOD_MASK_1)
        modifiers |= Qt::AltModifier;
    if (mask & XCB_MOD_MASK_4)
        modifiers |= Qt::MetaModifier;
    return modifiers;
}

Qt::MouseButtons buttonsOf(uint16_t mask) {
    Qt::MouseButtons buttons;
    if (mask & XCB_BUTTON_MASK_1)
        buttons |= Qt::LeftButton;
    if (mask & XCB_BUTTON_MASK_2)
        buttons |= Qt::MiddleButton;
    if (mask & XCB_BUTTON_MASK_3)
        buttons |= Qt::RightButton;
    return buttons;
}

} // namespace

PointerState::Sample QtPointerState::sample() const {
    if (xcb_connection_t* c = x11Connection()) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        // xcb allocates the reply with malloc, hence std::free as the deleter. The call waits for
        // the server's answer and gives null on an error.
        const std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
            screen ? xcb_query_pointer_reply(c, xcb_query_pointer(c, screen->root), nullptr) : nullptr, &std::free);
        if (reply) {
            // X reports device pixels; Qt's global coordinates are logical ones.
            const qreal ratio = qGuiApp->devicePixelRatio();
            // At a ratio of 2, root position (301, 200) becomes 150.5 and 100, rounded to (151,
            // 100).
            return {QPoint(qRound(reply->root_x / ratio), qRound(reply->root_y / ratio)), buttonsOf(reply->mask),
                    modifiersOf(reply->mask)};
        }
    }
    return {QCursor::pos(), QGuiApplication::mouseButtons(), QGuiApplication::queryKeyboardModifiers()};
}

} // namespace orvane::platform
