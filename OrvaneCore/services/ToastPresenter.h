#pragma once
// The window that carries the toast, as ToastController drives it. The windowed programs use
// the floating panel of the ui folder; tests record the calls.

#include <QPoint>

namespace orvane {

class ToastPresenter {
public:
    virtual ~ToastPresenter() = default;

    // `topLeft` in global screen coordinates (y downwards).
    virtual void moveTo(QPoint topLeft) = 0;
    // Brings the panel in front of every window without activating the program or taking focus.
    virtual void orderFront() = 0;
    // 1 is opaque, 0 invisible.
    virtual void setAlpha(double alpha) = 0;
    virtual void orderOut() = 0;
};

} // namespace orvane
