/*
 * Builds the tree of entries a plug-in slot's menu shows, for one kind of slot, one language and
 * one strip. Logic's own plug-ins come from constant tables and the Audio Units from the
 * registered components; small helpers turn both into leaves, plug-ins with variants and folders.
 * build() then runs passes over the tree that find plug-ins by title, to move them to Legacy,
 * remove them or replace their variants. The order of these passes matters, since each one sees
 * only what has been put in the menu by then.
 */
#include "sim/logic/LogicSlotMenu.h"

#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>

namespace orvane::sim::logic {

namespace {

using Entry = LogicSlotMenu::Entry;
using MenuText = LogicTexts::MenuText;
using Language = LogicTexts::Language;

// Logic's own effects, as its menus list them, by category. A name beginning with "=" is a leaf
// without channel variants; "Vintage EQ Collection" groups the three vintage EQs.
struct Category {
    MenuText title;
    std::vector<const char*> effects;
};

// Returns the same static object at each call, which categoryMenus relies on when it compares
// addresses to recognise this table.
const std::vector<Category>& effectCategories() {
    static const std::vector<Category> categories = {
        {MenuText::ampsAndPedals, {"Amp Designer", "Bass Amp Designer", "Pedalboard"}},
        {MenuText::delay, {"Delay Designer", "Echo", "Sample Delay", "Stereo Delay", "Tape Delay"}},
        {MenuText::distortion,
         {"Bitcrusher", "ChromaGlow", "Clip Distortion", "Distortion", "Distortion II", "Overdrive",
          "Phase Distortion"}},
        {MenuText::dynamics,
         {"Adaptive Limiter", "Compressor", "DeEsser 2", "Enveloper", "Expander", "Limiter", "Multipressor",
          "Noise Gate"}},
        {MenuText::eq, {"Channel EQ", "Linear Phase EQ", "Match EQ"}},
        {MenuText::filter,
         {"AutoFilter", "EVOC 20 Filterbank", "EVOC 20 TrackOscillator", "Fuzz-Wah", "Spectral Gate"}},
        {MenuText::imaging, {"Direction Mixer", "Stereo Spread"}},
        {MenuText::metering,
         {"=BPM Counter", "=Correlation Meter", "=Level Meter", "=Loudness Meter", "=MultiMeter", "=Tuner"}},
        {MenuText::modulation,
         {"Chorus", "Ensemble", "Flanger", "Microphaser", "Modulation Delay", "Phaser", "Ringshifter", "Rotor Cabinet",
          "Scanner Vibrato", "Spreader", "Tremolo"}},
        {MenuText::multiEffects, {"Beat Breaker", "Phat FX", "Remix FX", "Step FX"}},
        {MenuText::pitch, {"Pitch Correction", "Pitch Shifter", "Vocal Transformer"}},
        {MenuText::reverb,
         {"ChromaVerb", "EnVerb", "PlatinumVerb", "Quantec Room Simulator", "SilverVerb", "Space Designer"}},
        {MenuText::specialized, {"Exciter", "Grooveshifter", "SubBass"}},
        {MenuText::utility, {"Gain", "=I/O", "=Test Oscillator"}},
    };
    return categories;
}

// Kept out of the EQ category's list because they sit one folder deeper; categoryMenus adds them.
const std::vector<const char*> vintageEQs = {"Vintage Console EQ", "Vintage Graphic EQ", "Vintage Tube EQ"};

// Old effects Logic still lists, by category.
const std::vector<Category>& legacyCategories() {
    // The titles are also those of regular categories, so a plug-in that build() moves out of the
    // regular Dynamics folder joins "Silver Compressor" in the Legacy one.
    static const std::vector<Category> categories = {
        {MenuText::dynamics, {"Silver Compressor", "Silver Gate"}},
        {MenuText::eq, {"Fat EQ", "Silver EQ"}},
        {MenuText::reverb, {"AVerb", "GoldVerb"}},
    };
    return categories;
}

// Logic's instruments as its menu shows them; External Instrument in the interface language.
const std::vector<const char*> instruments = {"Alchemy",
                                              "Drum Kit Designer",
                                              "Drum Machine Designer",
                                              "Drum Synth",
                                              "EFM1 (FM Synth)",
                                              "ES E (Ensemble Synth)",
                                              "ES M (Monophonic Synth)",
                                              "ES P (Polyphonic Synth)",
                                              "ES1",
                                              "ES2",
                                              "EVOC 20 PS (Vocoder Synth)",
                                              "External Instrument",
                                              "Klopfgeist",
                                              "Quick Sampler",
                                              "Retro Synth",
                                              "Sampler",
                                              "Sculpture",
                                              "Studio Bass",
                                              "Studio Horns",
                                              "Studio Piano",
                                              "Studio Strings",
                                              "Ultrabeat",
                                              "Vintage B3 Organ",
                                              "Vintage Clav",
                                              "Vintage Electric Piano",
                                              "Vintage Mellotron"};

// The table's English name serves as the key for the translation. The passes in build() compare
// names with the title returned here, so they see External Instrument under its translated title.
QString instrumentTitle(const char* name, Language language) {
    const QString title = QString::fromUtf8(name);
    return title == QLatin1String("External Instrument") ? LogicTexts::menuText(MenuText::externalInstrument, language)
                                                         : title;
}

const std::vector<const char*> midiEffects = {"Arpeggiator", "Chord Trigger", "Modifier",
                                              "Modulator",   "Note Repeater", "Randomizer",
                                              "Scripter",    "Transposer",    "Velocity Processor"};

// Leaves the plug-in name empty. withVariants fills it in for variants, while the entry for no
// plug-in keeps it empty.
Entry leaf(const QString& title) {
    return Entry{title, false, false, {}, {}, true};
}

// The empty plug-in name is what tells a folder from a plug-in with variants, which has a submenu
// too; the passes descend into folders to find plug-ins.
Entry folder(const QString& title, std::vector<Entry> entries) {
    return Entry{title, true, false, std::move(entries), {}, true};
}

// A plug-in without variants.
Entry plugin(const QString& title) {
    // Title and plug-in name are equal, which is how isPlugin recognises it.
    return Entry{title, false, false, {}, title, true};
}

// A plug-in whose variants each load it.
Entry withVariants(const QString& title, std::vector<Entry> variants) {
    // Choosing "Stereo" under "Gain" has to load "Gain", so each variant carries its parent's name
    // beside its own title.
    for (Entry& variant : variants)
        variant.plugin = title;
    return Entry{title, true, true, std::move(variants), title, true};
}

// All four are listed whatever the strip. They are narrowed to the strip only for plug-ins that
// have a list of their own in the look, in applyVariants.
std::vector<Entry> effectVariants(Language language) {
    return {leaf(LogicTexts::text(LogicTexts::Text::mono, language)),
            leaf(LogicTexts::text(LogicTexts::Text::stereo, language)),
            leaf(LogicTexts::menuText(MenuText::monoToStereo, language)),
            leaf(LogicTexts::menuText(MenuText::surround, language))};
}

std::vector<Entry> instrumentVariants(Language language) {
    return {leaf(LogicTexts::text(LogicTexts::Text::mono, language)),
            leaf(LogicTexts::text(LogicTexts::Text::stereo, language))};
}

// An effect with its channel variants, or a plain leaf for a name marked "=".
Entry effect(const char* name, Language language) {
    const QString title = QString::fromUtf8(name);
    // The mark is dropped from the title: "=Tuner" becomes the plain plug-in "Tuner".
    if (title.startsWith(u'='))
        return plugin(title.mid(1));
    return withVariants(title, effectVariants(language));
}

std::vector<Entry> categoryMenus(const std::vector<Category>& categories, Language language) {
    std::vector<Entry> menus;
    for (const Category& category : categories) {
        std::vector<Entry> effects;
        for (const char* name : category.effects)
            effects.push_back(effect(name, language));
        // Legacy has an EQ category with the same title, so the title alone is not enough: the
        // address check keeps the vintage folder out of Legacy. The table must be passed by
        // reference, as a copy would fail this check.
        if (category.title == MenuText::eq && &categories == &effectCategories()) {
            std::vector<Entry> vintage;
            for (const char* name : vintageEQs)
                vintage.push_back(effect(name, language));
            effects.push_back(
                folder(LogicTexts::menuText(MenuText::vintageEQCollection, language), std::move(vintage)));
        }
        menus.push_back(folder(LogicTexts::menuText(category.title, language), std::move(effects)));
    }
    return menus;
}

// "6->6" as its inputs and outputs; none for anything else.
std::optional<std::pair<int, int>> channelsOf(const QString& configuration) {
    // Anchored at both ends, so extra text gives no match, and "m->s" gives none either. Two
    // digits at most keep the conversion to int in range.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})->(\\d{1,2})$"));
    const QRegularExpressionMatch match = form.match(configuration);
    if (!match.hasMatch())
        return std::nullopt;
    return std::pair(match.captured(1).toInt(), match.captured(2).toInt());
}

// Whether Logic offers the variant on the strip shown: Mono->Stéréo (or one input to more) on a
// Mono strip, surround (three inputs or more, or more than two outputs) on a surround one.
bool fits(const LogicSlotMenu::Offered& variant, LogicSlotMenu::Shown shown) {
    using Variant = LogicSlotMenu::Variant;
    // Decides from the strip alone; whether the variant is enabled plays no part. Mono and stereo
    // variants fit every strip.
    switch (variant.variant) {
    case Variant::monoToStereo:
        return shown.monoStrip;
    case Variant::surround51:
    case Variant::surround71:
        return shown.surroundStrip;
    case Variant::configuration:
        // "6->6" and "1->6" need a surround strip, "1->2" a mono one, while "1->1" and "2->2" fit
        // everywhere. A configuration that cannot be read is offered on every strip.
        if (const auto channels = channelsOf(variant.configuration)) {
            if (channels->first >= 3 || channels->second > 2)
                return shown.surroundStrip;
            if (channels->first == 1 && channels->second == 2)
                return shown.monoStrip;
        }
        return true;
    case Variant::mono:
    case Variant::stereo:
        break;
    }
    return true;
}

// An Audio Unit whose name ends in a channel configuration ("Wide (m->s)", "Wide (6->6)") is
// listed on the strips that configuration fits.
bool nameFits(const QString& name, LogicSlotMenu::Shown shown) {
    // Only a configuration in parentheses at the very end counts, with spaces allowed after it; a
    // name without one fits every strip.
    static const QRegularExpression suffix(QStringLiteral("\\((m->s|\\d{1,2}->\\d{1,2})\\)\\s*$"));
    const QRegularExpressionMatch match = suffix.match(name);
    if (!match.hasMatch())
        return true;
    const QString configuration = match.captured(1);
    using Variant = LogicSlotMenu::Variant;
    // "m->s" has letters that channelsOf would not read, so it is passed as the mono to stereo
    // variant; numeric forms such as "6->6" go through the configuration rules.
    return configuration == QLatin1String("m->s") ? fits({Variant::monoToStereo, true, {}}, shown)
                                                  : fits({Variant::configuration, true, configuration}, shown);
}

// Packs four characters into one number, the first in the highest byte: "aufx" gives 0x61756678.
// The array of five is four letters and the terminating zero, so a literal of another length does
// not compile. The cast to quint8 stops a negative char from spreading its sign into the higher
// bytes.
quint32 code(const char (&text)[5]) {
    return quint32(quint8(text[0])) << 24 | quint32(quint8(text[1])) << 16 | quint32(quint8(text[2])) << 8 |
           quint32(quint8(text[3]));
}

// The registered Audio Units `listed` takes, by manufacturer (the part of the name before ": ",
// titled as the look says), each with its channel variants; none when there is none.
std::optional<Entry> audioUnits(const std::vector<platform::ComponentRegistry::Component>& components,
                                const std::function<bool(quint32 type, const QString& name)>& listed,
                                const QString& title, const std::vector<Entry>& variants,
                                const LogicSlotMenu::Look& look, LogicSlotMenu::Shown shown) {
    // The map sorts the folders by title, while the units inside a folder keep the order of
    // `components`.
    QMap<QString, std::vector<Entry>> byManufacturer;
    for (const auto& component : components) {
        // Both are read below, the type to choose the menu and the name to file the unit, so a
        // component lacking either is skipped.
        if (!component.description || !component.name)
            continue;
        // Only the first ": " splits: "Acme: Wide: Two" is "Wide: Two" by "Acme". A name without
        // one is kept whole and filed under "?".
        const qsizetype colon = component.name->indexOf(QStringLiteral(": "));
        const QString manufacturer = colon < 0 ? QStringLiteral("?") : component.name->left(colon);
        const QString name = colon < 0 ? *component.name : component.name->mid(colon + 2);
        if (!listed(component.description->type, name) || !nameFits(name, shown))
            continue;
        // A folder given for this very name wins over the manufacturer's title, and the raw
        // manufacturer name is the last resort. Manufacturers given the same title share one
        // folder.
        const QString submenu = look.filedUnder.value(name, look.manufacturerTitles.value(manufacturer, manufacturer));
        byManufacturer[submenu].push_back(variants.empty() ? plugin(name) : withVariants(name, variants));
    }
    // No value, rather than an empty folder, lets build() leave the whole submenu out.
    if (byManufacturer.isEmpty())
        return std::nullopt;
    std::vector<Entry> manufacturers;
    for (auto made = byManufacturer.begin(); made != byManufacturer.end(); ++made)
        manufacturers.push_back(folder(made.key(), std::move(made.value())));
    return folder(title, std::move(manufacturers));
}

// True for the entry that stands for the plug-in itself. A folder has no plug-in name, and a
// variant such as "Mono" carries its parent's name under another title.
bool isPlugin(const Entry& entry) {
    return !entry.plugin.isEmpty() && entry.plugin == entry.title;
}

// Takes the plug-ins named `names` out of `entries` at any depth, each with the title of the
// folder it was in (empty at the top).
void takePlugins(std::vector<Entry>& entries, const QStringList& names, const QString& folderTitle,
                 std::vector<std::pair<QString, Entry>>& taken) {
    // Erasing gives the iterator to the next entry, so the step forward is skipped after a match.
    // The search goes on after a match, so a name listed in several places is taken from each of
    // them.
    for (auto entry = entries.begin(); entry != entries.end();) {
        if (isPlugin(*entry) && names.contains(entry->title)) {
            // The title is that of the innermost folder: a vintage EQ comes with the collection's
            // title, not the EQ category's. The entry is moved out before its place is erased.
            taken.emplace_back(folderTitle, std::move(*entry));
            entry = entries.erase(entry);
            continue;
        }
        // A plug-in's submenu holds only its variants, so there is nothing to look for in it.
        if (!isPlugin(*entry))
            takePlugins(entry->submenu, names, entry->title, taken);
        ++entry;
    }
}

// Replaces the variants of the plug-ins for which the look has a list, keeping the list's order,
// and leaves the others as they were built. Lookup is by title, at any depth.
void applyVariants(std::vector<Entry>& entries, const LogicSlotMenu::Look& look, Language language,
                   LogicSlotMenu::Shown shown) {
    for (auto entry = entries.begin(); entry != entries.end();) {
        const auto offered = look.variants.constFind(entry->title);
        if (!isPlugin(*entry) || offered == look.variants.cend()) {
            applyVariants(entry->submenu, look, language, shown);
            ++entry;
            continue;
        }
        std::vector<Entry> variants;
        for (const LogicSlotMenu::Offered& variant : *offered) {
            if (!fits(variant, shown))
                continue;
            variants.push_back(leaf(LogicSlotMenu::variantTitle(variant, language)));
            // leaf() makes an enabled entry, so a variant shown but not selectable gets its state
            // here.
            variants.back().enabled = variant.enabled;
        }
        // Offered on other strips only.
        if (variants.empty() && !offered->empty()) {
            // Two empty cases differ. A list with variants of which none fits, such as mono to
            // stereo alone on a strip that is not mono, removes the plug-in; a list that was empty
            // from the start keeps it as a plain entry without variants.
            entry = entries.erase(entry);
            continue;
        }
        *entry = variants.empty() ? plugin(entry->title) : withVariants(entry->title, std::move(variants));
        ++entry;
    }
}

} // namespace

// Works from the slot's path alone. A path that matches neither test counts as an audio effect.
LogicSlotMenu::Kind LogicSlotMenu::kindOf(const QString& slot) {
    if (slot.contains(QLatin1String("/midiFx/")))
        return Kind::midiEffect;
    if (slot.endsWith(QLatin1String("/instrument")))
        return Kind::instrument;
    return Kind::audioEffect;
}

QString LogicSlotMenu::variantTitle(const Offered& variant, Language language) {
    switch (variant.variant) {
    case Variant::mono:
        return LogicTexts::text(LogicTexts::Text::mono, language);
    case Variant::stereo:
        return LogicTexts::text(LogicTexts::Text::stereo, language);
    case Variant::monoToStereo:
        return LogicTexts::menuText(MenuText::monoToStereo, language);
    case Variant::surround51:
        return LogicTexts::menuText(MenuText::surround, language);
    case Variant::surround71:
        return LogicTexts::menuText(MenuText::surround71, language);
    case Variant::configuration:
        break;
    }
    // A configuration is its own title, the same in each language: "6->6" shows as written.
    return variant.configuration;
}

std::vector<LogicSlotMenu::Entry>
LogicSlotMenu::build(Kind kind, const std::vector<platform::ComponentRegistry::Component>& components,
                     Language language) {
    return build(kind, components, language, Look(), Shown());
}

std::vector<LogicSlotMenu::Entry>
LogicSlotMenu::build(Kind kind, const std::vector<platform::ComponentRegistry::Component>& components,
                     Language language, const Look& look, Shown shown) {
    // The first entry empties the slot. Its role marks it, since its title changes with the
    // language.
    std::vector<Entry> menu{leaf(LogicTexts::menuText(MenuText::noPlugin, language))};
    menu.front().role = Entry::Role::noPlugin;
    // Held apart until the plug-ins moved to Legacy have joined it, so that each category has a
    // single folder there.
    std::vector<Entry> legacy;
    // Also held back: the move to Legacy searches `menu` before these are added, so it reaches
    // Logic's own plug-ins and not the Audio Units.
    std::vector<Entry> audioUnitFolders;
    const auto add = [&](std::optional<Entry> entry) {
        if (entry)
            audioUnitFolders.push_back(std::move(*entry));
    };
    const auto au = [&](MenuText title) { return LogicTexts::menuText(title, language); };
    const auto ofType = [](quint32 wanted) {
        return [wanted](quint32 type, const QString&) { return type == wanted; };
    };
    switch (kind) {
    case Kind::instrument: {
        for (const char* name : instruments)
            menu.push_back(withVariants(instrumentTitle(name, language), instrumentVariants(language)));
        // Lists External Instrument a second time, beside its place in the main list; a pass that
        // removes it by name takes out both.
        menu.push_back(folder(au(MenuText::utility),
                              {withVariants(QStringLiteral("Gain"), instrumentVariants(language)),
                               withVariants(au(MenuText::externalInstrument), instrumentVariants(language))}));
        // Some generators are listed as instruments when the look names them. The two calls below
        // use this test and its opposite, so such a unit appears in one of the two submenus and
        // not in both.
        const auto asInstrument = [&look](quint32 type, const QString& name) {
            return type == code("augn") && look.generatorsAsInstruments.contains(name);
        };
        add(audioUnits(
            components,
            [&](quint32 type, const QString& name) { return type == code("aumu") || asInstrument(type, name); },
            au(MenuText::auInstruments), instrumentVariants(language), look, shown));
        add(audioUnits(
            components,
            [&](quint32 type, const QString& name) { return type == code("augn") && !asInstrument(type, name); },
            au(MenuText::auGenerators), instrumentVariants(language), look, shown));
        add(audioUnits(components, ofType(code("aumf")), au(MenuText::auMIDIControlledEffects),
                       instrumentVariants(language), look, shown));
        break;
    }
    case Kind::audioEffect:
        for (Entry& category : categoryMenus(effectCategories(), language))
            menu.push_back(std::move(category));
        // Not added to the menu yet, because plug-ins may still move into it.
        legacy = categoryMenus(legacyCategories(), language);
        add(audioUnits(components, ofType(code("aufx")), au(MenuText::audioUnits), effectVariants(language), look,
                       shown));
        break;
    case Kind::midiEffect:
        for (const char* name : midiEffects)
            menu.push_back(plugin(QString::fromUtf8(name)));
        // Without variants, each unit becomes a plain entry that loads directly.
        add(audioUnits(components, ofType(code("aumi")), au(MenuText::audioUnits), {}, look, shown));
        break;
    }
    // Plug-ins moved to Legacy keep their category there.
    std::vector<std::pair<QString, Entry>> moved;
    // Must run before Legacy itself is added to the menu, or it would take plug-ins out of the
    // folder they belong in.
    takePlugins(menu, look.legacyOnly, {}, moved);
    for (auto& [category, entry] : moved) {
        // Instruments and MIDI effects listed at the top level have no category, so they go
        // straight under Legacy.
        if (category.isEmpty()) {
            legacy.push_back(std::move(entry));
            continue;
        }
        auto in = std::find_if(legacy.begin(), legacy.end(), [&](const Entry& kept) { return kept.title == category; });
        // The category has no folder in Legacy yet, as with a moved "Chorus" whose Modulation is
        // not among the legacy categories; it is created at the end.
        if (in == legacy.end())
            in = legacy.insert(legacy.end(), folder(category, {}));
        in->submenu.push_back(std::move(entry));
    }
    // When the look makes Legacy conditional and it is not shown, the moved plug-ins are dropped
    // with it: they have already left their usual folders.
    if (!legacy.empty() && (shown.legacy || !look.legacyMenu))
        menu.push_back(folder(au(MenuText::legacy), std::move(legacy)));
    // From here on the passes see the whole menu, Legacy and Audio Units included.
    std::move(audioUnitFolders.begin(), audioUnitFolders.end(), std::back_inserter(menu));
    // Applies to audio effects on a mono strip; what is taken out is discarded with `hidden`.
    if (kind == Kind::audioEffect && shown.monoStrip) {
        std::vector<std::pair<QString, Entry>> hidden;
        takePlugins(menu, look.stereoOnly, {}, hidden);
    }
    // Plug-ins the look says are absent go whatever the strip, and from Legacy too, which is why
    // this waits until the menu is complete.
    std::vector<std::pair<QString, Entry>> lacking;
    takePlugins(menu, look.absent, {}, lacking);
    // Comes last, so variants are worked out only for the plug-ins that remain, and it may still
    // remove one that offers nothing on this strip.
    applyVariants(menu, look, language, shown);
    return menu;
}

} // namespace orvane::sim::logic
