#pragma once
// The kinds of channel-strip slot a plug-in can go into. A request's type picks one unless the
// user chose another from the plug-in's menu. Holds like an enumeration: `InsertionSlot::midiFX`.

#include "OrvaneCore/model/PluginType.h"

#include <QHashFunctions>
#include <QString>
#include <cstdint>
#include <optional>

namespace orvane {

class InsertionSlot {
public:
    enum Value : std::uint8_t { instrument, audioFX, midiFX };

    constexpr InsertionSlot(Value value = instrument) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The slot a type goes into by default; none for mixers, panners, converters, offline,
    // output and unknown types.
    static std::optional<InsertionSlot> fromType(PluginType type);

    // "Instrument", "Audio FX", "MIDI FX".
    QString title() const;

private:
    Value value_;
};

inline size_t qHash(InsertionSlot slot, size_t seed = 0) {
    return ::qHash(int(InsertionSlot::Value(slot)), seed);
}

} // namespace orvane
