#pragma once
// What kind of plug-in a record is: it decides the slot it goes into, how it is filtered and
// labelled, and whether it may be inserted. Also the ways a type is read from what an Audio Unit
// declares (a four-character type code, a type constant's name, or its tags).
// Holds like an enumeration: `PluginType t = PluginType::effect; switch (t) { ... }`.

#include "platform/CaseWithRawValue.h"

#include <QHashFunctions>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <optional>

namespace orvane {

class PluginType : public platform::CaseWithRawValue<PluginType> {
public:
    enum Value : std::uint8_t {
        instrument,
        effect,
        musicEffect,
        midiProcessor,
        generator,
        mixer,
        panner,
        formatConverter,
        offline,
        output,
        unknown,
    };
    // In this order wherever types are listed.
    static constexpr std::array<Value, 11> allCases = {instrument, effect, musicEffect, midiProcessor,
                                                       generator,  mixer,  panner,      formatConverter,
                                                       offline,    output, unknown};
    // The case names; fromRaw() accepts exactly these texts.
    static constexpr std::array<const char*, 11> rawValues = {"instrument", "effect", "musicEffect", "midiProcessor",
                                                              "generator",  "mixer",  "panner",      "formatConverter",
                                                              "offline",    "output", "unknown"};

    constexpr PluginType(Value value = unknown) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The French title ("Effet MIDI-contrôlé").
    QString title() const;
    // The text shown to the user: the current driver's own name for the type, else title().
    QString label() const;
    // SF Symbols name of the type's icon.
    QString symbolName() const;

    // From an Audio Unit type text ("aufx", "kAudioUnitType_Effect"), trimmed and lower-cased;
    // unknown when not recognised. Absent counts as empty.
    static PluginType fromAUTypeName(const std::optional<QString>& name);
    // From a four-character type code, read as Mac OS Roman text.
    static PluginType fromAUTypeCode(quint32 code);
    // A guess from AudioComponents tags: instrument or effect, none when the tags say nothing or
    // name both kinds.
    static std::optional<PluginType> fromTags(const QStringList& tags);

private:
    Value value_;
};

} // namespace orvane
