#include "OrvaneCore/services/ui/ToastPanel.h"

#include "OrvaneCore/services/ui/ToastView.h"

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
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
}

std::unique_ptr<ToastPresenter> ToastPanel::make(ToastModel& model, QSize size) {
    return std::make_unique<ToastPanel>(model, size);
}

void ToastPanel::moveTo(QPoint topLeft) {
    move(topLeft);
}

void ToastPanel::orderFront() {
    if (!isVisible())
        show();
    raise();
}

void ToastPanel::setAlpha(double alpha) {
    setWindowOpacity(alpha);
}

void ToastPanel::orderOut() {
    hide();
}

} // namespace orvane
