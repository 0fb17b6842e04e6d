// The projects the simulated Logic opens when given none, and those its tests and benchmarks
// start from.

#include "sim/logic/LogicProject.h"

#include <utility>

namespace orvane::sim::logic {

namespace {

using Kind = LogicProject::Kind;
using Input = LogicProject::Input;

// Leaves the stack fields at their defaults, so callers fill in `members` and `expanded`
// afterwards. An omitted strip is empty and stereo, but a strip written out with `{}` as its input
// gets the first enumerator, mono, as "Kick" in demo() does.
LogicProject::Track makeTrack(int number, const QString& name, Kind kind, LogicProject::Strip strip = {}) {
    LogicProject::Track track;
    track.number = number;
    track.name = name;
    track.kind = kind;
    track.strip = std::move(strip);
    return track;
}

} // namespace

// Keeps the default name "Démo", since only the language, the tracks and the selection are set
// here.
LogicProject LogicProject::demo(LogicTexts::Language language) {
    LogicProject project;
    project.language = language;
    project.tracks = {
        makeTrack(1, QStringLiteral("Basse"), Kind::softwareInstrument,
                  {{}, QStringLiteral("Alchemy"), {QStringLiteral("Compressor")}, Input::stereo}),
        makeTrack(2, QStringLiteral("Voix"), Kind::audio, {{}, {}, {QStringLiteral("Channel EQ")}, Input::mono}),
        makeTrack(3, QStringLiteral("Batterie"), Kind::stack),
        makeTrack(4, QStringLiteral("Kick"), Kind::softwareInstrument,
                  {{}, QStringLiteral("Drum Kit Designer"), {}, {}}),
        makeTrack(5, QStringLiteral("Caisse claire"), Kind::audio),
        makeTrack(6, QStringLiteral("Réverbe"), Kind::aux, {{}, {}, {QStringLiteral("ChromaVerb")}, Input::stereo}),
        makeTrack(7, QStringLiteral("Stereo Out"), Kind::output),
    };
    // The index is a place in the list while `members` holds track numbers: tracks[2] is track 3,
    // "Batterie", and its members are tracks 4 and 5, "Kick" and "Caisse claire". Inserting a
    // track above means changing both.
    project.tracks[2].members = {4, 5};
    project.tracks[2].expanded = true;
    project.selected = 1;
    return project;
}

// The stack's `expanded` stays false, so its two sub-tracks exist in the list without showing a
// header.
LogicProject LogicProject::drumStack(LogicTexts::Language language) {
    LogicProject project;
    project.name = QStringLiteral("Rythmes");
    project.language = language;
    project.tracks = {
        makeTrack(1, QStringLiteral("Basse"), Kind::softwareInstrument,
                  {{}, QStringLiteral("Alchemy"), {QStringLiteral("Compressor")}, Input::stereo}),
        makeTrack(2, QStringLiteral("Drum Machine"), Kind::stack,
                  {{}, QStringLiteral("Drum Machine Designer"), {}, Input::stereo}),
        makeTrack(3, QStringLiteral("Kick"), Kind::softwareInstrument, {{}, QStringLiteral("Quick Sampler"), {}, {}}),
        makeTrack(4, QStringLiteral("Snare"), Kind::softwareInstrument, {{}, QStringLiteral("Quick Sampler"), {}, {}}),
        makeTrack(5, QStringLiteral("Voix"), Kind::audio, {{}, {}, {QStringLiteral("Channel EQ")}, Input::mono}),
        makeTrack(6, QStringLiteral("Stereo Out"), Kind::output),
    };
    project.tracks[1].members = {3, 4};
    // Keyed by track number, not index: track 2 has regions over bars 1 to 2 and 5 to 6.
    project.regions = {{2, {1, 5}}};
    project.selected = 2;
    // Places and own numbers agree at the start: "Voix" is 5 either way, because the hidden
    // sub-tracks 3 and 4 count.
    project.numberedByPlace = true;
    return project;
}

LogicProject LogicProject::manyTracks(int count, LogicTexts::Language language) {
    LogicProject project;
    project.name = QStringLiteral("Grand");
    project.language = language;
    const QStringList effects{QStringLiteral("Channel EQ"), QStringLiteral("Compressor"), QStringLiteral("ChromaVerb"),
                              QStringLiteral("Tape Delay"), QStringLiteral("Chorus"),     QStringLiteral("Gain"),
                              QStringLiteral("Limiter"),    QStringLiteral("Noise Gate")};
    // Numbers start at 1 because 0 means no selection. A count of zero or less adds no track.
    for (int number = 1; number <= count; ++number)
        project.tracks << makeTrack(number, QStringLiteral("Piste %1").arg(number), Kind::softwareInstrument,
                                    {{}, QStringLiteral("Alchemy"), effects, Input::stereo});
    // Track 1 exists only when the loop ran; otherwise nothing is selected.
    project.selected = count > 0 ? 1 : 0;
    project.mixerShown = true;
    return project;
}

} // namespace orvane::sim::logic
