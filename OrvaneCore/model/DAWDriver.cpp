#include "OrvaneCore/model/DAWDriver.h"

#include "OrvaneCore/model/Orvane.h"

namespace orvane {

bool DAWDriver::isRunning() const {
    return runningApplication() != nullptr;
}

bool DAWDriver::supports(const AudioPlugin& plugin) const {
    return supportsType(plugin.effectiveType());
}

QString DAWDriver::unsupportedTypeMessage(const QString& pluginName, PluginType type) const {
    return QString::fromUtf8("« ") + pluginName + QString::fromUtf8(" » (") + type.label().toLower() +
           QString::fromUtf8(") : ce type de plugin n'est pas pris en charge par ") + shortName() + u'.';
}

QString DAWDriver::defaultDiagnosticFileBaseName() {
    return Orvane::appName() + QStringLiteral("-diagnostic-AX");
}

} // namespace orvane
