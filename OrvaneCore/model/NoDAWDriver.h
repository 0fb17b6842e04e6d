/*
 * Answers the driver interface with constants, so it holds no state and its answers do not depend
 * on the process or plug-in asked about. Lookups for objects give null and lists come back empty,
 * while the checks on plug-ins and types say yes. A request therefore passes those checks and
 * reaches a Session, where insert() or clear() throws Unsupported, whose message is the one the
 * status texts also use.
 */
#pragma once
// The core's driver until an edition configures its own: a driver for no DAW, which lets every
// part of the core run and fail politely. The DAW is "DAW", never running; no catalogue, source
// or capture; every session call fails with "Aucun pilote de DAW configuré.".

#include "OrvaneCore/model/DAWDriver.h"

namespace orvane {

class NoDAWDriver : public DAWDriver {
public:
    // "Aucun pilote de DAW configuré."
    static QString notConfiguredMessage();

    class Session : public DAWSession {
    public:
        // Does nothing instead of throwing, so a caller that logs the environment first still gets
        // the error from insert() or clear().
        void logEnvironment() override {}
        QString insert(const InsertionRequest& request) override;
        QString clear(StripCleanup cleanup) override;
    };

    // Both the exception the session throws and the object insertionError() returns, so the two
    // routes give the same message.
    class Unsupported : public DAWInsertionError {
    public:
        QString message() const override { return notConfiguredMessage(); }
        // The failure does not depend on the request, which insert() never looks at, so another
        // plug-in would fail alike.
        bool isPluginSpecific() const override { return false; }
        QStringList menuItems() const override { return {}; }
        std::optional<QString> monoTrackPluginName() const override { return std::nullopt; }
        bool suggestsInterfaceAnalysis() const override { return false; }
        bool isCancelledByUser() const override { return false; }
    };

    QString displayName() const override { return QStringLiteral("DAW"); }
    QString shortName() const override { return QStringLiteral("DAW"); }
    // Null stands for "not running"; callers must test the pointer before using it.
    std::shared_ptr<platform::RunningApplication> runningApplication() const override { return nullptr; }
    QString notRunningMessage() const override { return notConfiguredMessage(); }
    QString installationSummary() const override { return notConfiguredMessage(); }
    std::unique_ptr<DAWSession> makeSession(qint64 processIdentifier, DAWSession::Log log) const override;
    std::shared_ptr<const DAWInsertionError> insertionError(std::exception_ptr error) const override;
    bool confirmStereoPlaceholder() override { return false; }
    QList<StripCleanup> stripCleanups() const override { return {}; }
    QString diagnosticMenuTitle() const override { return QStringLiteral("Exporter le diagnostic"); }
    QString diagnosticTitle() const override { return QStringLiteral("Diagnostic"); }
    QString diagnosticReport(qint64) const override { return {}; }
    QString languageSummary(std::optional<qint64>, bool) const override { return QStringLiteral("?"); }
    QStringList diagnosticHeaderLines(const QString&) const override { return {}; }
    // This and the two lookups below return null, so callers must check for a missing catalogue,
    // capture or source.
    std::shared_ptr<NativePluginCatalog> nativeCatalog() const override { return nullptr; }
    std::shared_ptr<DAWVisualCapture> visualCapture() const override { return nullptr; }
    std::shared_ptr<DAWPluginSource> pluginSource() const override { return nullptr; }
    bool requiresAccessibility() const override { return true; }
    // Accepting every type and plug-in keeps this driver from ruling any out; the refusal comes
    // from the session.
    bool supportsType(PluginType) const override { return true; }
    bool canInsert(const AudioPlugin&) const override { return true; }
    bool acceptsInEffectChain(const AudioPlugin&) const override { return true; }
    std::optional<QString> typeLabel(PluginType) const override { return std::nullopt; }
    QList<InsertionSlotChoice> slotChoices(const AudioPlugin&) const override { return {}; }
};

} // namespace orvane
