#pragma once
// The DAW as a whole, as the core sees it: its names, its running process, sessions, failure
// classing, confirmations, clean-ups, diagnostics, optional catalogue, source and capture,
// type support and slot choices. Each edition implements one; the core reads the current one
// from Orvane::driver() at the moment of use and never names an edition.
//
// The members that are not pure virtual are the operations every driver shares.

#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/DAWInsertionError.h"
#include "OrvaneCore/model/DAWSession.h"
#include "OrvaneCore/model/InsertionSlotChoice.h"
#include "OrvaneCore/model/PluginType.h"
#include "OrvaneCore/model/StripCleanup.h"
#include "platform/RunningApplication.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <exception>
#include <memory>
#include <optional>

namespace orvane {

class DAWPluginSource;
class DAWVisualCapture;
class NativePluginCatalog;

class DAWDriver {
public:
    virtual ~DAWDriver() = default;

    // The DAW's full name ("Logic Pro"): the label of native plug-ins' location and of the windows.
    virtual QString displayName() const = 0;
    // The DAW's name inside messages ("Logic").
    virtual QString shortName() const = 0;
    // The DAW's process when it runs and is not terminated; null otherwise.
    virtual std::shared_ptr<platform::RunningApplication> runningApplication() const = 0;
    // Logged, shown and toasted when the DAW does not run.
    virtual QString notRunningMessage() const = 0;
    // Which installation of the DAW is used, or why none was found.
    virtual QString installationSummary() const = 0;
    // A session with the DAW process; called on a worker thread for every operation.
    virtual std::unique_ptr<DAWSession> makeSession(qint64 processIdentifier, DAWSession::Log log) const = 0;
    // Wraps an error a session call threw that is not already a DAWInsertionError.
    virtual std::shared_ptr<const DAWInsertionError> insertionError(std::exception_ptr error) const = 0;
    // Asked on the main thread after a Mono-track failure; true repeats the insertion with a
    // stereo placeholder, false ends it as cancelled. May show a modal alert.
    virtual bool confirmStereoPlaceholder() = 0;
    // The clean-ups offered for the selected track, in menu order; empty offers none.
    virtual QList<StripCleanup> stripCleanups() const = 0;
    virtual QString diagnosticMenuTitle() const = 0;
    virtual QString diagnosticTitle() const = 0;
    // Body of the diagnostic export; on a worker thread, may take long.
    virtual QString diagnosticReport(qint64 processIdentifier) const = 0;
    // The DAW's interface language, for the diagnostic; on a worker thread.
    virtual QString languageSummary(std::optional<qint64> processIdentifier, bool accessibilityGranted) const = 0;
    // Extra header lines of exported reports.
    virtual QStringList diagnosticHeaderLines(const QString& language) const = 0;
    // The DAW's own devices, capture inside the DAW, the DAW's own plug-in list; null when none.
    virtual std::shared_ptr<NativePluginCatalog> nativeCatalog() const = 0;
    virtual std::shared_ptr<DAWVisualCapture> visualCapture() const = 0;
    virtual std::shared_ptr<DAWPluginSource> pluginSource() const = 0;
    // The driver works through the Accessibility API: the permission is checked at start-up,
    // before each insertion and before the diagnostic.
    virtual bool requiresAccessibility() const = 0;
    // Base name of the exported diagnostic file, without date or extension.
    virtual QString diagnosticFileBaseName() const { return defaultDiagnosticFileBaseName(); }
    // Whether the DAW can host plug-ins of that type at all; read through supports().
    virtual bool supportsType(PluginType type) const = 0;
    // False refuses the insertion with unsupportedTypeMessage() and leaves the plug-in out of the
    // driver's filter.
    virtual bool canInsert(const AudioPlugin& plugin) const = 0;
    // False makes a running chain skip the item with a warning.
    virtual bool acceptsInEffectChain(const AudioPlugin& plugin) const = 0;
    // The DAW's own name for a type; none means PluginType::title().
    virtual std::optional<QString> typeLabel(PluginType type) const = 0;
    // Extra "insert into" entries of the plug-in's context menu, in order.
    virtual QList<InsertionSlotChoice> slotChoices(const AudioPlugin& plugin) const = 0;

    bool isRunning() const;
    // supportsType() of the plug-in's effective type.
    bool supports(const AudioPlugin& plugin) const;
    // "« Foo » (processeur midi) : ce type de plugin n'est pas pris en charge par Logic.", the type
    // named by the current driver's label, lower-cased, the DAW by this driver's short name.
    QString unsupportedTypeMessage(const QString& pluginName, PluginType type) const;
    // Orvane::appName() + "-diagnostic-AX".
    static QString defaultDiagnosticFileBaseName();
};

} // namespace orvane
