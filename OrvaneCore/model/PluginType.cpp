/*
 * Maps a plug-in type to its texts and reads a type from what an Audio Unit declares. Titles and
 * symbol names come from a table indexed by the enum value, with the current driver asked first
 * for a label. A type code is turned into text and takes the same name lookup as a type constant.
 * Tags are weighed separately, by words found in them, and may give no answer.
 */
#include "OrvaneCore/model/PluginType.h"

#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/FourCharCode.h"
#include "OrvaneCore/model/Orvane.h"
#include "platform/text/TextFolding.h"
#include "platform/text/TextTrimming.h"

namespace orvane {

namespace {

// Titles are UTF-8, as they hold accents, and must be read with fromUtf8(); symbol names are plain
// ASCII.
struct Wording {
    const char* title;
    const char* symbolName;
};

// Rows follow the declaration order of Value, from instrument (0) to unknown (10). A type added to
// the enum needs its row at the same place, or the later types take their neighbour's texts.
constexpr std::array<Wording, PluginType::allCases.size()> wordings = {{
    {"Instrument", "pianokeys"},
    {"Effet", "slider.horizontal.3"},
    {"Effet MIDI-contrôlé", "waveform.path.ecg"},
    {"Processeur MIDI", "pianokeys.inverse"},
    {"Générateur", "waveform"},
    {"Mixeur", "slider.vertical.3"},
    {"Panoramique", "dial.medium"},
    {"Convertisseur", "arrow.triangle.2.circlepath"},
    {"Hors-ligne", "clock.arrow.circlepath"},
    {"Sortie", "speaker.wave.2"},
    {"Inconnu", "questionmark.square.dashed"},
}};

// Names are written in lower case because the lookup lower-cases its input; an entry with a
// capital would never match.
struct TypeName {
    const char* name;
    PluginType::Value type;
};

// In the order they are tried; the first match decides.
constexpr TypeName typeNames[] = {
    {"aumu", PluginType::instrument},
    {"auri", PluginType::instrument},
    {"kaudiounittype_musicdevice", PluginType::instrument},
    {"kaudiounittype_remoteinstrument", PluginType::instrument},
    {"aufx", PluginType::effect},
    {"aurx", PluginType::effect},
    {"kaudiounittype_effect", PluginType::effect},
    {"kaudiounittype_remoteeffect", PluginType::effect},
    {"aumf", PluginType::musicEffect},
    {"aurm", PluginType::musicEffect},
    {"kaudiounittype_musiceffect", PluginType::musicEffect},
    {"kaudiounittype_remotemusiceffect", PluginType::musicEffect},
    {"aumi", PluginType::midiProcessor},
    {"kaudiounittype_midiprocessor", PluginType::midiProcessor},
    {"augn", PluginType::generator},
    {"aurg", PluginType::generator},
    {"kaudiounittype_generator", PluginType::generator},
    {"kaudiounittype_remotegenerator", PluginType::generator},
    {"aumx", PluginType::mixer},
    {"aupn", PluginType::panner},
    {"aufc", PluginType::formatConverter},
    {"auol", PluginType::offline},
    {"auou", PluginType::output},
};

constexpr const char* instrumentWords[] = {"synth", "sampler", "instrument", "drum",
                                           "piano", "organ",   "keyboard",   "rompler"};

constexpr const char* effectWords[] = {"effect",    "delay",      "reverb",     "filter",     "dynamics",   "eq",
                                       "equalizer", "distortion", "compressor", "limiter",    "modulation", "chorus",
                                       "flanger",   "phaser",     "pitch",      "saturation", "imaging",    "mastering",
                                       "amp",       "analyzer",   "utility"};

// Finds words inside longer ones too, so "synth" also matches "synthesizer". Short entries
// therefore match widely.
template <std::size_t N> bool containsAny(const QString& text, const char* const (&words)[N]) {
    for (const char* word : words) {
        if (text.contains(QLatin1StringView(word)))
            return true;
    }
    return false;
}

} // namespace

QString PluginType::title() const {
    return QString::fromUtf8(wordings[value_].title);
}

// The driver is asked at each call, so the text follows the current driver; title() fills in when
// it has no name of its own.
QString PluginType::label() const {
    return Orvane::driver()->typeLabel(*this).value_or(title());
}

QString PluginType::symbolName() const {
    return QString::fromLatin1(wordings[value_].symbolName);
}

// " kAudioUnitType_Effect\n" becomes "kaudiounittype_effect" and gives effect. The match is on the
// whole text, and an absent name ends as an empty one, which no entry equals.
PluginType PluginType::fromAUTypeName(const std::optional<QString>& name) {
    const QString text = platform::TextTrimming::trimWhitespaceAndNewlines(name.value_or(QString())).toLower();
    for (const TypeName& entry : typeNames) {
        if (text == QLatin1StringView(entry.name))
            return entry.type;
    }
    return unknown;
}

// Sharing the name lookup also makes codes insensitive to case.
PluginType PluginType::fromAUTypeCode(quint32 code) {
    return fromAUTypeName(fourCharString(code));
}

std::optional<PluginType> PluginType::fromTags(const QStringList& tags) {
    if (tags.isEmpty())
        return std::nullopt;
    QStringList folded;
    for (const QString& tag : tags)
        folded << platform::TextFolding::fold(tag);

    // All tags are searched for instrument words before any effect word counts, so the order of
    // the tags cannot change the answer.
    bool hasInstrumentWord = false;
    for (const QString& tag : folded)
        hasInstrumentWord = hasInstrumentWord || containsAny(tag, instrumentWords);
    // The first effect word settles it: {"delay"} gives effect, {"synth", "delay"} gives none, and
    // {"synth"} passes through to the instrument answer below.
    for (const QString& tag : folded) {
        if (containsAny(tag, effectWords))
            return hasInstrumentWord ? std::nullopt : std::optional<PluginType>(effect);
    }
    return hasInstrumentWord ? std::optional<PluginType>(instrument) : std::nullopt;
}

} // namespace orvane
