#pragma once
// What one insertion of a MIDI-controlled effect decided: that it goes into the Instrument slot,
// and that the user agreed to replace the instrument there. Both hold until the insertion ends.

namespace orvane::logic {

class MIDIControlledPolicy {
public:
    bool slotDecided() const { return slotDecided_; }
    bool replacementAccepted() const { return replacementAccepted_; }

    void decideInstrumentSlot() { slotDecided_ = true; }
    void acceptReplacement() { replacementAccepted_ = true; }
    // The insertion is over: nothing is decided any more.
    void end() {
        slotDecided_ = false;
        replacementAccepted_ = false;
    }

private:
    bool slotDecided_ = false;
    bool replacementAccepted_ = false;
};

} // namespace orvane::logic
