#pragma once
// The plug-in menu the simulated Logic shows for a channel strip's slot, as a tree of titles:
// "No Plug-in", Logic's own plug-ins (effects by category, some in a grouping submenu, old ones
// under Legacy; instruments and MIDI effects at the root, some under their longer names), and the
// Audio Units registered on the machine by manufacturer under the Audio Units submenus of the
// slot's kind; most plug-ins offer their channel variants in a submenu. The Instrument menu also
// holds the Utility submenu (Gain, External Instrument). Titles in the interface language. A pure
// function of its inputs.

#include "platform/ComponentRegistry.h"
#include "sim/logic/LogicTexts.h"

#include <QString>
#include <vector>

namespace orvane::sim::logic {

class LogicSlotMenu {
public:
    enum class Kind { instrument, audioEffect, midiEffect };

    struct Entry {
        QString title;
        // Opens a submenu (which may hold nothing).
        bool opens = false;
        // A plug-in offering its channel variants: once its submenu shows, a press picks it.
        bool variants = false;
        std::vector<Entry> submenu;
        // The plug-in a press loads into the slot (a variant loads its plug-in); empty for a folder
        // and for an entry that loads nothing.
        QString plugin;

        bool operator==(const Entry&) const = default;
    };

    // The slot of this handle ("inspector/strip/instrument", "…/audioFx/<i>", "…/midiFx/<i>").
    static Kind kindOf(const QString& slot);
    static std::vector<Entry> build(Kind kind, const std::vector<platform::ComponentRegistry::Component>& components,
                                    LogicTexts::Language language);
};

} // namespace orvane::sim::logic
