/*
 * Builds native device records whose id comes from the name alone: device("Compressor") gets
 * "native:Compressor", so two devices with one name share an id.
 */
#include "tests/support/core/FakeNativeCatalog.h"

namespace orvane::testing {

AudioPlugin FakeNativeCatalog::device(const QString& name, PluginType type, std::optional<QString> category) const {
    return AudioPlugin{
        .id = QStringLiteral("native:") + name,
        .name = name,
        .manufacturer = answers.manufacturer,
        .detectedType = type,
        .location = PluginLocation::dawNative,
        .isNativeDAWPlugin = true,
        .nativeCategory = std::move(category),
    };
}

} // namespace orvane::testing
