#pragma once
// The program's one toast: a small floating message near the bottom of the screen under the
// mouse, reporting a short outcome without taking the focus from the DAW. A new message replaces
// the current one at once; outcomes hide themselves after their style's delay, a running
// toast stays until replaced. Every subsystem shows toasts through ToastController::shared().

#include "OrvaneCore/services/ScreenGeometry.h"
#include "OrvaneCore/services/ScreenProvider.h"
#include "OrvaneCore/services/ToastModel.h"
#include "OrvaneCore/services/ToastPresenter.h"
#include "OrvaneCore/services/ToastStyle.h"
#include "platform/Clock.h"
#include "platform/DelayedWork.h"
#include "platform/MainQueue.h"

#include <QColor>
#include <QList>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {

class ToastController {
public:
    using Style = ToastStyle;
    using Model = ToastModel;
    // Makes the panel on the first toast; it draws `model` and is `size` large.
    using PanelFactory = std::function<std::unique_ptr<ToastPresenter>(Model& model, QSize size)>;

    // not created -> ordered out -> shown -> fading -> ordered out; show() returns to shown from any.
    enum class Phase { notCreated, orderedOut, shown, fading };

    static constexpr platform::Clock::Duration fadeDuration = std::chrono::milliseconds(250);
    // The panel's bottom edge stands this far above the bottom of the visible area (above the dock).
    static constexpr int bottomMargin = 90;

    // Without a panel factory the toasts run their course but nothing is drawn.
    ToastController(platform::MainQueue& queue, platform::Clock& clock, ScreenProvider& screens,
                    PanelFactory panelFactory = {});
    ~ToastController();
    ToastController(const ToastController&) = delete;
    ToastController& operator=(const ToastController&) = delete;

    // Main thread only. Shows `message` at once in place of any toast, on the screen under the
    // mouse, and arranges its automatic hide.
    void show(Style style, const QString& message);

    Model& model() { return model_; }
    const Model& model() const { return model_; }
    QSize size() const { return size_; }
    Phase phase() const { return phase_; }
    // Made on first use; null without a panel factory.
    ToastPresenter* panel();

    static QString symbolName(Style style);
    static QColor color(Style style);
    // None for running: that toast stays.
    static std::optional<platform::Clock::Duration> hideDelay(Style style);

    // The first screen whose frame holds the mouse, else the main screen.
    static std::optional<ScreenGeometry> screenUnderMouse(const QList<ScreenGeometry>& screens, QPoint mouse,
                                                          const std::optional<ScreenGeometry>& mainScreen);
    // Top-left corner of a panel of `size` centred on `visibleFrame`, `bottomMargin` above its bottom.
    static QPoint panelOrigin(const QRect& visibleFrame, QSize size);

    static ToastController& shared();
    // The shared queue, clock and screens, without a panel: a windowed program installs its
    // own controller, made with the panel factory of the ui folder.
    static std::unique_ptr<ToastController> makeShared();

private:
    void hide();
    void fadeStep();
    void scheduleFadeStep(platform::Clock::Duration delay);

    platform::MainQueue& queue_;
    platform::Clock& clock_;
    ScreenProvider& screens_;
    PanelFactory panelFactory_;

    Model model_;
    QSize size_{460, 64};
    std::optional<platform::DelayedWork> hideWork_;
    std::unique_ptr<ToastPresenter> panel_;
    Phase phase_ = Phase::notCreated;
    platform::Clock::TimePoint fadeBegan_;
    std::optional<platform::DelayedWork> fadeWork_;
};

} // namespace orvane
