#pragma once
// The menu of the edition's menu-bar extra: the pop-ups and the library, the capture in progress,
// the hot-key and permission warnings, the maintenance windows and exports, the settings of the
// hot keys, the quick panel and the wheel, the scans, the help and Quit. items() is a pure
// function of a State and the actions to call; read() takes the State from the live objects
// each time the menu opens.

#include "OrvaneCore/model/PluginFormat.h"
#include "OrvaneCore/quick/HotKeyTarget.h"
#include "OrvaneCore/quick/QuickPanelPosition.h"
#include "OrvaneCore/quick/WheelContent.h"
#include "platform/MenuItem.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace orvane {

class MenuBarContent {
public:
    MenuBarContent() = delete;

    struct State {
        // The coordinator's hot keys.
        bool hotKeyAvailable = true;
        bool secondaryHotKeyAvailable = true;
        // The settings.
        QuickPanelPosition position = QuickPanelPosition::center;
        HotKeyTarget hotKeyTarget = HotKeyTarget::quickSearch;
        bool secondaryHotKey = false;
        bool releaseOptionToInsert = false;
        WheelContent wheelContent = WheelContent::favorites;
        // The driver.
        bool requiresAccessibility = false;
        bool hasPluginSource = false;
        QList<PluginFormat> sourceFormats{};
        QString refreshTitle{};
        QString shortName{};
        QString diagnosticMenuTitle{};
        // The permission and the DAW warning.
        bool isTrusted = false;
        QString settingName{};
        std::optional<QString> warningMenuTitle{};
        // Pictures.
        bool captureRunning = false;
        QString captureProgress{};
        bool mergeRunning = false;
        QString mergeTitle{};
        // The library.
        bool isScanning = false;
        bool isRefreshingExternal = false;
        qsizetype pluginCount = 0;
        PluginFormat preferredFormat = PluginFormat::au;
        // NumpadGlobalToggle's switch and warning line.
        QList<platform::MenuItem> numpadItems{};
        QString appName{};
    };

    struct Actions {
        std::function<void()> showQuickSearch{};
        std::function<void()> showWheel{};
        std::function<void()> showLibrary{};
        std::function<void()> cancelCapture{};
        std::function<void()> openAccessibilitySettings{};
        std::function<void()> showDAWWarning{};
        // Brings the program forward and opens the window of an identifier.
        std::function<void(const QString& windowID)> openWindow{};
        std::function<void()> exportDiagnostic{};
        std::function<void()> mergeVisuals{};
        std::function<void(QuickPanelPosition)> setPosition{};
        std::function<void(HotKeyTarget)> setHotKeyTarget{};
        std::function<void(WheelContent)> setWheelContent{};
        // Stores the switch, then brings the registration in line.
        std::function<void(bool)> setSecondaryHotKey{};
        std::function<void(bool)> setReleaseOptionToInsert{};
        std::function<void()> rescan{};
        std::function<void()> refreshExternal{};
        std::function<void(PluginFormat)> setPreferredFormat{};
        std::function<void()> exportFormatReport{};
        std::function<void()> openHelp{};
        std::function<void()> showAbout{};
        std::function<void()> quit{};
    };

    static inline const QString hiddenItemsWindowID = QStringLiteral("hidden-items");
    static inline const QString logWindowID = QStringLiteral("log");

    // "Recherche rapide  (⌥ Espace)" when Option+Space opens it and is free; "  (⌥⇧ Espace)" for
    // the other one while Option+Shift+Space is on and free; else the base title.
    static QString itemTitle(HotKeyTarget target, const State& state);
    static QList<platform::MenuItem> items(const State& state, const Actions& actions);
};

} // namespace orvane
