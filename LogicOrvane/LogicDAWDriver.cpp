/*
 * Answers the core's questions about Logic by passing them to LogicApp, LogicProDriver, the
 * interface dump and the catalogue, all fed from one LogicServices. The constructor completes the
 * services that the caller left out, so later methods can use them without checking. Methods that
 * need the running program receive its process identifier from the caller; the others rely on the
 * workspace, paths and preferences.
 */
#include "LogicOrvane/LogicDAWDriver.h"

#include "LogicOrvane/capture/LogicCaptureGuard.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/InterfaceDump.h"
#include "LogicOrvane/driver/LogicApp.h"
#include "LogicOrvane/driver/LogicNativeCatalog.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/shell/AppCoordinator.h"

namespace orvane::logic {

// services_ is declared before catalog_ and so is initialised first; the catalogue is built from
// it, and that order must stay.
LogicDAWDriver::LogicDAWDriver(LogicServices services)
    : services_(services), catalog_(std::make_shared<LogicNativeCatalog>(services_.workspace, services_.defaults)) {
    // The library is looked up when the function is called, not here, so building a driver does
    // not touch the coordinator.
    if (!services_.libraryPlugins)
        services_.libraryPlugins = [] { return AppCoordinator::shared().library().plugins(); };
    if (!services_.captureGuard)
        services_.captureGuard = &LogicCaptureGuard::shared();
}

std::shared_ptr<platform::RunningApplication> LogicDAWDriver::runningApplication() const {
    return LogicApp::runningApplication(services_.workspace);
}

QString LogicDAWDriver::notRunningMessage() const {
    return LogicApp::notRunningMessage(services_.workspace);
}

QString LogicDAWDriver::installationSummary() const {
    return LogicApp::installationSummary(services_.workspace);
}

std::unique_ptr<DAWSession> LogicDAWDriver::makeSession(qint64 processIdentifier, DAWSession::Log log) const {
    return logicSessions()(processIdentifier, std::move(log));
}

// Rethrowing is the way to learn the type behind an exception_ptr. The pointer must not be null,
// and the result never is.
std::shared_ptr<const DAWInsertionError> LogicDAWDriver::insertionError(std::exception_ptr error) const {
    try {
        std::rethrow_exception(error);
    } catch (const InsertionError& failure) {
        // A copy is returned, so it outlives the caught exception.
        return std::make_shared<InsertionError>(failure);
    } catch (...) {
    }
    return std::make_shared<InsertionError>(InsertionError::Case::menuDidNotOpen);
}

QList<StripCleanup> LogicDAWDriver::stripCleanups() const {
    return {StripCleanup::audioFX, StripCleanup::instrument, StripCleanup::all};
}

QString LogicDAWDriver::diagnosticReport(qint64 processIdentifier) const {
    // dumpCap is passed along as the limit of the dump.
    return interfaceDump(qint32(processIdentifier), dumpCap);
}

QString LogicDAWDriver::languageSummary(std::optional<qint64> processIdentifier, bool accessibilityGranted) const {
    if (processIdentifier && accessibilityGranted) {
        // A temporary driver, with its log discarded, serves just to read the labels' language.
        LogicProDriver driver(
            qint32(*processIdentifier), [](LogLevel, const QString&) {}, services_);
        return driver.labels().language().summary;
    }
    const QString reason = processIdentifier ? QStringLiteral("autorisation de pilotage absente")
                                             : QStringLiteral("Logic Pro n'est pas lancé");
    // Without a process or the permission, detection gets neither of its first two inputs, and the
    // summary carries the reason. A missing process is named ahead of a missing permission.
    return LogicLanguageDetection::detect(std::nullopt, std::nullopt, services_.workspace, services_.paths).summary +
           QStringLiteral(" (%1 : réglage seul)").arg(reason);
}

QStringList LogicDAWDriver::diagnosticHeaderLines(const QString& language) const {
    return {QStringLiteral("Logic Pro : ") + installationSummary(),
            QStringLiteral("Identifiants de Logic cherchés : ") + LogicApp::identifiersText(),
            QStringLiteral("Langue de Logic : ") + language};
}

std::shared_ptr<NativePluginCatalog> LogicDAWDriver::nativeCatalog() const {
    return catalog_;
}

bool LogicDAWDriver::acceptsInEffectChain(const AudioPlugin& plugin) const {
    return plugin.effectiveType() != PluginType::musicEffect;
}

QList<InsertionSlotChoice> LogicDAWDriver::slotChoices(const AudioPlugin& plugin) const {
    // An empty list means there is no choice to offer; just Audio Units whose effective type is
    // musicEffect get the two slots.
    if (plugin.format != PluginFormat::au || plugin.effectiveType() != PluginType::musicEffect)
        return {};
    return {{QStringLiteral("Insérer comme effet audio"), InsertionSlot::audioFX},
            {QStringLiteral("Insérer dans le slot Instrument"), InsertionSlot::instrument}};
}

LogicAlerts LogicDAWDriver::alerts() const {
    return LogicAlerts(services_.prompter, services_.defaults);
}

} // namespace orvane::logic
