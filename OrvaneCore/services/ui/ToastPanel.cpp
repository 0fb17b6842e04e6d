/*
 * Carries the toast's view in a top-level window and keeps the window's shape in step with the
 * capsule the view computes. orderFront() applies the shape before showing, and a new message
 * applies it again while the panel is visible.
 */
#include "OrvaneCore/services/ui/ToastPanel.h"

#include "OrvaneCore/services/ui/ToastView.h"
#include "platform/X11Compositing.h"

#include <QVBoxLayout>

namespace orvane {

ToastPanel::ToastPanel(ToastModel& model, QSize size)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::WindowTransparentForInput),
      view_(new ToastView(model, this)) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(size);
    // The layout sizes the view only later, but applyShape() needs its width before the first
    // show.
    view_->resize(size);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    // The capsule follows the message's length.
    connect(&model, &ToastModel::messageChanged, this, [this] {
        // A hidden panel needs no shape yet; the next orderFront() gives it one.
        if (isVisible())
            applyShape();
    });
}

std::unique_ptr<ToastPresenter> ToastPanel::make(ToastModel& model, QSize size) {
    return std::make_unique<ToastPanel>(model, size);
}

void ToastPanel::moveTo(QPoint topLeft) {
    move(topLeft);
}

void ToastPanel::orderFront() {
    applyShape();
    if (!isVisible())
        show();
    raise();
}

void ToastPanel::applyShape() {
    const bool shaped = platform::X11Compositing::needsShapedWindows();
    // A mask keeps or drops whole pixels and cannot blend them, so the view must fill its capsule
    // opaquely whenever one is set.
    view_->setOpaque(shaped);
    if (shaped)
        setMask(QRegion(view_->capsuleOutline().toFillPolygon().toPolygon()));
    else
        clearMask();
}

void ToastPanel::setAlpha(double alpha) {
    setWindowOpacity(alpha);
}

void ToastPanel::orderOut() {
    hide();
}

} // namespace orvane
