/*
 * Takes a toast from display through its delay to the end of its fade. show() fills the model,
 * places and raises the panel, then posts hide(); hide() notes the time and posts fadeStep(),
 * which posts itself again until the fade is over. hideWork_ and fadeWork_ hold the pending posts,
 * so that a new toast or the destructor can cancel them. The panel and the screen may both be
 * missing; the phases advance all the same.
 */
#include "OrvaneCore/services/ToastController.h"

#include "platform/MainThread.h"
#include "platform/SharedInstance.h"

#include <algorithm>

namespace orvane {

using platform::Clock;
using namespace std::chrono_literals;

namespace {

// About one frame of the display; the last step lands exactly at the end of the fade.
constexpr Clock::Duration fadeFrame = 16ms;

} // namespace

// The queue, the clock and the screens are kept by reference and must outlive the controller.
ToastController::ToastController(platform::MainQueue& queue, platform::Clock& clock, ScreenProvider& screens,
                                 PanelFactory panelFactory)
    : queue_(queue), clock_(clock), screens_(screens), panelFactory_(std::move(panelFactory)) {}

ToastController::~ToastController() {
    // Queued work refers to this controller: once it is gone, a scheduled hide or fade does nothing.
    if (hideWork_)
        hideWork_->cancel();
    if (fadeWork_)
        fadeWork_->cancel();
}

// The phase, not the pointer, tells whether the panel was asked for: a factory that is missing or
// returns null is not tried again at the next toast.
ToastPresenter* ToastController::panel() {
    if (phase_ == Phase::notCreated) {
        if (panelFactory_)
            panel_ = panelFactory_(model_, size_);
        phase_ = Phase::orderedOut;
    }
    return panel_.get();
}

void ToastController::show(Style style, const QString& message) {
    Q_ASSERT(platform::MainThread::isCurrent());
    // The model is filled first, so that the panel raised below takes its shape from the new
    // message.
    model_.setStyle(style);
    model_.setMessage(message);

    ToastPresenter* presenter = panel();
    const std::optional<ScreenGeometry> screen =
        screenUnderMouse(screens_.screens(), screens_.mouseLocation(), screens_.mainScreen());
    // Without a screen the panel is not moved, but it is still raised.
    if (presenter && screen)
        presenter->moveTo(panelOrigin(screen->visibleFrame, size_));

    // A fade under way belongs to the toast being replaced; its end must not take this one away.
    if (fadeWork_) {
        fadeWork_->cancel();
        fadeWork_.reset();
    }
    if (presenter) {
        // An interrupted fade leaves the panel half transparent and a finished one leaves it at 0,
        // so the opacity is restored before the panel comes forward.
        presenter->setAlpha(1);
        presenter->orderFront();
    }
    phase_ = Phase::shown;

    // The old timer would cut the new toast short: an error shown 2 s after a success would start
    // to fade at 2.5 s instead of 8 s.
    if (hideWork_) {
        hideWork_->cancel();
        hideWork_.reset();
    }
    if (const auto delay = hideDelay(style))
        hideWork_ = queue_.postDelayed(*delay, [this] { hide(); });
}

// Runs from the queue once the delay is over, so the work it came from is spent and is dropped.
void ToastController::hide() {
    hideWork_.reset();
    phase_ = Phase::fading;
    fadeBegan_ = clock_.now();
    scheduleFadeStep(std::min(fadeFrame, fadeDuration));
}

void ToastController::scheduleFadeStep(Clock::Duration delay) {
    fadeWork_ = queue_.postDelayed(delay, [this] { fadeStep(); });
}

void ToastController::fadeStep() {
    const Clock::Duration elapsed = clock_.now() - fadeBegan_;
    if (elapsed >= fadeDuration) {
        fadeWork_.reset();
        phase_ = Phase::orderedOut;
        if (panel_) {
            panel_->setAlpha(0);
            panel_->orderOut();
        }
        return;
    }
    // Opacity follows the clock, not the number of steps, so a late step catches up: 100 ms into
    // the 250 ms fade gives 0.6.
    if (panel_)
        panel_->setAlpha(1.0 - double(elapsed.count()) / double(fadeDuration.count()));
    // Near the end the wait shrinks to what is left: at 240 ms the next step comes after 10 ms,
    // not 16.
    scheduleFadeStep(std::min(fadeFrame, fadeDuration - elapsed));
}

QString ToastController::symbolName(Style style) {
    switch (style) {
    case Style::running:
        return QStringLiteral("arrow.triangle.2.circlepath");
    case Style::success:
        return QStringLiteral("checkmark.circle.fill");
    case Style::warning:
        return QStringLiteral("exclamationmark.triangle.fill");
    case Style::error:
        return QStringLiteral("xmark.octagon.fill");
    }
    // Each enumerator returns above. A new style needs a case here, in color() and in hideDelay().
    Q_UNREACHABLE();
}

QColor ToastController::color(Style style) {
    // The system colours of the dark appearance, in which toasts are always drawn; running
    // takes the accent colour.
    switch (style) {
    case Style::running:
        return QColor(10, 132, 255);
    case Style::success:
        return QColor(48, 209, 88);
    case Style::warning:
        return QColor(255, 159, 10);
    case Style::error:
        return QColor(255, 69, 58);
    }
    Q_UNREACHABLE();
}

std::optional<Clock::Duration> ToastController::hideDelay(Style style) {
    switch (style) {
    case Style::running:
        return std::nullopt;
    case Style::success:
        return 2500ms;
    case Style::warning:
        return 4s;
    case Style::error:
        return 6s;
    }
    Q_UNREACHABLE();
}

// Where frames overlap, the first in the list wins. A pointer outside them all falls back to the
// main screen, which may itself be none.
std::optional<ScreenGeometry> ToastController::screenUnderMouse(const QList<ScreenGeometry>& screens, QPoint mouse,
                                                                const std::optional<ScreenGeometry>& mainScreen) {
    for (const ScreenGeometry& screen : screens)
        if (screen.frame.contains(mouse))
            return screen;
    return mainScreen;
}

// For a visible area of 1920 × 1040 at the origin and a 460 × 64 panel: x = (1920 - 460) / 2 =
// 730, y = 1040 - 90 - 64 = 886. The bottom is taken as y + height because QRect::bottom() is one
// less.
QPoint ToastController::panelOrigin(const QRect& visibleFrame, QSize size) {
    return {visibleFrame.x() + (visibleFrame.width() - size.width()) / 2,
            visibleFrame.y() + visibleFrame.height() - bottomMargin - size.height()};
}

ToastController& ToastController::shared() {
    return platform::SharedInstance<ToastController>::get();
}

std::unique_ptr<ToastController> ToastController::makeShared() {
    return std::make_unique<ToastController>(platform::MainQueue::shared(), platform::Clock::shared(),
                                             ScreenProvider::shared());
}

} // namespace orvane
