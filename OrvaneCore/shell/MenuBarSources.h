#pragma once
// The live objects behind the menu-bar menu: reads MenuBarContent's State from the coordinator,
// the settings, the driver, the permission, the DAW warning, the pictures and the library, and
// makes its Actions call them. The tray reads state() each time the menu opens.

#include "OrvaneCore/shell/MenuBarContent.h"

#include <QObject>
#include <functional>

namespace orvane {

class AccessibilityPermission;
class AppCoordinator;
class DAWWarningCenter;
class InsertionCenter;
class NumpadSlotsStore;
class PluginFormatPreference;
class VisualCaptureService;
class VisualMerge;

namespace platform {
class UserDefaults;
}

class MenuBarSources : public QObject {
    Q_OBJECT
public:
    // A null member stands for the shared one (the merge: the coordinator's).
    struct Collaborators {
        platform::UserDefaults* defaults = nullptr;
        AccessibilityPermission* permission = nullptr;
        DAWWarningCenter* warnings = nullptr;
        VisualCaptureService* capture = nullptr;
        VisualMerge* merge = nullptr;
        InsertionCenter* insertions = nullptr;
        PluginFormatPreference* formats = nullptr;
        NumpadSlotsStore* numpad = nullptr;
        // Brings the program forward and opens a window by identifier; unset: the coordinator's.
        std::function<void(const QString&)> openWindow{};
        std::function<void()> showAbout{};
        std::function<void()> quit{};
    };

    MenuBarSources(AppCoordinator& coordinator, Collaborators collaborators, QObject* parent = nullptr);

    MenuBarContent::State state() const;
    MenuBarContent::Actions actions();
    QList<platform::MenuItem> items() { return MenuBarContent::items(state(), actions()); }

private:
    AppCoordinator& coordinator_;
    platform::UserDefaults& defaults_;
    AccessibilityPermission& permission_;
    DAWWarningCenter& warnings_;
    VisualCaptureService& capture_;
    VisualMerge& merge_;
    InsertionCenter& insertions_;
    PluginFormatPreference& formats_;
    NumpadSlotsStore& numpad_;
    Collaborators given_;
};

} // namespace orvane
