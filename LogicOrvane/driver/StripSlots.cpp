/*
 * Sorts a strip's slots into sections using each slot's frame and what was read as its emptyKind
 * or pluginName. The last empty MIDI FX slot is the main landmark: slots above it are read as MIDI
 * effects, those below as the instrument and then the audio effects. Without it, the audio effect
 * search sets apart only a slot named like a drum machine designer. Lists are expected top first,
 * since the last loaded slot is taken as the lowest and gaps are measured between neighbours. No
 * result depends on an earlier call.
 */
#include "LogicOrvane/driver/StripSlots.h"

#include "OrvaneCore/model/TextNormalization.h"

#include <algorithm>
#include <limits>

namespace orvane::logic {

namespace {

bool isEmptyKind(const StripSlot& slot, InsertionSlot kind) {
    return slot.emptyKind && *slot.emptyKind == kind;
}

// The last empty MIDI FX slot, scanning from the bottom.
const StripSlot* lastEmptyMIDIEffectSlot(const QList<StripSlot>& slotList) {
    for (auto slot = slotList.crbegin(); slot != slotList.crend(); ++slot) {
        if (isEmptyKind(*slot, InsertionSlot::midiFX))
            return &*slot;
    }
    return nullptr;
}

} // namespace

std::optional<StripSlot> drumMachineDesignerSlot(const QList<StripSlot>& slotList) {
    if (lastEmptyMIDIEffectSlot(slotList))
        return std::nullopt;
    // Normalised once, on the first call. Only the start of the key is matched, so text after the
    // name does not prevent a match.
    static const QStringList names{alphanumericKey(u"Drum Machine Designer"),
                                   alphanumericKey(u"Drummer Machine Designer"),
                                   alphanumericKey(u"Designer drum machine")};
    for (const StripSlot& slot : slotList) {
        const QString key = alphanumericKey(slot.pluginName.value_or(QString()));
        if (key.isEmpty())
            continue;
        for (const QString& name : names) {
            if (key.startsWith(name))
                return slot;
        }
    }
    return std::nullopt;
}

QList<StripSlot> leadingSlotRun(const QList<StripSlot>& slotList) {
    QList<StripSlot> run;
    for (const StripSlot& slot : slotList) {
        if (!run.isEmpty()) {
            // The gap is measured from the slot last kept, not from the first. After a slot 20
            // points high ending at 100, one starting at 110 still joins and one at 111 ends the
            // run; after a slot 6 points high the 4-point minimum applies.
            const QRectF& previous = run.last().frame;
            if (slot.frame.top() - previous.bottom() > std::max(previous.height() / 2, 4.0))
                break;
        }
        run << slot;
    }
    return run;
}

std::optional<QList<StripSlot>> audioEffectSlots(const QList<StripSlot>& slotList) {
    QList<StripSlot> candidates;
    if (const StripSlot* midi = lastEmptyMIDIEffectSlot(slotList)) {
        QList<StripSlot> below;
        for (const StripSlot& slot : slotList) {
            // Frames may overlap by 2 points: with the MIDI FX slot ending at 100, a slot starting
            // at 98 counts as below it. The node test keeps out the landmark itself, should it be
            // 2 points high or less.
            if (slot.frame.top() >= midi->frame.bottom() - 2 && slot.node != midi->node)
                below << slot;
        }
        if (below.isEmpty())
            return std::nullopt;
        const auto emptyInstrument = std::find_if(below.begin(), below.end(), [](const StripSlot& slot) {
            return isEmptyKind(slot, InsertionSlot::instrument);
        });
        // Without an empty instrument slot, the first slot below the landmark stands for the
        // instrument and is left out of the effects even when it holds a plug-in.
        const StripSlot anchor = emptyInstrument != below.end() ? *emptyInstrument : below.first();
        for (const StripSlot& slot : below) {
            if (slot.frame.top() >= anchor.frame.bottom() - 2 && slot.node != anchor.node)
                candidates << slot;
        }
    } else {
        const std::optional<StripSlot> designer = drumMachineDesignerSlot(slotList);
        for (const StripSlot& slot : slotList) {
            if (!designer || slot.node != designer->node)
                candidates << slot;
        }
    }
    QList<StripSlot> effects;
    for (const StripSlot& slot : candidates) {
        if (isEmptyKind(slot, InsertionSlot::audioFX) || slot.pluginName)
            effects << slot;
    }
    // Slots of other kinds were dropped first, so the hole one leaves counts as a gap and can end
    // the run.
    QList<StripSlot> run = leadingSlotRun(effects);
    if (run.isEmpty())
        return std::nullopt;
    return run;
}

std::optional<QList<StripSlot>> loadedMIDIEffectSlots(const QList<StripSlot>& slotList) {
    const StripSlot* reference = lastEmptyMIDIEffectSlot(slotList);
    // None means there is no landmark; an empty list means there is one with nothing loaded above
    // it.
    if (!reference)
        return std::nullopt;
    QList<StripSlot> loaded;
    for (const StripSlot& slot : slotList) {
        if (slot.pluginName && slot.frame.bottom() <= reference->frame.top() + 2)
            loaded << slot;
    }
    return loaded;
}

QList<StripSlot> occupiedSlots(const QList<StripSlot>& slotList) {
    QList<StripSlot> loaded;
    for (const StripSlot& slot : slotList) {
        if (slot.pluginName)
            loaded << slot;
    }
    return loaded;
}

std::optional<StripSlot> firstFreeSlotAfterLastPlugin(const QList<StripSlot>& slotList) {
    const QList<StripSlot> loaded = occupiedSlots(slotList);
    // With nothing loaded, the lowest finite value lets the first empty slot pass the test below.
    const qreal reference = loaded.isEmpty() ? -std::numeric_limits<qreal>::max() : loaded.last().frame.top();
    for (const StripSlot& slot : slotList) {
        if (!slot.pluginName && slot.frame.top() > reference)
            return slot;
    }
    return std::nullopt;
}

QList<StripSlot> freeSlotsAboveLastPlugin(const QList<StripSlot>& slotList) {
    const QList<StripSlot> loaded = occupiedSlots(slotList);
    QList<StripSlot> free;
    if (loaded.isEmpty())
        return free;
    const qreal reference = loaded.last().frame.top();
    for (const StripSlot& slot : slotList) {
        if (!slot.pluginName && slot.frame.top() < reference)
            free << slot;
    }
    return free;
}

QList<StripSlot> midiEffectSlots(const QList<StripSlot>& slotList) {
    const auto anchor = std::find_if(slotList.crbegin(), slotList.crend(),
                                     [](const StripSlot& slot) { return slot.emptyKind == InsertionSlot::midiFX; });
    if (anchor == slotList.crend())
        return {};
    QList<const StripSlot*> candidates;
    for (const StripSlot& slot : slotList) {
        const bool loaded = !slot.emptyKind && slot.pluginName;
        if (slot.node != anchor->node && slot.frame.bottom() <= anchor->frame.top() + 2 &&
            (loaded || slot.emptyKind == InsertionSlot::midiFX))
            candidates << &slot;
    }
    QList<StripSlot> run;
    QRectF current = anchor->frame;
    for (auto candidate = candidates.crbegin(); candidate != candidates.crend(); ++candidate) {
        const QRectF& frame = (*candidate)->frame;
        // Going up from the landmark, each gap is measured from the slot just passed, empty ones
        // included. An empty MIDI FX slot between two loaded ones therefore bridges them, though
        // only loaded slots are returned.
        if (current.top() - frame.bottom() > std::max(current.height() / 2, 4.0))
            break;
        if ((*candidate)->pluginName && !(*candidate)->emptyKind)
            run.prepend(**candidate);
        current = frame;
    }
    return run;
}

std::optional<InsertionSlot> logicSlot(PluginType type) {
    switch (type) {
    case PluginType::instrument:
    case PluginType::musicEffect:
    case PluginType::generator:
        return InsertionSlot::instrument;
    case PluginType::effect:
        return InsertionSlot::audioFX;
    case PluginType::midiProcessor:
        return InsertionSlot::midiFX;
    default:
        return std::nullopt;
    }
}

} // namespace orvane::logic
