#pragma once
// The borderless window of a hot-key pop-up (the quick search, the favourites wheel) as its
// controller drives it, so the controllers hold no widget. QuickPanel of the ui folder is the
// window; tests record the calls.

#include "OrvaneCore/quick/KeyPress.h"

#include <QRect>
#include <functional>

namespace orvane {

class FloatingPanel {
public:
    // True when the key was consumed: it then reaches no widget of the panel.
    using KeyDownHandler = std::function<bool(const KeyPress&)>;

    virtual ~FloatingPanel() = default;

    // In global screen coordinates, y downwards.
    virtual void setFrame(const QRect& frame) = 0;
    virtual QRect frame() const = 0;
    // Above every window, even of another program, with the keyboard; the program itself is not
    // brought to the front.
    virtual void showAndTakeKeyboard() = 0;
    // Hidden, never closed: the panel and its content are shown again as they are.
    virtual void orderOut() = 0;
    virtual bool isVisible() const = 0;
    virtual bool hasKeyboard() const = 0;

    // Sees every key-down in the panel before its focused widget does.
    virtual void setKeyDownHandler(KeyDownHandler handler) = 0;
    // Called when the panel, visible, loses the keyboard to another window.
    virtual void setKeyboardLostHandler(std::function<void()> handler) = 0;
    // Escape that the key-down handler left: the panel orders itself out, then calls this.
    virtual void setEscapeHandler(std::function<void()> handler) = 0;
    // Dragging the panel's background moves it (the default).
    virtual void setMovableByBackground(bool movable) = 0;
};

} // namespace orvane
