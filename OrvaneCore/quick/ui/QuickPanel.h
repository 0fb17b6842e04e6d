#pragma once
// The borderless window of both hot-key pop-ups (the quick search and the favourites wheel): a
// frameless tool window above every other, with a translucent background, that takes the
// keyboard when shown, offers every key-down to its owner's handler before the focused widget
// sees it, and is hidden, never closed. The owner's controller drives it as a FloatingPanel.

#include "OrvaneCore/quick/FloatingPanel.h"

#include <QPainterPath>
#include <QPoint>
#include <QWidget>
#include <optional>

namespace orvane {

class QuickPanel : public QWidget, public FloatingPanel {
    Q_OBJECT
public:
    // The quick search's corner radius; the default outline is that rounded rectangle.
    static constexpr double cornerRadius = 16;

    explicit QuickPanel(QSize size);
    ~QuickPanel() override;

    // Fills the panel; the panel takes it. The content never resizes the panel.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }
    // The panel's shape where no compositing manager draws translucency, in its coordinates.
    void setOutline(const QPainterPath& outline);

    void setFrame(const QRect& frame) override;
    QRect frame() const override;
    void showAndTakeKeyboard() override;
    void orderOut() override;
    bool isVisible() const override;
    bool hasKeyboard() const override;
    void setKeyDownHandler(KeyDownHandler handler) override;
    void setKeyboardLostHandler(std::function<void()> handler) override;
    void setEscapeHandler(std::function<void()> handler) override;
    void setMovableByBackground(bool movable) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The key-down as the panel's focused widget would receive it: true when it goes no further.
    bool offerKey(QKeyEvent& event);
    void applyOutline();

    QWidget* content_ = nullptr;
    QPainterPath outline_;
    KeyDownHandler keyDownHandler_;
    std::function<void()> keyboardLost_;
    std::function<void()> escape_;
    bool movable_ = true;
    bool orderingOut_ = false;
    std::optional<QPoint> dragOffset_;
};

} // namespace orvane
