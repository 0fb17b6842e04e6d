#pragma once
// Whether the system lets this program use the Accessibility API, kept current while the program
// runs, and the way to the setting: the system's own request, the System Settings pane, and a
// guidance alert when only the general Privacy & Security pane could be opened. The insertion
// centre, the diagnostics, the start-up, the banner and the quick panel use the shared instance.

#include "OrvaneCore/insertion/AccessibilitySettingsLocation.h"
#include "platform/Clock.h"
#include "platform/MainQueue.h"
#include "platform/Prompter.h"
#include "platform/SystemInfo.h"
#include "platform/Workspace.h"
#include "platform/ax/Accessibility.h"

#include <QMap>
#include <QObject>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace orvane {

class AccessibilityPermission : public QObject {
    Q_OBJECT

public:
    using SettingsLocation = AccessibilitySettingsLocation;

    static constexpr platform::Clock::Duration monitorInterval = std::chrono::seconds(2);
    // The general Privacy & Security pane, and the deep links that an anchor completes, in order.
    static inline const QString privacySecurityPane =
        QStringLiteral("x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension");
    static inline const QStringList anchorLinkPrefixes = {
        QStringLiteral("x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?"),
        QStringLiteral("x-apple.systempreferences:com.apple.preference.security?")};

    // Asks the system once for the trust; the setting's location follows the system's version.
    // Main thread only, like every member.
    AccessibilityPermission(platform::ax::Accessibility& accessibility, platform::Workspace& workspace,
                            platform::Prompter& prompter, const platform::SystemInfo& system,
                            platform::MainQueue& queue, QObject* parent = nullptr);

    bool isTrusted() const { return trusted_; }
    // Asks the system again; notifies when the answer changed.
    void refresh();
    // When still not trusted, has the system show its own request.
    void requestPrompt();
    // Refreshes every monitorInterval from now on, for the life of the instance; once only.
    void startMonitoring();
    // Has the system ask when not trusted, then opens System Settings on the Accessibility pane,
    // or on the general pane followed by the guidance alert (shown after this returns).
    void openSettings();

    const SettingsLocation& settingsLocation() const { return location_; }
    QString settingName() const { return location_.name; }

    // The options of the trust check that has the system ask the user.
    static const QVariantMap& promptOptions();

    static AccessibilityPermission& shared();
    static std::unique_ptr<AccessibilityPermission> makeShared();

signals:
    void isTrustedChanged();

private:
    void setTrusted(bool trusted);
    void scheduleRefresh();
    void showGuidance();
    // The settings extension's search terms: each anchor of the extension with its words.
    std::optional<QMap<QString, QString>> searchTerms() const;
    std::optional<QString> resolveAnchor() const;

    platform::ax::Accessibility& accessibility_;
    platform::Workspace& workspace_;
    platform::Prompter& prompter_;
    const platform::SystemInfo& system_;
    platform::MainQueue& queue_;

    // No version (not macOS) counts as 26 or lower.
    bool atMostVersion26_;
    SettingsLocation location_;
    bool trusted_;
    bool monitoring_ = false;
};

} // namespace orvane
