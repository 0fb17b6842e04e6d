#pragma once
// Emptying the selected strip of one Logic session the way a user does: each slot's menu opened
// and its no-plug-in item pressed, the strip read again until the slot shows empty; a Track
// Stack's instrument is left to the stack's replacement. It blocks while it waits; made for one
// operation, on the session's thread.

#include "LogicOrvane/driver/InstrumentRemoval.h"
#include "LogicOrvane/driver/InterfaceLanguage.h"
#include "LogicOrvane/driver/LogicContext.h"
#include "LogicOrvane/driver/ProjectWindows.h"
#include "LogicOrvane/driver/Slot.h"
#include "LogicOrvane/driver/StackReplacement.h"
#include "LogicOrvane/driver/StripFinder.h"
#include "LogicOrvane/driver/StripSlot.h"
#include "LogicOrvane/driver/TrackList.h"
#include "OrvaneCore/insertion/AXNode.h"
#include "OrvaneCore/model/InsertionSlot.h"
#include "OrvaneCore/model/StripCleanup.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

namespace orvane::logic {

class StripCleaner {
public:
    // What the session does for a clean-up.
    struct Commands {
        // The strip's plug-in slots, top first.
        std::function<QList<StripSlot>(const AXNode& strip)> stripSlots;
        // The slot choice's Instrument slot, unlogged; throws as the slot choice does.
        std::function<Slot(const AXNode& strip)> instrumentSlot;
        // The slot's menu, open; throws as the session's slot-menu opening does.
        std::function<AXNode(const Slot& slot)> openSlotMenu;
        // Throws slotsNotFound (instrument) for a menu showing effect categories and no instrument.
        std::function<void(const AXNode& menu)> checkNotEffectsMenu;
        // Escape to Logic until no menu of Logic is open.
        std::function<void()> sendEscape;
    };

    // A Track Stack's instrument goes to `stacks`.
    StripCleaner(const LogicContext& context, InterfaceLanguage& labels, TrackList& trackList, StripFinder& strips,
                 ProjectWindows& windows, StackReplacement stacks, Commands commands);

    // The summary line with the time taken; throws InsertionError. The session's insertion window
    // is cleared however it ends.
    QString clear(StripCleanup cleanup);
    // The effects removed from the bottom up, 20 at most; throws slotsNotFound, stripCleanupStalled,
    // noStripSelected when another track shows during the removals, or chooseNoPlugin's error.
    QStringList removeAudioEffects(const AXNode& window, const QRectF& frame);
    // The clean-up's reading of an effects section (audioFX or midiFX) of the selected strip: the
    // strip's name ("?" untitled) and its loaded effects, top to bottom; throws slotsNotFound for
    // that section.
    std::pair<QString, QList<StripSlot>> selectedStripEffects(InsertionSlot section, const AXNode& window,
                                                              const QRectF& frame);
    // The item by its words, else by its place: the first titled item that is no search field,
    // when it is no submenu, is enabled and names none of Logic's plug-ins.
    std::optional<AXNode> noPluginItem(const QList<AXNode>& items);

private:
    // Throws stripCleanupStalled when the slot is not seen empty within 2 s.
    InstrumentRemoval removeInstrument(const AXNode& strip, const AXNode& window, const QRectF& frame);
    QStringList removeMIDIEffects(const AXNode& window, const QRectF& frame);
    // The removal loop both effect sections share.
    QStringList removeEffects(InsertionSlot section, const AXNode& window, const QRectF& frame);
    // Presses the no-plug-in item of the slot's menu; the menu closed with Escape before any
    // failure is passed on (menuItemNotFound, pressFailed, a refused Instrument menu).
    void chooseNoPlugin(const Slot& slot, bool isInstrument);

    const LogicContext& context_;
    InterfaceLanguage& labels_;
    TrackList& trackList_;
    StripFinder& strips_;
    ProjectWindows& windows_;
    StackReplacement stacks_;
    const Commands commands_;
};

} // namespace orvane::logic
