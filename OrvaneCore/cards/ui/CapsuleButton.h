#pragma once
// The thin widget of a capsule control: a badge, a picker, a star. It draws its label with
// CapsulePainter and, on a click anywhere on it, runs its action or opens its menu, which is
// built anew each time. The host sets a new label when the stores it reads change.

#include "OrvaneCore/cards/CapsuleLabel.h"
#include "platform/ui/MenuAdapter.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace orvane {

class CapsuleButton : public QWidget {
    Q_OBJECT

public:
    explicit CapsuleButton(QWidget* parent = nullptr);

    void setLabel(const CapsuleLabel& label);
    const CapsuleLabel& label() const { return label_; }
    // Drawn while the left button is held down on it; none: the label.
    void setPressedLabel(const std::optional<CapsuleLabel>& label);
    bool isPressed() const { return pressed_; }
    // A click runs the action, unless a menu is set.
    void setAction(std::function<void()> action);
    void setMenu(platform::MenuAdapter::Builder build);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CapsuleLabel label_;
    std::optional<CapsuleLabel> pressedLabel_;
    bool pressed_ = false;
    std::function<void()> action_;
    platform::MenuAdapter::Builder menu_;
};

} // namespace orvane
