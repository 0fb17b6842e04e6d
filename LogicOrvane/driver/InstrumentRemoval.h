#pragma once
// What became of the selected strip's instrument when a clean-up asked for its removal.

#include <QString>

namespace orvane::logic {

struct InstrumentRemoval {
    enum class Outcome {
        // The slot was seen empty after the no-plug-in item was pressed.
        removed,
        // Nothing was loaded in the Instrument slot.
        wasEmpty,
        // An audio, aux or output strip: no Instrument slot.
        noInstrumentSlot,
    };

    Outcome outcome = Outcome::noInstrumentSlot;
    // The instrument removed; empty otherwise.
    QString name;

    static InstrumentRemoval removed(const QString& name) { return {Outcome::removed, name}; }
    static InstrumentRemoval wasEmpty() { return {Outcome::wasEmpty, {}}; }
    static InstrumentRemoval noInstrumentSlot() { return {Outcome::noInstrumentSlot, {}}; }

    bool operator==(const InstrumentRemoval&) const = default;
};

} // namespace orvane::logic
