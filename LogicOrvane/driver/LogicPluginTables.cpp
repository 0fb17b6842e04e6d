/*
 * Holds the plug-in tables as function-local statics, built at first use and then shared by
 * constant reference. The category rows feed both the effect entries and the list of category
 * keys, so an effect added to a row appears in the catalogue under that row's key. Instruments and
 * MIDI effects are listed where the entries are assembled. Aliases and submenu paths are looked up
 * by exact plug-in name, so renaming an entry means renaming it there too.
 */
#include "LogicOrvane/driver/LogicPluginTables.h"

#include "LogicOrvane/driver/LogicLabel.h"
#include "LogicOrvane/driver/LogicLabelRow.h"
#include "OrvaneCore/model/TextNormalization.h"

#include <utility>
#include <vector>

namespace orvane::logic {

namespace {

using L = QStringList;

// One effect category with its texts and its plug-ins. The names are given in the order English,
// French, German, Spanish, Italian; an empty list, as for German under Delay, gives that language
// no text of its own.
struct CategoryRow {
    // Must stay plain ASCII: it is decoded as UTF-8 when entries and keys are made but compared as
    // Latin-1 in categoryNames, and the two agree only on ASCII.
    const char* key;
    LogicLabelRow names;
    QStringList effects;
};

// In category order; each category's effects in catalogue order.
const std::vector<CategoryRow>& categoryRows() {
    // Initialised once, even when several threads arrive together, and alive until the process
    // ends, so callers may keep references into it.
    static const std::vector<CategoryRow> rows = {
        {"Amps and Pedals",
         {L{"Amps and Pedals"}, L{"Amplis et pédales", "Amplis et pédaliers"}, L{"Verstärker und Pedale"},
          L{"Amplificadores y pedales"}, L{"Amplificatori e pedali"}},
         L{"Amp Designer", "Bass Amp Designer", "Pedalboard"}},
        {"Delay",
         {L{"Delay"}, L{"Délai", "Délais"}, L{}, L{"Retardo"}, L{"Ritardo"}},
         L{"Delay Designer", "Echo", "Sample Delay", "Stereo Delay", "Tape Delay"}},
        {"Distortion",
         {L{"Distortion"}, L{"Distorsion"}, L{"Verzerrung"}, L{"Distorsión"}, L{"Distorsione"}},
         L{"Bitcrusher", "ChromaGlow", "Clip Distortion", "Distortion", "Distortion II", "Overdrive",
           "Phase Distortion"}},
        {"Dynamics",
         {L{"Dynamics"}, L{"Dynamique"}, L{"Dynamik"}, L{"Dinámica"}, L{"Dinamica"}},
         L{"Adaptive Limiter", "Compressor", "DeEsser 2", "Enveloper", "Expander", "Limiter", "Multipressor",
           "Noise Gate"}},
        {"EQ",
         {L{"EQ"}, L{"Égaliseur", "Égaliseurs", "Égalisation"}, L{}, L{"Ecualizador"}, L{"Equalizzatore"}},
         L{"Channel EQ", "Linear Phase EQ", "Match EQ", "Vintage Console EQ", "Vintage Graphic EQ", "Vintage Tube EQ"}},
        {"Filter",
         {L{"Filter"}, L{"Filtre", "Filtres"}, L{}, L{"Filtro"}, L{"Filtri"}},
         L{"AutoFilter", "EVOC 20 Filterbank", "EVOC 20 TrackOscillator", "Fuzz-Wah", "Spectral Gate"}},
        {"Imaging",
         {L{"Imaging"}, L{"Image stéréo", "Imagerie", "Spatialisation"}, L{"Stereobild"}, L{"Imagen"}, L{"Immagine"}},
         L{"Direction Mixer", "Stereo Spread"}},
        {"Metering",
         {L{"Metering"}, L{"Mesure", "Mesures"}, L{"Messung"}, L{"Medición"}, L{"Misurazione"}},
         L{"BPM Counter", "Correlation Meter", "Level Meter", "Loudness Meter", "MultiMeter", "Tuner"}},
        {"Modulation",
         {L{"Modulation"}, L{"Modulation"}, L{}, L{"Modulación"}, L{"Modulazione"}},
         L{"Chorus", "Ensemble", "Flanger", "Microphaser", "Modulation Delay", "Phaser", "Ringshifter", "Rotor Cabinet",
           "Scanner Vibrato", "Spreader", "Tremolo"}},
        {"Multi Effects",
         {L{"Multi Effects"}, L{"Multi-effets", "Multieffets"}, L{"Multieffekte"}, L{"Multiefectos"},
          L{"Multieffetti"}},
         L{"Beat Breaker", "Phat FX", "Remix FX", "Step FX"}},
        {"Pitch",
         {L{"Pitch"}, L{"Hauteur tonale", "Hauteur"}, L{"Tonhöhe"}, L{"Tono"}, L{"Intonazione"}},
         L{"Pitch Correction", "Pitch Shifter", "Vocal Transformer"}},
        {"Reverb",
         {L{"Reverb"}, L{"Réverbération", "Réverb"}, L{"Hall"}, L{"Reverberación"}, L{"Riverbero"}},
         L{"ChromaVerb", "EnVerb", "PlatinumVerb", "Quantec Room Simulator", "SilverVerb", "Space Designer"}},
        {"Specialized",
         {L{"Specialized"}, L{"Spécialisé", "Spécialisés"}, L{"Spezial"}, L{"Especializado"}, L{"Specializzati"}},
         L{"Exciter", "Grooveshifter", "SubBass"}},
        {"Utility",
         {L{"Utility"}, L{"Utilitaire", "Utilitaires"}, L{"Dienstprogramm", "Werkzeuge"}, L{"Utilidad"}, L{"Utilità"}},
         L{"Gain", "I/O", "Test Oscillator"}},
    };
    return rows;
}

// Other names by catalogue name. The catalogue name itself is left out of the values because
// displayNames puts it first.
const QHash<QString, QStringList>& aliases() {
    static const QHash<QString, QStringList> table = {
        {"EVOC 20 PolySynth", {"EVOC 20 PS", "EVOC 20 PS (Vocoder Synth)"}},
        {"EFM1", {"EFM1 (FM Synth)"}},
        {"ES P", {"ES P (Polyphonic Synth)"}},
        {"ES E", {"ES E (Ensemble Synth)"}},
        {"ES M", {"ES M (Monophonic Synth)"}},
        {"Vintage B3", {"Vintage B3 Organ"}},
    };
    return table;
}

} // namespace

std::optional<LogicPluginTables::Category> LogicPluginTables::Category::withKey(const std::optional<QString>& key) {
    // An absent text and an unknown one give the same empty result, so a category obtained here
    // has a key that categoryNames can find.
    if (!key || !categories().contains(*key))
        return std::nullopt;
    return Category{*key};
}

const QList<LogicPluginTables::Entry>& LogicPluginTables::entries() {
    // The lambda runs once, which lets the list be filled step by step and still be constant
    // afterwards.
    static const QList<Entry> list = [] {
        QList<Entry> made;
        const QStringList instruments = {
            "Alchemy",
            "Drum Kit Designer",
            "Drum Machine Designer",
            "Drum Synth",
            "EFM1",
            "ES E",
            "ES M",
            "ES P",
            "ES1",
            "ES2",
            "EVOC 20 PolySynth",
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
            "Vintage B3",
            "Vintage Clav",
            "Vintage Electric Piano",
            "Vintage Mellotron",
        };
        const QStringList midiEffects = {"Arpeggiator", "Chord Trigger", "Modifier",
                                         "Modulator",   "Note Repeater", "Randomizer",
                                         "Scripter",    "Transposer",    "Velocity Processor"};
        // The 14 rows give 72 effects; the 26 instruments and 9 MIDI effects that follow bring the
        // total to 107. Adding a plug-in changes that total, which the header states.
        for (const CategoryRow& row : categoryRows()) {
            for (const QString& effect : row.effects)
                made.append({effect, PluginType::effect, QString::fromUtf8(row.key)});
        }
        // No category is passed, so the entry keeps its default empty one; the same holds for the
        // MIDI effects below.
        for (const QString& instrument : instruments)
            made.append({instrument, PluginType::instrument});
        for (const QString& effect : midiEffects)
            made.append({effect, PluginType::midiProcessor});
        return made;
    }();
    return list;
}

const QStringList& LogicPluginTables::categories() {
    static const QStringList keys = [] {
        QStringList made;
        for (const CategoryRow& row : categoryRows())
            made << QString::fromUtf8(row.key);
        return made;
    }();
    return keys;
}

QStringList LogicPluginTables::categoryNames(const QString& key) {
    for (const CategoryRow& row : categoryRows()) {
        // The comparison is exact and returns the texts of every language together, so a caller
        // can match a menu title without knowing Logic's language.
        if (key == QLatin1String(row.key))
            return row.names.allTexts();
    }
    return {key};
}

QStringList LogicPluginTables::displayNames(const QString& name) {
    // A name without aliases gets an empty list from the lookup and so comes back alone. "ES E"
    // gives "ES E", then "ES E (Ensemble Synth)". The name is not checked against the catalogue.
    return QStringList{name} + aliases().value(name);
}

const QHash<QString, LogicPluginTables::SubmenuPath>& LogicPluginTables::submenuPaths() {
    static const QHash<QString, SubmenuPath> paths = [] {
        // A path of a single step: the outer list has one element, the titles accepted for that
        // submenu. The three vintage equalisers share it, and a plug-in absent from the table has
        // no further submenu to open.
        const SubmenuPath collection{LogicLabel(LogicLabel::vintageEQCollection).row().allTexts()};
        return QHash<QString, SubmenuPath>{
            {"Vintage Console EQ", collection}, {"Vintage Graphic EQ", collection}, {"Vintage Tube EQ", collection}};
    }();
    return paths;
}

bool LogicPluginTables::isDrumMachineDesignerName(const QString& name) {
    const QString key = alphanumericKey(name);
    // A name that leaves nothing to compare is refused before any spelling is normalised.
    if (key.isEmpty())
        return false;
    // Both sides go through the same normalisation, then the spelling must be a prefix of the
    // name. "Drum Machine Designer 2" therefore matches, while "Drum Machine" is too short to do
    // so.
    for (const char* spelling : {"Drum Machine Designer", "Drummer Machine Designer", "Designer drum machine"}) {
        if (key.startsWith(alphanumericKey(QString::fromLatin1(spelling))))
            return true;
    }
    return false;
}

} // namespace orvane::logic
