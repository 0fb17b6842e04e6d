#pragma once
// The floating window of the toast: frameless, above every window, never activated nor
// focused, transparent to clicks. ToastController drives it; windowed programs hand
// ToastPanel::make to the controller they install. Where nothing composites the screen, the
// window is shaped to the capsule, which is then drawn opaque.

#include "OrvaneCore/services/ToastModel.h"
#include "OrvaneCore/services/ToastPresenter.h"

#include <QWidget>
#include <memory>

namespace orvane {

class ToastView;

class ToastPanel : public QWidget, public ToastPresenter {
    Q_OBJECT
public:
    ToastPanel(ToastModel& model, QSize size);

    // A ToastController::PanelFactory.
    static std::unique_ptr<ToastPresenter> make(ToastModel& model, QSize size);

    ToastView& view() const { return *view_; }

    void moveTo(QPoint topLeft) override;
    void orderFront() override;
    void setAlpha(double alpha) override;
    void orderOut() override;

private:
    void applyShape();

    ToastView* view_;
};

} // namespace orvane
