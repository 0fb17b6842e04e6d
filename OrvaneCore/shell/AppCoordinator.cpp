/*
 * Connects one process's plug-in library with its hot keys, quick-search panel, wheel and
 * number-pad digits, and runs the launch sequence. A hot-key press goes through toggle(), which
 * keeps the panel and the wheel from showing together. Digits from the global keys, the panel and
 * the wheel all end in insertNumpadSlot(). The panel, the wheel and the picture merge are built on
 * first use and then kept, while most shared services are looked up at each call through small
 * accessors. Callbacks handed to other objects hold a QPointer, so they do nothing once the
 * coordinator is gone.
 */
#include "OrvaneCore/shell/AppCoordinator.h"

#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/favorites/HotKeyManager.h"
#include "OrvaneCore/favorites/NumpadSlotsStore.h"
#include "OrvaneCore/insertion/AccessibilityPermission.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/layouts/NumpadSlotInsertion.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/quick/WheelSettings.h"
#include "OrvaneCore/services/ToastController.h"
#include "OrvaneCore/visuals/VisualMerge.h"
#include "platform/MacKeyCodes.h"
#include "platform/MainBundle.h"
#include "platform/SharedInstance.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

namespace orvane {

AppCoordinator::AppCoordinator(QObject* parent) : AppCoordinator(Collaborators{}, parent) {}

// The owned objects are made only when no collaborator was given, and library_ and
// captureActivity_ then point into them. Members are initialised in the order the header declares
// them, so each owned pointer must stay declared before the raw one that reads it. The default
// launch offer only captures `this`; visualMerge() is not built until the offer runs.
AppCoordinator::AppCoordinator(const Collaborators& collaborators, QObject* parent)
    : QObject(parent), ownedLibrary_(collaborators.library ? nullptr : std::make_unique<PluginLibrary>()),
      library_(collaborators.library ? collaborators.library : ownedLibrary_.get()),
      permission_(collaborators.permission ? collaborators.permission : &AccessibilityPermission::shared()),
      ownedCaptureActivity_(collaborators.captureActivity ? nullptr : std::make_unique<family::CaptureActivity>()),
      captureActivity_(collaborators.captureActivity ? collaborators.captureActivity : ownedCaptureActivity_.get()),
      numpadSlots_(collaborators.numpadSlots), insertions_(collaborators.insertions), toasts_(collaborators.toasts),
      bundleIdentifier_(
          collaborators.bundleIdentifier.value_or(platform::MainBundle::shared().bundle.bundleIdentifier())),
      processIdentifier_(collaborators.processIdentifier.value_or(qint32(QCoreApplication::applicationPid()))),
      launchOffer_(collaborators.launchOffer
                       ? collaborators.launchOffer
                       : [this](const PluginLibrary& library) { visualMerge().offerAtLaunch(library.plugins()); }),
      hotKeys_(collaborators.hotKeys), defaults_(collaborators.defaults),
      quickPanelFactory_(collaborators.quickPanelFactory), quickPanelCollaborators_(collaborators.quickPanel),
      wheelCollaborators_(collaborators.wheel) {}

// Defaulted here and not in the header, where PluginLibrary and VisualMerge are only
// forward-declared: destroying a unique_ptr needs the complete type.
AppCoordinator::~AppCoordinator() = default;

void AppCoordinator::start() {
    // The primary hot key stays registered for the life of the process.
    const std::optional<quint32> primary = hotKeys().registerHotKey(
        platform::MacKeyCodes::space, primaryHotKeyModifiers, [self = QPointer<AppCoordinator>(this)] {
            if (self)
                self->handlePrimaryHotKey();
        });
    // The flag starts as true, so a successful registration emits nothing and a refusal emits the
    // change once.
    setHotKeyAvailable(primary.has_value());
    updateSecondaryHotKey();
    // The trigger is set before the global keys are refreshed, so that a digit key registered by
    // the refresh already has its handler.
    numpadSlots().setTrigger([self = QPointer<AppCoordinator>(this)](int digit) {
        if (self)
            self->insertNumpadSlot(digit);
    });
    numpadSlots().refreshGlobalHotKeys();
    // An empty identifier writes no record; the start-up goes on.
    captureActivity_->write(false, std::nullopt, bundleIdentifier_, processIdentifier_);
    permission_->startMonitoring();
    if (Orvane::driver()->requiresAccessibility())
        permission_->requestPrompt();
    // The rest of the launch waits in this callback, which may come after the coordinator's end,
    // hence the check before any member is touched.
    library_->scan([self = QPointer<AppCoordinator>(this)] {
        if (!self)
            return;
        // The offer comes before the signal, so a listener of launchScanFinished() can count on it
        // having been called.
        self->launchOffer_(*self->library_);
        emit self->launchScanFinished();
    });
}

// Builds a fresh NumpadSlotInsertion for each digit, so nothing is carried from one press to the
// next. The global keys come here without `willInsert`; the panel and the wheel pass their own.
bool AppCoordinator::insertNumpadSlot(int digit, const std::function<void(const AudioPlugin&)>& willInsert) {
    return NumpadSlotInsertion(numpadSlots(), *library_, toasts(), insertions()).insert(digit, willInsert);
}

// An open-window action, once set, takes over entirely; the search through the existing windows is
// only the fallback and cannot create one.
void AppCoordinator::showLibrary() {
    if (openWindowAction_) {
        openWindowAction_(libraryWindowID);
        return;
    }
    // The window list needs a QGuiApplication. Under a plain QCoreApplication, or with no
    // application at all, the cast gives null and nothing happens.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        // The match is on the object name, so the library window must carry libraryWindowID as its
        // objectName to be found.
        if (window->objectName() == libraryWindowID) {
            // raise() only changes the stacking; requestActivate() asks for the keyboard focus as
            // well.
            window->raise();
            window->requestActivate();
            return;
        }
    }
}

QuickPanelController* AppCoordinator::quickPanel() {
    if (!quickPanel_ && quickPanelFactory_) {
        // Works on a copy, so the stored collaborators stay as they were given. Whatever
        // insertNumpadSlot they held is replaced, which sends the panel's digits through this
        // coordinator.
        QuickPanelController::Collaborators with = quickPanelCollaborators_;
        with.insertNumpadSlot = [self = QPointer<AppCoordinator>(this)](
                                    int digit, const std::function<void(const AudioPlugin&)>& willInsert) {
            // A coordinator already destroyed answers false, the same as when no insertion was
            // asked for.
            return self && self->insertNumpadSlot(digit, willInsert);
        };
        quickPanel_ = std::make_unique<QuickPanelController>(
            *library_,
            [self = QPointer<AppCoordinator>(this)] {
                if (self)
                    self->showLibrary();
            },
            quickPanelFactory_, std::move(with));
    }
    return quickPanel_.get();
}

// Follows the pattern of quickPanel(), with the window factory among the collaborators as the
// condition. Without one, each call returns null and builds nothing.
FavoritesWheelController* AppCoordinator::wheel() {
    if (!wheel_ && wheelCollaborators_.window) {
        FavoritesWheelController::Collaborators with = wheelCollaborators_;
        with.insertNumpadSlot = [self = QPointer<AppCoordinator>(this)](
                                    int digit, const std::function<void(const AudioPlugin&)>& willInsert) {
            return self && self->insertNumpadSlot(digit, willInsert);
        };
        wheel_ = std::make_unique<FavoritesWheelController>(*library_, std::move(with));
    }
    return wheel_.get();
}

void AppCoordinator::toggle(HotKeyTarget target) {
    if (target == HotKeyTarget::wheel) {
        // Tests the member and not quickPanel(), which would build a panel merely to find it
        // hidden.
        if (quickPanel_ && quickPanel_->isVisible())
            quickPanel_->panel().orderOut();
        if (FavoritesWheelController* shown = wheel())
            shown->toggle();
        return;
    }
    if (wheel_)
        wheel_->hide();
    QuickPanelController* panel = quickPanel();
    if (!panel)
        return;
    // Both conditions are needed to hide: a panel that is visible while the keyboard is elsewhere
    // gets show(), so one press is enough to return to it.
    if (panel->isVisible() && panel->panel().hasKeyboard())
        panel->panel().orderOut();
    else
        panel->show();
}

// Unlike toggle(), this never hides the panel: a second call while it is visible calls show()
// again.
void AppCoordinator::showQuickSearch() {
    if (wheel_)
        wheel_->hide();
    if (QuickPanelController* panel = quickPanel())
        panel->show();
}

void AppCoordinator::showWheel() {
    if (quickPanel_ && quickPanel_->isVisible())
        quickPanel_->panel().orderOut();
    if (FavoritesWheelController* shown = wheel())
        shown->show();
}

// Brings the registration in line with the setting and can be called repeatedly: with the key on
// and an id held, or off and none held, nothing is registered or released.
void AppCoordinator::updateSecondaryHotKey() {
    if (defaults().boolValue(WheelSettings::secondaryHotKeyEnabledKey)) {
        // Registering again would overwrite the id, and the first registration could no longer be
        // released.
        if (secondaryHotKeyID_)
            return;
        // A refusal leaves no id, so the next call tries again.
        secondaryHotKeyID_ = hotKeys().registerHotKey(platform::MacKeyCodes::space, secondaryHotKeyModifiers,
                                                      [self = QPointer<AppCoordinator>(this)] {
                                                          if (self)
                                                              self->handleSecondaryHotKey();
                                                      });
        setSecondaryHotKeyAvailable(secondaryHotKeyID_.has_value());
        return;
    }
    // After a refusal there is no id to release, yet the flag below still goes from false back to
    // true and the change is signalled.
    if (secondaryHotKeyID_)
        hotKeys().unregister(*secondaryHotKeyID_);
    secondaryHotKeyID_.reset();
    // A hot key turned off is never reported as taken.
    setSecondaryHotKeyAvailable(true);
}

void AppCoordinator::handlePrimaryHotKey() {
    toggle(WheelSettings::optionSpaceOpens(defaults()));
}

// With the setting at quickSearch this opens the wheel; with any other value it opens the quick
// search.
void AppCoordinator::handleSecondaryHotKey() {
    toggle(WheelSettings::optionSpaceOpens(defaults()) == HotKeyTarget::quickSearch ? HotKeyTarget::wheel
                                                                                    : HotKeyTarget::quickSearch);
}

void AppCoordinator::setHotKeyAvailable(bool available) {
    if (available == hotKeyAvailable_)
        return;
    hotKeyAvailable_ = available;
    emit hotKeyAvailableChanged();
}

void AppCoordinator::setSecondaryHotKeyAvailable(bool available) {
    if (available == secondaryHotKeyAvailable_)
        return;
    secondaryHotKeyAvailable_ = available;
    emit secondaryHotKeyAvailableChanged();
}

HotKeyManager& AppCoordinator::hotKeys() const {
    return hotKeys_ ? *hotKeys_ : HotKeyManager::shared();
}

platform::UserDefaults& AppCoordinator::defaults() const {
    return defaults_ ? *defaults_ : platform::UserDefaults::standard();
}

NumpadSlotsStore& AppCoordinator::numpadSlots() const {
    return numpadSlots_ ? *numpadSlots_ : NumpadSlotsStore::shared();
}

// The journal and toasts are resolved once, when the merge is built, whereas captureRunning is a
// function, so the merge can ask for the current state each time. It asks the shared capture
// service, as there is no collaborator for it.
VisualMerge& AppCoordinator::visualMerge() {
    if (!visualMerge_)
        visualMerge_ = std::make_unique<VisualMerge>(
            VisualMerge::Collaborators{.journal = &insertions(), .toasts = &toasts(), .captureRunning = [] {
                                           return VisualCaptureService::shared().isRunning();
                                       }});
    return *visualMerge_;
}

InsertionCenter& AppCoordinator::insertions() const {
    return insertions_ ? *insertions_ : InsertionCenter::shared();
}

ToastController& AppCoordinator::toasts() const {
    return toasts_ ? *toasts_ : ToastController::shared();
}

AppCoordinator& AppCoordinator::shared() {
    return platform::SharedInstance<AppCoordinator>::get();
}

// Made with empty collaborators, hence without a panel factory: quickPanel() returns null on this
// instance.
std::unique_ptr<AppCoordinator> AppCoordinator::makeShared() {
    return std::make_unique<AppCoordinator>();
}

} // namespace orvane
