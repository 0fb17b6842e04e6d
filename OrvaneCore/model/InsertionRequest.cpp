/*
 * Builds the value handed to a DAW session, either from four plain values or from a plug-in
 * record.
 */
#include "OrvaneCore/model/InsertionRequest.h"

#include "OrvaneCore/model/AudioPlugin.h"

namespace orvane {

InsertionRequest::InsertionRequest(QString pluginName, QString manufacturer, PluginType type, QString componentKey)
    : pluginName(std::move(pluginName)), manufacturer(std::move(manufacturer)), type(type),
      componentKey(std::move(componentKey)) {}

// A delegating constructor cannot initialize members itself, so the remaining plug-in fields are
// assigned in the body. The placeholder, replacement, capture and forced-slot fields keep their
// defaults for the caller to set.
InsertionRequest::InsertionRequest(const AudioPlugin& plugin, std::optional<PluginType> type)
    : InsertionRequest(plugin.name, plugin.listedManufacturer(), type.value_or(plugin.effectiveType()),
                       plugin.componentKey()) {
    isNative = plugin.isNativeDAWPlugin;
    nativeCategory = plugin.nativeCategory;
    format = plugin.format;
    browserPath = plugin.browserPath;
}

// Only the type changes; the component key and any forced slot carry over.
InsertionRequest InsertionRequest::withType(PluginType newType) const {
    InsertionRequest copy = *this;
    copy.type = newType;
    return copy;
}

} // namespace orvane
