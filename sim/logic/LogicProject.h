#pragma once
// What the simulated Logic has open: the project, its tracks and their channel strips, the
// selection, the interface language, which panels show, the undo history and where the main
// window lies. Built in code by tests, or read from a JSON file by the program.

#include "sim/app/ScreenLayout.h"
#include "sim/logic/LogicTexts.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::sim::logic {

class LogicProject {
public:
    enum class Kind { audio, softwareInstrument, aux, output, stack };
    // A surround track's channels are laid out 5.1.
    enum class Input { mono, stereo, surround };

    // Each slot list holds the loaded plug-ins top to bottom; an empty name is an empty slot left
    // between two plug-ins. Logic shows one more empty slot below the last one.
    struct Strip {
        QStringList midiFx;
        // Empty when no instrument is loaded.
        QString instrument;
        QStringList audioFx;
        Input input = Input::stereo;
        bool operator==(const Strip&) const = default;
    };

    struct Track {
        int number = 0;
        QString name;
        Kind kind = Kind::audio;
        Strip strip;
        // For a Track Stack: the numbers of its member tracks, shown below it while expanded.
        QList<int> members;
        bool expanded = false;
        // Its Audio FX menu offers the MIDI-controlled effects too, as Logic does on some tracks.
        bool midiControlledEffectsInAudioFx = false;
        bool operator==(const Track&) const = default;
    };

    // One step of the history: what Edit › Undo names, and the tracks as they were before it
    // (none when undoing it changes nothing the simulation models).
    struct UndoEntry {
        QString action;
        std::optional<QList<Track>> tracksBefore;
        bool operator==(const UndoEntry&) const = default;
    };

    // Logic's question before a track is deleted: the tracks it asks about, how it shows, and the
    // user at the screen who answers it.
    struct DeletionQuestion {
        enum class Form { dialog, sheet };
        // The tracks marked to confirm.
        QList<int> tracks;
        // A window of its own, or a sheet of the main window.
        Form form = Form::dialog;
        // The user's answer (true: OK) and how long after the question it comes; none: nobody answers.
        std::optional<bool> answer;
        int answerAfterMs = 0;
        bool operator==(const DeletionQuestion&) const = default;
    };

    // The largest project file read.
    static constexpr qint64 maxFileBytes = 1024 * 1024;

    QString name = QStringLiteral("Démo");
    // Saved under its name, as a project file: the main window's title carries "<name>.logicx";
    // a new project's carries its name alone.
    bool saved = false;
    QList<Track> tracks;
    // The selected track's number; 0 when none is.
    int selected = 0;
    LogicTexts::Language language = LogicTexts::Language::fr;
    bool browserShown = false;
    bool mixerShown = false;
    // The regions of the tracks' lanes by track number, each region by the bar it begins at (it
    // lasts two bars); a track without regions has no lane.
    QMap<int, QList<int>> regions;
    QList<UndoEntry> undoHistory;
    // The menu commands pressed, oldest first, by menu and item: "track/newSoftwareInstrumentTrack".
    QStringList commands;
    QRectF mainWindow{ScreenLayout::dawMainWindow};
    DeletionQuestion deletionQuestion;
    // What the headers number: each track by its own number (by default), or by its place among
    // all the tracks, hidden sub-tracks counted, as Logic renumbers after a creation or a deletion.
    bool numberedByPlace = false;

    // A small project of each kind of track, with a stack of two members, in `language`.
    static LogicProject demo(LogicTexts::Language language = LogicTexts::Language::fr);
    // A collapsed Drum Machine Designer stack "Drum Machine" (track 2, selected, two regions on
    // its main lane) of two sub-tracks between "Basse" and "Voix", numbered by place, in `language`.
    static LogicProject drumStack(LogicTexts::Language language = LogicTexts::Language::fr);
    // `count` software-instrument tracks "Piste 1"… with an instrument and eight effects each,
    // the Mixer shown: a large interface for the walks.
    static LogicProject manyTracks(int count, LogicTexts::Language language = LogicTexts::Language::fr);

    // None, with `error` saying what is wrong and where, for a file that is missing, not a regular
    // file, larger than maxFileBytes, not JSON, or with a field of the wrong type or meaning.
    static std::optional<LogicProject> load(const QString& path, QString* error);
    static std::optional<LogicProject> fromJson(const QByteArray& json, QString* error);
    // The project in the form fromJson reads back.
    QByteArray toJson() const;

    // "Démo - Pistes" in the project's language; "Démo.logicx - Pistes" once saved.
    QString mainWindowTitle() const;

    const Track* track(int number) const;
    Track* track(int number);
    // The tracks whose headers show, top to bottom: members of a collapsed stack do not.
    QList<int> visibleTracks() const;
    // The number track `number`'s header shows.
    int shownNumber(int number) const;

    bool operator==(const LogicProject&) const = default;
};

} // namespace orvane::sim::logic
