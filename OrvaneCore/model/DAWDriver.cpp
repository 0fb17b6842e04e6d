/*
 * Holds the operations shared by the drivers, each built on the virtual answers of the concrete
 * one.
 */
#include "OrvaneCore/model/DAWDriver.h"

#include "OrvaneCore/model/Orvane.h"
#include "family/French.h"

namespace orvane {

bool DAWDriver::isRunning() const {
    return runningApplication() != nullptr;
}

// A type override wins over the detected type here.
bool DAWDriver::supports(const AudioPlugin& plugin) const {
    return supportsType(plugin.effectiveType());
}

QString DAWDriver::unsupportedTypeMessage(const QString& pluginName, PluginType type) const {
    // Filled in one pass, so a "%2" in the plug-in's name stays as written.
    return QStringLiteral("%1 (%2) : ce type de plugin n'est pas pris en charge par %3.")
        .arg(French::quoted(pluginName), type.label().toLower(), shortName());
}

QString DAWDriver::defaultDiagnosticFileBaseName() {
    return Orvane::appName() + QStringLiteral("-diagnostic-AX");
}

} // namespace orvane
