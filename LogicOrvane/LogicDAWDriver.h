#pragma once
// The Logic edition's answers to the core: Logic's names and messages, its running copy, a
// LogicProDriver per session, the failure classing, the stereo-utility question, the clean-ups,
// the interface analysis and language lines of the diagnostic, the built-in catalogue, and the
// types, chains and slots Logic accepts. Holds no state of its own beyond its collaborators.

#include "LogicOrvane/capture/LogicVisualCapture.h"
#include "LogicOrvane/driver/LogicAlerts.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "OrvaneCore/model/DAWDriver.h"

namespace orvane::logic {

class LogicDAWDriver : public DAWDriver {
public:
    explicit LogicDAWDriver(LogicServices services = {});

    QString displayName() const override { return QStringLiteral("Logic Pro"); }
    QString shortName() const override { return QStringLiteral("Logic"); }
    std::shared_ptr<platform::RunningApplication> runningApplication() const override;
    QString notRunningMessage() const override;
    QString installationSummary() const override;
    std::unique_ptr<DAWSession> makeSession(qint64 processIdentifier, DAWSession::Log log) const override;
    // An InsertionError as it is; anything else reads as menuDidNotOpen.
    std::shared_ptr<const DAWInsertionError> insertionError(std::exception_ptr error) const override;
    bool confirmStereoPlaceholder() override { return alerts().confirmStereoPlaceholder(); }
    QList<StripCleanup> stripCleanups() const override;
    QString diagnosticMenuTitle() const override { return QStringLiteral("Exporter le diagnostic AX de Logic"); }
    QString diagnosticTitle() const override { return QStringLiteral("Logic Pro — arbre d'accessibilité"); }
    QString diagnosticReport(qint64 processIdentifier) const override;
    // From a session on Logic's interface when it runs and may be driven, else from the
    // preference alone with the reason.
    QString languageSummary(std::optional<qint64> processIdentifier, bool accessibilityGranted) const override;
    QStringList diagnosticHeaderLines(const QString& language) const override;
    std::shared_ptr<NativePluginCatalog> nativeCatalog() const override;
    // The program's one LogicVisualCapture, never released.
    std::shared_ptr<DAWVisualCapture> visualCapture() const override {
        return std::shared_ptr<DAWVisualCapture>(&LogicVisualCapture::shared(), [](DAWVisualCapture*) {});
    }
    std::shared_ptr<DAWPluginSource> pluginSource() const override { return nullptr; }
    bool requiresAccessibility() const override { return true; }
    bool supportsType(PluginType) const override { return true; }
    bool canInsert(const AudioPlugin&) const override { return true; }
    // MIDI-controlled effects go only into the Instrument slot.
    bool acceptsInEffectChain(const AudioPlugin& plugin) const override;
    std::optional<QString> typeLabel(PluginType) const override { return std::nullopt; }
    // An Audio Unit MIDI-controlled effect may go in as an audio effect or into the Instrument slot.
    QList<InsertionSlotChoice> slotChoices(const AudioPlugin& plugin) const override;

    LogicAlerts alerts() const;

    static constexpr int dumpCap = 25000;

private:
    LogicServices services_;
    // Stateless: one serves every call (component keys ask for it at every computation).
    std::shared_ptr<NativePluginCatalog> catalog_;
};

} // namespace orvane::logic
