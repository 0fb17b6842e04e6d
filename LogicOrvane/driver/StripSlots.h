#pragma once
// The sections of a channel strip's slots as the driver reads them, top first: the loaded slots,
// the free ones around the last plug-in, the Audio FX and MIDI FX runs, a Drum Machine Designer's
// slot, and the slot a plug-in type goes into. Pure functions of the slots; any thread.

#include "LogicOrvane/driver/StripSlot.h"
#include "OrvaneCore/model/InsertionSlot.h"
#include "OrvaneCore/model/PluginType.h"

#include <QList>
#include <optional>

namespace orvane::logic {

// The loaded slots, in order.
QList<StripSlot> occupiedSlots(const QList<StripSlot>& slotList);
// The first empty slot below the last loaded one (the first empty slot when none is loaded).
std::optional<StripSlot> firstFreeSlotAfterLastPlugin(const QList<StripSlot>& slotList);
// The empty slots above the last loaded one.
QList<StripSlot> freeSlotsAboveLastPlugin(const QList<StripSlot>& slotList);
// None when the strip shows an empty MIDI FX slot.
std::optional<StripSlot> drumMachineDesignerSlot(const QList<StripSlot>& slotList);
// The loaded and empty Audio FX slots below the instrument, up to the first gap; none without any.
std::optional<QList<StripSlot>> audioEffectSlots(const QList<StripSlot>& slotList);
// The first slot and those that follow it closer than half a slot (at least 4 pt).
QList<StripSlot> leadingSlotRun(const QList<StripSlot>& slotList);
// The loaded slots above the last empty MIDI FX slot; none without that slot.
std::optional<QList<StripSlot>> loadedMIDIEffectSlots(const QList<StripSlot>& slotList);
// The loaded slots of the run of MIDI FX slots just above the last empty one, top to bottom.
QList<StripSlot> midiEffectSlots(const QList<StripSlot>& slotList);
// The slot a type goes into in Logic; none for mixers, panners, converters, offline, output, unknown.
std::optional<InsertionSlot> logicSlot(PluginType type);

} // namespace orvane::logic
