#pragma once
// The Live edition's answers to the core: Live's names and messages, its running copy, a session
// per operation, the failure classing, the clean-ups, the native catalogue and the plug-in list
// read from Live, which types can be inserted, and the diagnostic report (installations, User
// Library and Remote Script, a ping, Live's browser counts), and the program's capture inside
// Live, which it makes on first use and hands the library's plug-ins and the journal. Holds no
// other state of its own.

#include "AbletonOrvane/bridge/BridgeClient.h"
#include "AbletonOrvane/bridge/RemoteScriptInstaller.h"
#include "AbletonOrvane/driver/LiveNativeCatalog.h"
#include "AbletonOrvane/driver/LivePluginSource.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/MainQueue.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"

#include <functional>
#include <memory>
#include <mutex>

namespace orvane {
class InsertionCenter;
}

namespace orvane::live {

class AbletonSession;
class LiveVisualCapture;

class AbletonDAWDriver : public DAWDriver {
public:
    // What the driver hands to its sessions, lists and report; empty members take the program's own.
    struct Environment {
        BridgeClient::Environment client;
        // The program's Contents/Resources, where the script it installs lies.
        QString resources;
        // Where Live's list files lie; Orvane::supportDirectory() when empty.
        QString folder;
        // The library's reload of its cached external plug-ins and its rescan.
        std::function<void()> reloadLibrary;
        std::function<void()> rescanLibrary;
        // The library's plug-ins, in library order, for the capture inside Live.
        std::function<QList<AudioPlugin>()> libraryPlugins;
        // The journal, the toasts and the sessions of the capture inside Live.
        InsertionCenter* insertions = nullptr;
        // The capture inside Live; the driver makes its own when null.
        LiveVisualCapture* capture = nullptr;
        LiveNativeCatalog::Memory* memory = nullptr;
        const platform::Workspace* workspace = nullptr;
        const platform::AppPaths* paths = nullptr;
        platform::UserDefaults* defaults = nullptr;
        platform::MainQueue* queue = nullptr;
        platform::Clock* clock = nullptr;
    };

    explicit AbletonDAWDriver(Environment environment);
    ~AbletonDAWDriver() override;

    QString displayName() const override { return QStringLiteral("Ableton Live"); }
    QString shortName() const override { return QStringLiteral("Live"); }
    std::shared_ptr<platform::RunningApplication> runningApplication() const override;
    QString notRunningMessage() const override;
    // The first copy's line, the other copies, then the User Library and Remote Script line.
    QString installationSummary() const override;
    std::unique_ptr<DAWSession> makeSession(qint64 processIdentifier, DAWSession::Log log) const override;
    // The same session as Live's own type.
    std::unique_ptr<AbletonSession> makeLiveSession(qint64 processIdentifier, DAWSession::Log log) const;
    std::shared_ptr<const DAWInsertionError> insertionError(std::exception_ptr error) const override;
    bool confirmStereoPlaceholder() override { return false; }
    QList<StripCleanup> stripCleanups() const override;
    QString diagnosticMenuTitle() const override { return QStringLiteral("Exporter le diagnostic de Live"); }
    QString diagnosticTitle() const override;
    // Blocks for up to about 130 s (the ping, then Live's browser walk).
    QString diagnosticReport(qint64 processIdentifier) const override;
    QString languageSummary(std::optional<qint64> processIdentifier, bool accessibilityGranted) const override;
    QStringList diagnosticHeaderLines(const QString& language) const override;
    std::shared_ptr<NativePluginCatalog> nativeCatalog() const override;
    // capture(), as the core sees it.
    std::shared_ptr<DAWVisualCapture> visualCapture() const override;
    std::shared_ptr<DAWPluginSource> pluginSource() const override;
    bool requiresAccessibility() const override { return false; }
    QString diagnosticFileBaseName() const override { return QStringLiteral("Live-diagnostic"); }
    bool supportsType(PluginType type) const override { return type != PluginType::midiProcessor; }
    // Live's own devices: instruments, effects and MIDI effects; other plug-ins: all but MIDI processors.
    bool canInsert(const AudioPlugin& plugin) const override;
    bool acceptsInEffectChain(const AudioPlugin&) const override { return true; }
    std::optional<QString> typeLabel(PluginType type) const override;
    QList<InsertionSlotChoice> slotChoices(const AudioPlugin&) const override { return {}; }

    BridgeClient client() const;
    LiveNativeCatalog catalog() const;
    LivePluginSource source() const;
    RemoteScriptInstaller installer() const;
    // The program's one capture inside Live.
    LiveVisualCapture& capture() const;

private:
    const platform::Workspace& workspace() const;
    const platform::AppPaths& paths() const;
    std::unique_ptr<LiveVisualCapture> makeCapture() const;

    Environment environment_;
    mutable std::once_flag captureMade_;
    mutable std::unique_ptr<LiveVisualCapture> capture_;
};

} // namespace orvane::live
