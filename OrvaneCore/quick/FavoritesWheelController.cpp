#include "OrvaneCore/quick/FavoritesWheelController.h"

#include "OrvaneCore/favorites/NumpadSlotsStore.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/library/PluginVariantStore.h"
#include "OrvaneCore/quick/WheelGeometry.h"
#include "OrvaneCore/quick/WheelSettings.h"
#include "OrvaneCore/services/ScreenProvider.h"
#include "family/French.h"
#include "platform/MacKeyCodes.h"
#include "platform/MainQueue.h"
#include "platform/MainThread.h"
#include "platform/MotionPreference.h"
#include "platform/OrShared.h"
#include "platform/UserDefaults.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

constexpr double scrollPerPage = 40;

} // namespace

FavoritesWheelController::FavoritesWheelController(PluginLibrary& library, Collaborators collaborators, QObject* parent)
    : QObject(parent), library_(library), model_(std::make_unique<FavoritesWheelModel>(library, collaborators.model)),
      screens_(platform::orShared(collaborators.screens)), pointer_(platform::orShared(collaborators.pointer)),
      queue_(platform::orShared(collaborators.queue)), variants_(platform::orShared(collaborators.variants)),
      defaults_(collaborators.model.defaults ? *collaborators.model.defaults : platform::UserDefaults::standard()),
      menu_(std::move(collaborators.menu)), insertNumpadSlot_(std::move(collaborators.insertNumpadSlot)),
      reduceMotion_(collaborators.reduceMotion ? std::move(collaborators.reduceMotion)
                                               : &platform::MotionPreference::lastKnownReduceMotion),
      isOurWindowAt_(collaborators.isOurWindowAt ? std::move(collaborators.isOurWindowAt) : [](QPoint at) {
          return QGuiApplication::topLevelAt(at) != nullptr;
      }) {
    model_->setDismiss([this] { hide(); });
    window_ = collaborators.window(*this);
    FloatingPanel& panel = *window_.panel;
    panel.setFrame(QRect(0, 0, int(WheelGeometry::size), int(WheelGeometry::size)));
    panel.setMovableByBackground(false);
    const QPointer<FavoritesWheelController> self(this);
    panel.setKeyDownHandler([self](const KeyPress& key) { return self && self->handleKey(key); });
    // The stand-in for resigning key: another window took the keyboard. A menu of ours does not count.
    panel.setKeyboardLostHandler([self] {
        if (self && !self->menuOpen_)
            self->hide();
    });
    panel.setEscapeHandler([self] {
        if (self)
            self->hide();
    });
}

FavoritesWheelController::~FavoritesWheelController() {
    if (tick_)
        tick_->cancel();
}

void FavoritesWheelController::show() {
    Q_ASSERT(platform::MainThread::isCurrent());
    if (isShown_)
        return;
    isShown_ = true;
    model_->prepare();
    pressedSlot_.reset();
    pressedInCenter_ = false;
    scrollAccumulator_ = 0;
    lastSample_ = pointer_.sample();
    releaseArmed_ =
        defaults_.boolValue(WheelSettings::releaseOptionToInsertKey) && lastSample_.modifiers.testFlag(Qt::AltModifier);
    window_.panel->setFrame(panelFrame(screens_, lastSample_.position));
    window_.panel->showAndTakeKeyboard();
    scheduleTick();
    refreshHover();

    const bool reduce = reduceMotion_();
    if (window_.setReduceMotion)
        window_.setReduceMotion(reduce);
    if (reduce) {
        model_->setAppeared(true);
    } else {
        // The view eases the appearance in once the panel is on screen.
        queue_.post([self = QPointer<FavoritesWheelController>(this)] {
            if (self && self->isShown_)
                self->model_->setAppeared(true);
        });
    }
}

void FavoritesWheelController::hide() {
    if (!isShown_)
        return;
    isShown_ = false;
    releaseArmed_ = false;
    if (tick_)
        tick_->cancel();
    tick_.reset();
    window_.panel->orderOut();
    model_->setAppeared(false);
    model_->setHoveredSlot(std::nullopt);
}

void FavoritesWheelController::toggle() {
    if (isShown_)
        hide();
    else
        show();
}

QRect FavoritesWheelController::panelFrame(const ScreenProvider& screens, QPoint mouse) {
    const int side = int(WheelGeometry::size);
    const int half = side / 2;
    QRect frame(mouse.x() - half, mouse.y() - half, side, side);
    std::optional<ScreenGeometry> screen;
    for (const ScreenGeometry& candidate : screens.screens())
        if (candidate.frame.contains(mouse)) {
            screen = candidate;
            break;
        }
    if (!screen)
        screen = screens.mainScreen();
    if (!screen)
        return frame;
    const QRect& visible = screen->visibleFrame;
    int x = std::max(frame.x(), visible.x());
    x = std::min(x, visible.x() + visible.width() - side);
    int y = std::min(frame.y(), visible.y() + visible.height() - side);
    y = std::max(y, visible.y());
    return {x, y, side, side};
}

void FavoritesWheelController::scheduleTick() {
    if (tick_)
        tick_->cancel();
    tick_ = queue_.postDelayed(tickInterval, [self = QPointer<FavoritesWheelController>(this)] {
        if (self)
            self->tick();
    });
}

void FavoritesWheelController::tick() {
    Q_ASSERT(platform::MainThread::isCurrent());
    if (!isShown_)
        return;
    const platform::PointerState::Sample sample = pointer_.sample();
    const platform::PointerState::Sample last = std::exchange(lastSample_, sample);
    // A press elsewhere than in our windows (the variant menu is one) is a click in another program.
    if ((sample.buttons & ~last.buttons) && !isOurWindowAt_(sample.position)) {
        hide();
        return;
    }
    if (sample.modifiers != last.modifiers) {
        handleFlagsChanged(sample.modifiers);
        if (!isShown_)
            return;
    }
    refreshHover();
    scheduleTick();
}

QPointF FavoritesWheelController::offsetOf(QPoint global) const {
    const QPointF centre = QRectF(window_.panel->frame()).center();
    return QPointF(global) - centre;
}

std::optional<int> FavoritesWheelController::slotAt(QPoint global) const {
    const QPointF offset = offsetOf(global);
    return WheelGeometry::slot(model_->slotCount(), offset.x(), offset.y());
}

void FavoritesWheelController::refreshHover() {
    const QPointF offset = offsetOf(pointer_.sample().position);
    std::optional<int> slot = WheelGeometry::slot(model_->slotCount(), offset.x(), offset.y());
    if (!releaseArmed_ && std::hypot(offset.x(), offset.y()) > WheelGeometry::hitRadius)
        slot.reset();
    if (slot && !model_->isOccupied(*slot))
        slot.reset();
    model_->setHoveredSlot(slot);
}

void FavoritesWheelController::handlePress(QPoint global) {
    pressedSlot_ = slotAt(global);
    pressedInCenter_ = !pressedSlot_;
}

void FavoritesWheelController::handleRelease(QPoint global) {
    const std::optional<int> slot = slotAt(global);
    const std::optional<int> pressed = std::exchange(pressedSlot_, std::nullopt);
    const bool inCenter = std::exchange(pressedInCenter_, false);
    const QPointF offset = offsetOf(global);
    if (!slot && inCenter)
        hide();
    else if (slot && slot == pressed && std::hypot(offset.x(), offset.y()) <= WheelGeometry::hitRadius)
        model_->activate(*slot);
}

void FavoritesWheelController::handleRightPress(QPoint global) {
    const std::optional<int> slot = slotAt(global);
    const std::optional<WheelItem> item = slot ? model_->item(*slot) : std::nullopt;
    if (!item)
        return;
    queue_.post([self = QPointer<FavoritesWheelController>(this), item = *item, global] {
        if (self)
            self->showVariantMenu(item, global);
    });
}

void FavoritesWheelController::showVariantMenu(const WheelItem& item, QPoint global) {
    if (!isShown_ || !menu_)
        return;
    menuOpen_ = true;
    menu_(variantMenu(item), global);
    menuOpen_ = false;
    // Closed without a choice: the wheel takes the keyboard back from the menu.
    if (isShown_ && !window_.panel->hasKeyboard())
        window_.panel->showAndTakeKeyboard();
}

QList<platform::MenuItem> FavoritesWheelController::variantMenu(const WheelItem& item) const {
    using platform::MenuItem;
    const PluginFamily& family = item.family;
    const QPointer<FavoritesWheelController> self(const_cast<FavoritesWheelController*>(this));
    const auto choose = [self](const QString& key) {
        return [self, key] {
            if (self)
                self->variantChosen(key);
        };
    };
    QList<MenuItem> items = {MenuItem::text(family.displayName()), MenuItem::separator()};
    if (family.variants.size() < 2) {
        items << MenuItem::button(QStringLiteral("Insérer ") + French::quoted(item.title),
                                  choose(item.plugin.componentKey()));
        return items;
    }
    const QString preferred = variants_.preferredVariant(family.variants, family.id).componentKey();
    const bool severalFormats = family.formats().size() >= 2;
    for (const AudioPlugin& variant : family.variants) {
        const QString label = variant.variantLabel().value_or(variant.name);
        QString title = label;
        if (severalFormats)
            title =
                variant.variantCode() ? label + QStringLiteral(" · ") + variant.format.label() : variant.format.label();
        items << MenuItem::toggle(title, variant.componentKey() == preferred, choose(variant.componentKey()));
    }
    return items;
}

void FavoritesWheelController::variantChosen(const QString& componentKey) {
    if (const std::optional<AudioPlugin> plugin = library_.plugin(componentKey))
        model_->insert(*plugin);
}

void FavoritesWheelController::handleScroll(const Scroll& scroll) {
    if (scroll.began)
        scrollAccumulator_ = 0;
    if (scroll.momentum)
        return;
    const double delta = std::abs(scroll.delta.x()) > std::abs(scroll.delta.y()) ? scroll.delta.x() : scroll.delta.y();
    if (delta == 0)
        return;
    if (scroll.precise) {
        scrollAccumulator_ -= delta;
        if (std::abs(scrollAccumulator_) < scrollPerPage)
            return;
        model_->turnPage(scrollAccumulator_ > 0 ? 1 : -1);
        scrollAccumulator_ = 0;
    } else {
        model_->turnPage(delta < 0 ? 1 : -1);
    }
    refreshHover();
}

void FavoritesWheelController::handleFlagsChanged(Qt::KeyboardModifiers modifiers) {
    if (!releaseArmed_ || !isShown_ || modifiers.testFlag(Qt::AltModifier))
        return;
    releaseArmed_ = false;
    const std::optional<int> slot = slotAt(pointer_.sample().position);
    if (slot && model_->isOccupied(*slot))
        model_->activate(*slot);
    else
        hide();
}

std::optional<int> FavoritesWheelController::topRowDigit(quint16 keyCode) {
    for (int digit = 0; digit <= 9; ++digit)
        if (platform::MacKeyCodes::digit(digit) == keyCode)
            return digit;
    return std::nullopt;
}

bool FavoritesWheelController::handleKey(const KeyPress& key) {
    if (key.modifiers & (KeyPress::command | KeyPress::control))
        return false;
    if (!key.keyCode)
        return true;
    const quint16 code = *key.keyCode;
    if (model_->content() == WheelContent::numpad) {
        std::optional<int> digit = topRowDigit(code);
        if (!digit)
            digit = NumpadSlotsStore::digitForKeyCode(code);
        if (digit) {
            if (insertNumpadSlot_)
                insertNumpadSlot_(*digit, [self = QPointer<FavoritesWheelController>(this)](const AudioPlugin&) {
                    if (self)
                        self->hide();
                });
            return true;
        }
    } else if (const std::optional<int> digit = topRowDigit(code)) {
        if (*digit >= 1 && *digit <= 8)
            model_->activate(*digit - 1);
        return true;
    }
    switch (code) {
    case platform::MacKeyCodes::returnKey:
    case platform::MacKeyCodes::keypadEnter:
        if (const std::optional<int> hovered = model_->hoveredSlot())
            model_->activate(*hovered);
        break;
    case platform::MacKeyCodes::tab:
        model_->cycleContent();
        refreshHover();
        break;
    case platform::MacKeyCodes::escape:
        hide();
        break;
    case platform::MacKeyCodes::leftArrow:
        model_->turnPage(-1);
        refreshHover();
        break;
    case platform::MacKeyCodes::rightArrow:
        model_->turnPage(1);
        refreshHover();
        break;
    default:
        break;
    }
    return true;
}

} // namespace orvane
