/*
 * Connects the quick-search model to its panel: model requests and a lost keyboard hide the panel,
 * and key-downs become model calls. Each show() prepares the model and computes the frame afresh
 * before the window appears. Placement is a static function of screens, pointer and setting, so it
 * can be computed without a panel.
 */
#include "OrvaneCore/quick/QuickPanelController.h"

#include "OrvaneCore/favorites/NumpadSlotsStore.h"
#include "OrvaneCore/quick/QuickPanelPosition.h"
#include "OrvaneCore/services/ScreenProvider.h"
#include "OrvaneCore/services/ToastController.h"
#include "platform/MacKeyCodes.h"
#include "platform/MainQueue.h"
#include "platform/UserDefaults.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace orvane {

using platform::MacKeyCodes;

QuickPanelController::QuickPanelController(PluginLibrary& library, std::function<void()> openLibrary,
                                           const PanelFactory& panelFactory, Collaborators collaborators,
                                           QObject* parent)
    : QObject(parent), defaults_(collaborators.defaults ? *collaborators.defaults : platform::UserDefaults::standard()),
      screens_(collaborators.screens ? *collaborators.screens : ScreenProvider::shared()),
      queue_(collaborators.queue ? *collaborators.queue : platform::MainQueue::shared()),
      insertNumpadSlot_(std::move(collaborators.insertNumpadSlot)),
      model_(std::make_unique<QuickSearchModel>(library, std::move(collaborators.model))) {
    // The panel draws the model, so the model is made first; as the later member, the panel is
    // also destroyed first.
    panel_ = panelFactory(*model_, panelSize);
    const QPointer<QuickPanelController> self(this);
    model_->setDismiss([self] {
        if (self)
            self->hide();
    });
    model_->setOpenLibrary([self, openLibrary = std::move(openLibrary)] {
        // Hides before opening the library window, so the panel is already gone when that window
        // appears.
        if (self)
            self->hide();
        if (openLibrary)
            openLibrary();
    });
    panel_->setKeyboardLostHandler([self] {
        if (self)
            self->hide();
    });
    panel_->setKeyDownHandler([self](const KeyPress& key) { return self && self->handleKey(key); });
}

QuickPanelController::~QuickPanelController() = default;

void QuickPanelController::show() {
    model_->prepare();
    panel_->setFrame(panelFrame());
    panel_->showAndTakeKeyboard();
    // The controller, and the model with it, may be destroyed before the posted call runs; the
    // guarded pointer then makes it do nothing.
    queue_.post([model = QPointer<QuickSearchModel>(model_.get())] {
        if (model)
            model->requestFocus();
    });
}

void QuickPanelController::hide() {
    if (panel_->isVisible())
        panel_->orderOut();
}

void QuickPanelController::toggle() {
    // A visible panel that has lost the keyboard is shown again in full, which gives it the
    // keyboard back.
    if (panel_->isVisible() && panel_->hasKeyboard())
        hide();
    else
        show();
}

bool QuickPanelController::handleKey(const KeyPress& key) {
    const quint32 modifiers = key.modifiers;
    const std::optional<quint16> code = key.keyCode;
    // Modifier masks are compared for equality, so Shift and Option held together match no
    // shortcut and the key goes on to the panel.
    if (modifiers == KeyPress::shift && code == MacKeyCodes::tab) {
        model_->cycleScope(-1);
        return true;
    }
    if (modifiers == KeyPress::option) {
        if (code == MacKeyCodes::returnKey || code == MacKeyCodes::keypadEnter) {
            model_->pickSelected(true);
            return true;
        }
        if (code == MacKeyCodes::leftArrow || code == MacKeyCodes::rightArrow) {
            model_->moveVariant(code == MacKeyCodes::leftArrow ? -1 : 1);
            return true;
        }
        return false;
    }
    // Shifted characters leave here unconsumed, so they can still be typed into the search field.
    if (modifiers != 0 || !code)
        return false;
    if (const std::optional<int> digit = NumpadSlotsStore::digitForKeyCode(*code)) {
        if (insertNumpadSlot_) {
            // The return value is not used: the panel hides through the callback, so it stays open
            // if no insertion calls it.
            insertNumpadSlot_(*digit, [self = QPointer<QuickPanelController>(this)](const AudioPlugin&) {
                if (self)
                    self->hide();
            });
        }
        // Consumed even when nothing is inserted, so a number-pad digit never reaches the search
        // field as text.
        return true;
    }
    switch (*code) {
    case MacKeyCodes::returnKey:
    case MacKeyCodes::keypadEnter:
        model_->pickSelected(false);
        return true;
    case MacKeyCodes::tab:
        model_->cycleScope(1);
        return true;
    case MacKeyCodes::escape:
        // Consuming Escape here means the panel's own escape handling is not reached; with a
        // modifier held, the key is left to it.
        hide();
        return true;
    case MacKeyCodes::downArrow:
        model_->moveSelection(1);
        return true;
    case MacKeyCodes::upArrow:
        model_->moveSelection(-1);
        return true;
    default:
        return false;
    }
}

QRect QuickPanelController::panelFrame(const QList<ScreenGeometry>& screens,
                                       const std::optional<ScreenGeometry>& mainScreen, QPoint mouse,
                                       const QString& position) {
    const int width = panelSize.width();
    const int height = panelSize.height();
    const std::optional<ScreenGeometry> screen = ToastController::screenUnderMouse(screens, mouse, mainScreen);
    if (!screen)
        return QRect(QPoint(0, 0), panelSize);
    const QRect visible = screen->visibleFrame;
    // Computed by hand because QRect::right() and bottom() return the last pixel inside, one less
    // than these edges.
    const int visibleRight = visible.x() + visible.width();
    const int visibleBottom = visible.y() + visible.height();
    int x = 0;
    int y = 0;
    if (QuickPanelPosition::fromRaw(position) == QuickPanelPosition::cursor) {
        x = mouse.x() - 40;
        y = mouse.y() - 20;
    } else {
        // The centre stands at 58 % of the visible height from its bottom.
        x = visible.x() + int(std::lround(visible.width() / 2.0)) - width / 2;
        // Screen y grows downwards, so 58 % from the bottom is 42 % from the top. A visible frame
        // at (0, 25) of 1440 by 800 gives x = 720 - 320 = 400 and y = 25 + 336 - 278 = 83.
        y = visible.y() + int(std::lround(0.42 * visible.height())) - height / 2;
    }
    // In that same frame, a pointer at (1430, 300) asks for (1390, 280) and is pulled back to
    // (792, 261). Across, the right edge is applied last, so on a screen too narrow the panel
    // overhangs on the left.
    x = std::max(x, visible.x() + 8);
    x = std::min(x, visibleRight - width - 8);
    y = std::min(y, visibleBottom - height - 8);
    // Last, so on a screen too small the top edge stays in view.
    y = std::max(y, visible.y() + 8);
    return QRect(x, y, width, height);
}

QRect QuickPanelController::panelFrame() const {
    return panelFrame(screens_.screens(), screens_.mainScreen(), screens_.mouseLocation(),
                      defaults_.string(QuickPanelPosition::defaultsKey));
}

} // namespace orvane
