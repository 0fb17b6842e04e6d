#pragma once
// A FloatingPanel that records what its controller asks of it; a test plays the user through
// press(), loseKeyboard() and the visibility it sets.

#include "OrvaneCore/quick/FloatingPanel.h"

#include <QStringList>

namespace orvane::testing {

class RecordingFloatingPanel : public FloatingPanel {
public:
    void setFrame(const QRect& frame) override {
        frame_ = frame;
        calls << "frame";
    }
    QRect frame() const override { return frame_; }
    void showAndTakeKeyboard() override {
        visible = true;
        keyboard = true;
        calls << "show";
    }
    void orderOut() override {
        visible = false;
        keyboard = false;
        calls << "orderOut";
    }
    bool isVisible() const override { return visible; }
    bool hasKeyboard() const override { return keyboard; }
    void setKeyDownHandler(KeyDownHandler handler) override { keyDown = std::move(handler); }
    void setKeyboardLostHandler(std::function<void()> handler) override { keyboardLost = std::move(handler); }
    void setEscapeHandler(std::function<void()> handler) override { escape = std::move(handler); }
    void setMovableByBackground(bool value) override { movable = value; }

    // Whether the handler consumed the key; false without a handler.
    bool press(const KeyPress& key) { return keyDown && keyDown(key); }
    void loseKeyboard() {
        keyboard = false;
        if (visible && keyboardLost)
            keyboardLost();
    }

    QStringList calls;
    bool visible = false;
    bool keyboard = false;
    bool movable = true;
    KeyDownHandler keyDown;
    std::function<void()> keyboardLost;
    std::function<void()> escape;

private:
    QRect frame_;
};

} // namespace orvane::testing
