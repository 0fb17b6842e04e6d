/*
 * Maps plug-in types to channel-strip slots and slots to their English titles.
 */
#include "OrvaneCore/model/InsertionSlot.h"

namespace orvane {

std::optional<InsertionSlot> InsertionSlot::fromType(PluginType type) {
    switch (type) {
    case PluginType::instrument:
    case PluginType::generator:
        return instrument;
    case PluginType::effect:
    case PluginType::musicEffect:
        return audioFX;
    case PluginType::midiProcessor:
        return midiFX;
    // These types are listed one by one instead of under a default, so the compiler can flag a new
    // type that has no slot decision yet.
    case PluginType::mixer:
    case PluginType::panner:
    case PluginType::formatConverter:
    case PluginType::offline:
    case PluginType::output:
    case PluginType::unknown:
        break;
    }
    return std::nullopt;
}

QString InsertionSlot::title() const {
    switch (value_) {
    case instrument:
        return QStringLiteral("Instrument");
    case audioFX:
        return QStringLiteral("Audio FX");
    // Leaves the switch so that the last return covers this case and every path yields a title.
    case midiFX:
        break;
    }
    return QStringLiteral("MIDI FX");
}

} // namespace orvane
