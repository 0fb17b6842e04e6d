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

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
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
        // A disabled entry shows greyed (AXEnabled false) and a press does nothing.
        bool enabled = true;
        // What the entry is besides a title: the item that empties the slot, or the menu's search field.
        enum class Role { plugin, noPlugin, searchField } role = Role::plugin;

        bool operator==(const Entry&) const = default;
    };

    // The channel variants a plug-in may offer, titled in the interface language ("Mono",
    // "Stéréo", "Mono->Stéréo", "5.1 (ITU 775)", "7.1 (ITU)"), or an Audio Unit's channel
    // configuration titled as it stands ("6->6").
    enum class Variant { mono, stereo, monoToStereo, surround51, surround71, configuration };
    struct Offered {
        Variant variant = Variant::stereo;
        bool enabled = true;
        // For a configuration: "<inputs>-><outputs>".
        QString configuration{};
        bool operator==(const Offered&) const = default;
    };

    // How the menus differ from those Logic ships; nothing by default.
    struct Look {
        // The variants these plug-ins offer instead of their usual ones, by the plug-in's title, in
        // this order; none at all: the plug-in is a leaf without a submenu.
        QHash<QString, std::vector<Offered>> variants;
        // The title of a manufacturer's submenu, by the manufacturer an Audio Unit's name gives
        // ("Acme Audio" shown "ACME-Audio", or "Acme Audio Laboratories").
        QHash<QString, QString> manufacturerTitles;
        // Audio Units listed in another manufacturer's submenu, by plug-in: the submenu's title.
        QHash<QString, QString> filedUnder;
        // Audio Unit generators listed under AU Instruments instead of AU Generators, by plug-in.
        QSet<QString> generatorsAsInstruments;
        // Logic's own plug-ins listed only under Legacy, with its old ones.
        QStringList legacyOnly;
        // Legacy shows only in the legacy menu, which each slot opens through a custom
        // accessibility action; otherwise it is a submenu of the ordinary menu.
        bool legacyMenu = false;
        // Effects Logic hides from the Audio FX menus of a Mono strip.
        QStringList stereoOnly;
        // Logic's own plug-ins this Logic lacks: in no menu at all.
        QStringList absent;
    };

    // The menu shown: the ordinary one or the legacy one, for a Mono, a surround or a Stereo strip.
    // The channel variants a look sets follow the strip: Mono->Stéréo on a Mono strip only, the
    // surround ones on a surround strip only, and a plug-in none of whose variants fits is not
    // listed. So are Audio Units whose name ends in such a configuration ("Wide (m->s)",
    // "Wide (6->6)").
    struct Shown {
        bool legacy = false;
        bool monoStrip = false;
        bool surroundStrip = false;
    };

    // The slot of this handle ("inspector/strip/instrument", "…/audioFx/<i>", "…/midiFx/<i>").
    static Kind kindOf(const QString& slot);
    static std::vector<Entry> build(Kind kind, const std::vector<platform::ComponentRegistry::Component>& components,
                                    LogicTexts::Language language, const Look& look, Shown shown);
    // The ordinary menu as Logic ships it.
    static std::vector<Entry> build(Kind kind, const std::vector<platform::ComponentRegistry::Component>& components,
                                    LogicTexts::Language language);
    static QString variantTitle(const Offered& variant, LogicTexts::Language language);
};

} // namespace orvane::sim::logic
