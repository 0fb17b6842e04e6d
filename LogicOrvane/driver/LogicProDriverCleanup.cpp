/*
 * Assembles the helpers that clean strips and replace stacks, giving each the driver's shared
 * parts and, as lambdas, the driver operations it calls back. The cleaner receives a stack
 * replacement built for it on the spot.
 */
#include "LogicOrvane/driver/InstrumentTrackCreation.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/StackReplacement.h"
#include "LogicOrvane/driver/StripCleaner.h"

namespace orvane::logic {

// The lambdas capture this, so the returned object must not outlive the driver. They are matched
// by position: keep their order in step with the receiving type.
StripCleaner LogicProDriver::cleaner() {
    return StripCleaner(
        context_, labels_, trackList_, strips_, windows_, stackReplacement(),
        {[this](const AXNode& strip) { return stripSlots(strip); },
         [this](const AXNode& strip) { return chooseSlot(strip, InsertionSlot::instrument, false, false); },
         [this](const Slot& slot) { return openSlotMenu(slot); },
         [this](const AXNode& menu) { checkNotEffectsMenu(menu); }, [this] { sendEscape(); }});
}

// Builds a new object at each call; the same lifetime and order rules apply to its callbacks.
StackReplacement LogicProDriver::stackReplacement() {
    return StackReplacement(
        context_, browser_, trackList_, strips_, selection_, windows_,
        {[this](const AXNode& strip) { return stripSlots(strip); },
         [this](const AXNode& strip) { return isInstrumentStrip(strip); },
         [this](const AXNode& strip) { return chooseSlot(strip, InsertionSlot::instrument, false, false); },
         [this](const QString& name, const QString& dmdName, std::optional<qint64> subtracks,
                std::optional<qint64> regions) { return confirmStackReplacement(name, dmdName, subtracks, regions); },
         [this](const AXNode& window) { return ensureTracksFocus(window); },
         [this](bool open) { return setBrowserOpen(open); },
         [this] { return InstrumentTrackCreation(*this).create(true); },
         [this](LogicLabel label) { return pressTrackMenuItem(label); }});
}

} // namespace orvane::logic
