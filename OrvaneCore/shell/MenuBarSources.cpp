/*
 * Joins the menu to the running program in both directions. state() copies the current values out
 * of the live objects into a plain State, and actions() gives functions that call back into those
 * objects or write a setting to the user defaults. A choice made in the menu is not put into an
 * existing State: it shows once state() is called again. The functions that use this object check
 * that it still exists, so a menu may outlive it.
 */
#include "OrvaneCore/shell/MenuBarSources.h"

#include "OrvaneCore/capture/CaptureTask.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/favorites/NumpadSlotsStore.h"
#include "OrvaneCore/insertion/AccessibilityPermission.h"
#include "OrvaneCore/insertion/DAWWarningCenter.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/layouts/NumpadGlobalToggle.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/DAWPluginSource.h"
#include "OrvaneCore/model/HelpDocument.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/model/PluginFormatPreference.h"
#include "OrvaneCore/quick/WheelSettings.h"
#include "OrvaneCore/shell/AppCoordinator.h"
#include "OrvaneCore/visuals/VisualMerge.h"
#include "platform/UserDefaults.h"

#include <QPointer>

namespace orvane {

// The pointers are turned into references once, here, and are not owned: whatever they point to
// must outlive this object, as must the coordinator. given_ is declared last in the class, so the
// collaborators are moved only after the pointers have been read; it is kept for its functions.
MenuBarSources::MenuBarSources(AppCoordinator& coordinator, Collaborators collaborators, QObject* parent)
    : QObject(parent), coordinator_(coordinator),
      defaults_(collaborators.defaults ? *collaborators.defaults : platform::UserDefaults::standard()),
      permission_(collaborators.permission ? *collaborators.permission : AccessibilityPermission::shared()),
      warnings_(collaborators.warnings ? *collaborators.warnings : DAWWarningCenter::shared()),
      capture_(collaborators.capture ? *collaborators.capture : VisualCaptureService::shared()),
      merge_(collaborators.merge ? *collaborators.merge : coordinator.visualMerge()),
      insertions_(collaborators.insertions ? *collaborators.insertions : InsertionCenter::shared()),
      formats_(collaborators.formats ? *collaborators.formats : PluginFormatPreference::shared()),
      numpad_(collaborators.numpad ? *collaborators.numpad : NumpadSlotsStore::shared()),
      given_(std::move(collaborators)) {}

MenuBarContent::State MenuBarSources::state() const {
    // Asked for on each call, so a change of driver shows the next time the menu is read. The
    // shared pointers keep the driver and its source alive until the State is filled.
    const std::shared_ptr<DAWDriver> driver = Orvane::driver();
    // May be null for a driver without a plug-in source; the format list and the refresh title are
    // then left empty, and MenuBarContent leaves out the whole refresh section.
    const std::shared_ptr<DAWPluginSource> source = driver->pluginSource();
    const PluginLibrary& library = coordinator_.library();
    // Designated initialisers must follow the order in which State declares its members, so a new
    // field goes in the same place in both.
    return MenuBarContent::State{
        .hotKeyAvailable = coordinator_.hotKeyAvailable(),
        .secondaryHotKeyAvailable = coordinator_.secondaryHotKeyAvailable(),
        .position = QuickPanelPosition::stored(defaults_),
        .hotKeyTarget = WheelSettings::optionSpaceOpens(defaults_),
        .secondaryHotKey = defaults_.boolValue(WheelSettings::secondaryHotKeyEnabledKey),
        .releaseOptionToInsert = defaults_.boolValue(WheelSettings::releaseOptionToInsertKey),
        .wheelContent = WheelSettings::wheelContent(defaults_),
        .requiresAccessibility = driver->requiresAccessibility(),
        .hasPluginSource = source != nullptr,
        .sourceFormats = source ? source->formats() : QList<PluginFormat>(),
        .refreshTitle = source ? source->refreshTitle() : QString(),
        .shortName = driver->shortName(),
        .diagnosticMenuTitle = driver->diagnosticMenuTitle(),
        .isTrusted = permission_.isTrusted(),
        .settingName = permission_.settingName(),
        .warningMenuTitle = warnings_.current() ? std::optional<QString>(warnings_.current()->menuTitle) : std::nullopt,
        .captureRunning = capture_.isRunning(),
        .captureProgress = capture_.progressText(),
        .mergeRunning = merge_.isRunning(),
        .mergeTitle = merge_.menuTitle(),
        .isScanning = library.isScanning(),
        .isRefreshingExternal = library.isRefreshingExternal(),
        .pluginCount = library.plugins().size(),
        .preferredFormat = formats_.preferred(),
        .numpadItems =
            NumpadGlobalToggle::items(QStringLiteral("Ctrl + pavé numérique (0–9) depuis n'importe où"), numpad_),
        .appName = Orvane::appName()};
}

MenuBarContent::Actions MenuBarSources::actions() {
    // QPointer turns null when the object is destroyed. The functions below capture it by copy
    // instead of `this`, so one run later does nothing rather than reach a dead object.
    const QPointer<MenuBarSources> self(this);
    // Each action reaches the live objects only while this object is there.
    const auto live = [self](auto work) {
        return [self, work] {
            if (self)
                work(*self);
        };
    };
    // Gives a setter for one key. The inner function takes any type of value, so the same helper
    // stores the raw values of the enumerations and the plain bool; the key is copied into it.
    const auto write = [self](const QString& key) {
        return [self, key](const auto& value) {
            if (self)
                self->defaults_.set(key, value);
        };
    };
    // The last three do not go through `self`: openHelp needs nothing from this object, and
    // showAbout and quit are copies of the given functions, empty if none was given. They keep
    // working after this object is gone.
    return MenuBarContent::Actions{
        .showQuickSearch = live([](MenuBarSources& s) { s.coordinator_.showQuickSearch(); }),
        .showWheel = live([](MenuBarSources& s) { s.coordinator_.showWheel(); }),
        .showLibrary = live([](MenuBarSources& s) { s.coordinator_.showLibrary(); }),
        .cancelCapture = live([](MenuBarSources& s) {
            // The task can be null, for instance when the menu was built during a capture and the
            // item is run once no task is left.
            if (s.capture_.task())
                s.capture_.task()->cancel();
        }),
        .openAccessibilitySettings = live([](MenuBarSources& s) { s.permission_.openSettings(); }),
        .showDAWWarning = live([](MenuBarSources& s) { s.warnings_.showAlert(); }),
        .openWindow =
            [self](const QString& id) {
                if (!self)
                    return;
                if (self->given_.openWindow)
                    self->given_.openWindow(id);
            },
        .exportDiagnostic = live([](MenuBarSources& s) { s.insertions_.exportDiagnostic(); }),
        .mergeVisuals = live([](MenuBarSources& s) { s.merge_.mergeFromMenu(s.coordinator_.library().plugins()); }),
        .setPosition =
            [write](QuickPanelPosition position) { write(QuickPanelPosition::defaultsKey)(position.rawValue()); },
        .setHotKeyTarget =
            [write](HotKeyTarget target) { write(WheelSettings::optionSpaceOpensKey)(target.rawValue()); },
        .setWheelContent = [write](WheelContent content) { write(WheelSettings::wheelContentKey)(content.rawValue()); },
        .setSecondaryHotKey =
            [self](bool enabled) {
                if (!self)
                    return;
                // Written first, because updateSecondaryHotKey() is not handed the new value. This
                // second step is why the plain `write` helper is not enough here.
                self->defaults_.set(WheelSettings::secondaryHotKeyEnabledKey, enabled);
                self->coordinator_.updateSecondaryHotKey();
            },
        .setReleaseOptionToInsert = [write](bool on) { write(WheelSettings::releaseOptionToInsertKey)(on); },
        .rescan = live([](MenuBarSources& s) { s.coordinator_.library().scan(); }),
        .refreshExternal = live([](MenuBarSources& s) { s.coordinator_.library().refreshExternalPlugins(true); }),
        .setPreferredFormat =
            [self](PluginFormat format) {
                // Goes through the preference object, the one state() asks for preferred(), rather
                // than writing a key directly.
                if (self)
                    self->formats_.setPreferred(format);
            },
        .exportFormatReport = live([](MenuBarSources& s) { s.coordinator_.library().exportFormatReport(); }),
        .openHelp = [] { HelpDocument(HelpDocument::userGuide).open(); },
        .showAbout = given_.showAbout,
        .quit = given_.quit};
}

} // namespace orvane
