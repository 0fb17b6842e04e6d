#include "sim/logic/LogicSlotMenu.h"

#include <QMap>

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

const std::vector<Category>& effectCategories() {
    static const std::vector<Category> categories = {
        {MenuText::ampsAndPedals, {"Amp Designer", "Bass Amp Designer", "Pedalboard"}},
        {MenuText::delay, {"Delay Designer", "Echo", "Sample Delay", "Stereo Delay", "Tape Delay"}},
        {MenuText::distortion, {"Bitcrusher", "ChromaGlow", "Clip Distortion", "Distortion", "Overdrive"}},
        {MenuText::dynamics,
         {"Adaptive Limiter", "Compressor", "DeEsser 2", "Enveloper", "Expander", "Limiter", "Multipressor",
          "Noise Gate"}},
        {MenuText::eq, {"Channel EQ", "Linear Phase EQ", "Match EQ"}},
        {MenuText::filter, {"AutoFilter", "EVOC 20 Filterbank", "Fuzz-Wah", "Spectral Gate"}},
        {MenuText::imaging, {"Direction Mixer", "Stereo Spread"}},
        {MenuText::metering, {"=BPM Counter", "=Correlation Meter", "=Level Meter", "=Loudness Meter", "=Tuner"}},
        {MenuText::modulation, {"Chorus", "Ensemble", "Flanger", "Phaser", "Tremolo"}},
        {MenuText::multiEffects, {"Beat Breaker", "Phat FX", "Remix FX", "Step FX"}},
        {MenuText::pitch, {"Pitch Correction", "Pitch Shifter", "Vocal Transformer"}},
        {MenuText::reverb, {"ChromaVerb", "EnVerb", "PlatinumVerb", "SilverVerb", "Space Designer"}},
        {MenuText::specialized, {"Exciter", "Grooveshifter", "SubBass"}},
        {MenuText::utility, {"Gain", "=I/O", "=Test Oscillator"}},
    };
    return categories;
}

const std::vector<const char*> vintageEQs = {"Vintage Console EQ", "Vintage Graphic EQ", "Vintage Tube EQ"};

// Old effects Logic still lists, by category.
const std::vector<Category>& legacyCategories() {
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
                                              "EFM1 (FM Synth)",
                                              "ES E (Ensemble Synth)",
                                              "ES M (Monophonic Synth)",
                                              "ES P (Polyphonic Synth)",
                                              "ES1",
                                              "ES2",
                                              "EVOC 20 PS (Vocoder Synth)",
                                              "External Instrument",
                                              "Quick Sampler",
                                              "Retro Synth",
                                              "Sampler",
                                              "Sculpture",
                                              "Studio Piano",
                                              "Vintage B3 Organ",
                                              "Vintage Clav",
                                              "Vintage Electric Piano"};

QString instrumentTitle(const char* name, Language language) {
    const QString title = QString::fromUtf8(name);
    return title == QLatin1String("External Instrument") ? LogicTexts::menuText(MenuText::externalInstrument, language)
                                                         : title;
}

const std::vector<const char*> midiEffects = {"Arpeggiator", "Chord Trigger", "Modifier",  "Note Repeater",
                                              "Randomizer",  "Scripter",      "Transposer"};

Entry leaf(const QString& title) {
    return Entry{title, false, false, {}, {}};
}

Entry folder(const QString& title, std::vector<Entry> entries) {
    return Entry{title, true, false, std::move(entries), {}};
}

// A plug-in without variants.
Entry plugin(const QString& title) {
    return Entry{title, false, false, {}, title};
}

// A plug-in whose variants each load it.
Entry withVariants(const QString& title, std::vector<Entry> variants) {
    for (Entry& variant : variants)
        variant.plugin = title;
    return Entry{title, true, true, std::move(variants), title};
}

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

quint32 code(const char (&text)[5]) {
    return quint32(quint8(text[0])) << 24 | quint32(quint8(text[1])) << 16 | quint32(quint8(text[2])) << 8 |
           quint32(quint8(text[3]));
}

// The registered Audio Units of one type, by manufacturer (the part of the name before ": "), each
// with its channel variants; none when there is none.
std::optional<Entry> audioUnits(const std::vector<platform::ComponentRegistry::Component>& components, quint32 type,
                                const QString& title, const std::vector<Entry>& variants) {
    QMap<QString, std::vector<Entry>> byManufacturer;
    for (const auto& component : components) {
        if (!component.description || component.description->type != type || !component.name)
            continue;
        const qsizetype colon = component.name->indexOf(QStringLiteral(": "));
        const QString manufacturer = colon < 0 ? QStringLiteral("?") : component.name->left(colon);
        const QString name = colon < 0 ? *component.name : component.name->mid(colon + 2);
        byManufacturer[manufacturer].push_back(variants.empty() ? plugin(name) : withVariants(name, variants));
    }
    if (byManufacturer.isEmpty())
        return std::nullopt;
    std::vector<Entry> manufacturers;
    for (auto made = byManufacturer.begin(); made != byManufacturer.end(); ++made)
        manufacturers.push_back(folder(made.key(), std::move(made.value())));
    return folder(title, std::move(manufacturers));
}

} // namespace

LogicSlotMenu::Kind LogicSlotMenu::kindOf(const QString& slot) {
    if (slot.contains(QLatin1String("/midiFx/")))
        return Kind::midiEffect;
    if (slot.endsWith(QLatin1String("/instrument")))
        return Kind::instrument;
    return Kind::audioEffect;
}

std::vector<LogicSlotMenu::Entry>
LogicSlotMenu::build(Kind kind, const std::vector<platform::ComponentRegistry::Component>& components,
                     Language language) {
    std::vector<Entry> menu{leaf(LogicTexts::menuText(MenuText::noPlugin, language))};
    const auto add = [&](std::optional<Entry> entry) {
        if (entry)
            menu.push_back(std::move(*entry));
    };
    const auto au = [&](MenuText title) { return LogicTexts::menuText(title, language); };
    switch (kind) {
    case Kind::instrument:
        for (const char* name : instruments)
            menu.push_back(withVariants(instrumentTitle(name, language), instrumentVariants(language)));
        menu.push_back(folder(au(MenuText::utility),
                              {withVariants(QStringLiteral("Gain"), instrumentVariants(language)),
                               withVariants(au(MenuText::externalInstrument), instrumentVariants(language))}));
        add(audioUnits(components, code("aumu"), au(MenuText::auInstruments), instrumentVariants(language)));
        add(audioUnits(components, code("augn"), au(MenuText::auGenerators), instrumentVariants(language)));
        add(audioUnits(components, code("aumf"), au(MenuText::auMIDIControlledEffects), instrumentVariants(language)));
        break;
    case Kind::audioEffect:
        for (Entry& category : categoryMenus(effectCategories(), language))
            menu.push_back(std::move(category));
        menu.push_back(folder(au(MenuText::legacy), categoryMenus(legacyCategories(), language)));
        add(audioUnits(components, code("aufx"), au(MenuText::audioUnits), effectVariants(language)));
        break;
    case Kind::midiEffect:
        for (const char* name : midiEffects)
            menu.push_back(plugin(QString::fromUtf8(name)));
        add(audioUnits(components, code("aumi"), au(MenuText::audioUnits), {}));
        break;
    }
    return menu;
}

} // namespace orvane::sim::logic
