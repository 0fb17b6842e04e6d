/*
 * Turns a project's JSON description into a LogicProject and back, and answers a few questions
 * about its tracks. Loading goes from the size-limited file read to fromJson, where one Reader
 * checks the fields, keeps the first error and leaves the default in place for an absent optional
 * field. Tracks are read before the selection, the regions and the deletion question, because
 * those name tracks by number and are checked against the list. A failure anywhere yields no
 * project at all, so callers never see a half-read one. Writing uses the same field names and
 * words that reading accepts.
 */
#include "sim/logic/LogicProject.h"

#include "platform/LimitedFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace orvane::sim::logic {

namespace {

using Kind = LogicProject::Kind;
using Input = LogicProject::Input;

// Serves both directions: Reader::track looks a kind up by its word, tracksJson a word by its
// kind. The second lookup uses its match without testing for the end, so each Kind needs a row
// here.
const std::pair<Kind, const char*> kindNames[] = {
    {Kind::audio, "audio"}, {Kind::softwareInstrument, "softwareInstrument"},
    {Kind::aux, "aux"},     {Kind::output, "output"},
    {Kind::stack, "stack"},
};

// Reads typed fields, failing with the path of the first bad one ("tracks[2].name: …").
class Reader {
public:
    // Empty means no failure so far; fail() relies on that to keep the first message.
    QString error;

    // Always returns false, so that a reader can record the error and give up in one statement. A
    // later call leaves the first message as it is.
    bool fail(const QString& where, const QString& what) {
        if (error.isEmpty())
            error = where + QStringLiteral(": ") + what;
        return false;
    }

    // Every key of `object` must be one of `known`: a misspelt field is an error, not a default.
    bool onlyKeys(const QJsonObject& object, const QString& where, const QStringList& known) {
        // The path of the bad key is built from `where`: "nmae" inside "tracks[0]" is reported as
        // "tracks[0].nmae: unknown field", while at the top level, where `where` is empty, the key
        // stands alone.
        for (const QString& key : object.keys())
            if (!known.contains(key))
                return fail(where.isEmpty() ? key : where + u'.' + key, QStringLiteral("unknown field"));
        return true;
    }

    // An absent key counts as success and leaves `out` untouched, so whatever the caller put there
    // beforehand is the default. The other typed readers below follow the same convention.
    bool string(const QJsonObject& object, const QString& where, const QString& key, QString& out) {
        if (!object.contains(key))
            return true;
        // A JSON null is present but not a string, so it is an error and does not mean "use the
        // default".
        if (!object[key].isString())
            return fail(at(where, key), QStringLiteral("expected a string"));
        out = object[key].toString();
        return true;
    }

    // Only JSON's own true and false pass; 1 or "true" is refused.
    bool boolean(const QJsonObject& object, const QString& where, const QString& key, bool& out) {
        if (!object.contains(key))
            return true;
        if (!object[key].isBool())
            return fail(at(where, key), QStringLiteral("expected true or false"));
        out = object[key].toBool();
        return true;
    }

    // `out` is written only after the value has passed. `minimum` is inclusive and set per field:
    // 1 for a track's number, 0 where zero has a meaning, as for the selection.
    bool integer(const QJsonObject& object, const QString& where, const QString& key, int& out, int minimum) {
        if (!object.contains(key))
            return true;
        const QJsonValue value = object[key];
        const double number = value.toDouble();
        if (!value.isDouble() || number != double(qint64(number)) || number < minimum || number > 1e6)
            return fail(at(where, key), QStringLiteral("expected a whole number from %1 to 1000000").arg(minimum));
        out = int(number);
        return true;
    }

    bool strings(const QJsonObject& object, const QString& where, const QString& key, QStringList& out) {
        if (!object.contains(key))
            return true;
        if (!object[key].isArray())
            return fail(at(where, key), QStringLiteral("expected a list of strings"));
        const QJsonArray array = object[key].toArray();
        // A list that is given replaces the default entirely, even when it is empty. If an element
        // then fails, `out` stays partly filled, which is harmless because fromJson drops the
        // whole project.
        out.clear();
        for (qsizetype index = 0; index < array.size(); ++index) {
            if (!array[index].isString())
                return fail(at(where, key) + QStringLiteral("[%1]").arg(index), QStringLiteral("expected a string"));
            out.append(array[index].toString());
        }
        return true;
    }

    // A list of whole numbers from 1 to 1000000, each `what`.
    bool numbers(const QJsonObject& object, const QString& where, const QString& key, QList<int>& out,
                 const QString& what) {
        if (!object.contains(key))
            return true;
        if (!object[key].isArray())
            return fail(at(where, key), QStringLiteral("expected a list of numbers"));
        const QJsonArray array = object[key].toArray();
        // Unlike strings(), this adds to what `out` already holds. Order and duplicates are kept,
        // and the index of a bad element goes into the error path, as in "tracks[1].members[0]".
        for (qsizetype index = 0; index < array.size(); ++index) {
            const double number = array[index].toDouble();
            if (!array[index].isDouble() || number != double(qint64(number)) || number < 1 || number > 1e6)
                return fail(at(where, key) + QStringLiteral("[%1]").arg(index), QStringLiteral("expected ") + what);
            out.append(int(number));
        }
        return true;
    }

    // Fills `track` from one JSON object. On failure the track may be half filled, so the caller
    // must discard it, as tracks() does.
    bool track(const QJsonValue& value, const QString& where, LogicProject::Track& track) {
        if (!value.isObject())
            return fail(where, QStringLiteral("expected an object"));
        const QJsonObject object = value.toObject();
        if (!onlyKeys(object, where,
                      {"number", "name", "kind", "midiFx", "instrument", "audioFx", "input", "members", "expanded",
                       "midiControlledEffects"}))
            return false;
        // The number is the one required field, since stacks, regions and the selection refer to a
        // track by it. It needs its own test because integer() treats an absent key as success.
        if (!object.contains(QStringLiteral("number")))
            return fail(at(where, QStringLiteral("number")), QStringLiteral("missing"));
        // The defaults are held as words, so an absent field passes through the same checks and
        // mapping below as one that was written out.
        QString kind = QStringLiteral("audio");
        QString input = QStringLiteral("stereo");
        QStringList members;
        // The chain stops at the first reader that fails, so with several bad fields the order
        // here decides which one is reported.
        if (!integer(object, where, QStringLiteral("number"), track.number, 1) ||
            !string(object, where, QStringLiteral("name"), track.name) ||
            !string(object, where, QStringLiteral("kind"), kind) ||
            !strings(object, where, QStringLiteral("midiFx"), track.strip.midiFx) ||
            !string(object, where, QStringLiteral("instrument"), track.strip.instrument) ||
            !strings(object, where, QStringLiteral("audioFx"), track.strip.audioFx) ||
            !string(object, where, QStringLiteral("input"), input) ||
            !boolean(object, where, QStringLiteral("expanded"), track.expanded) ||
            !boolean(object, where, QStringLiteral("midiControlledEffects"), track.midiControlledEffectsInAudioFx))
            return false;
        // The word must match exactly, case included: "Audio" is refused.
        const auto named = std::find_if(std::begin(kindNames), std::end(kindNames),
                                        [&](const auto& entry) { return kind == QLatin1String(entry.second); });
        if (named == std::end(kindNames))
            return fail(at(where, QStringLiteral("kind")),
                        QStringLiteral("expected audio, softwareInstrument, aux, output or stack"));
        track.kind = named->first;
        if (input != QLatin1String("mono") && input != QLatin1String("stereo") && input != QLatin1String("surround"))
            return fail(at(where, QStringLiteral("input")), QStringLiteral("expected mono, stereo or surround"));
        // The check above leaves three possible words, so the last branch can only mean "stereo".
        track.strip.input = input == QLatin1String("mono")       ? Input::mono
                            : input == QLatin1String("surround") ? Input::surround
                                                                 : Input::stereo;
        if (!numbers(object, where, QStringLiteral("members"), track.members, QStringLiteral("a track number")))
            return false;
        // An empty list passes for every kind. It has to, because tracksJson writes "members" for
        // each track, stack or not.
        if (!track.members.isEmpty() && track.kind != Kind::stack)
            return fail(at(where, QStringLiteral("members")), QStringLiteral("only a Track Stack has members"));
        return true;
    }

    // Works in two passes: the first reads the tracks and collects their numbers, the second
    // checks the stacks' members against them. A stack may therefore name a track that comes later
    // in the list. Used for the project's tracks and for each undo step's, and each list is
    // checked on its own.
    bool tracks(const QJsonObject& object, const QString& where, const QString& key, QList<LogicProject::Track>& out) {
        if (!object.contains(key))
            return true;
        if (!object[key].isArray())
            return fail(at(where, key), QStringLiteral("expected a list of tracks"));
        const QJsonArray array = object[key].toArray();
        QSet<int> numbers;
        for (qsizetype index = 0; index < array.size(); ++index) {
            const QString place = at(where, key) + QStringLiteral("[%1]").arg(index);
            LogicProject::Track track;
            // The local variable hides the method of the same name, so the call needs `this->`.
            if (!this->track(array[index], place, track))
                return false;
            // Numbers identify tracks and lookups stop at the first match, so a second track with
            // the same number could never be found. If the fifth track repeats number 3, the error
            // reads "tracks[4].number: track 3 twice".
            if (numbers.contains(track.number))
                return fail(place + QStringLiteral(".number"), QStringLiteral("track %1 twice").arg(track.number));
            numbers.insert(track.number);
            out.append(track);
        }
        // The index in `out` equals the index in the JSON list only because both callers pass an
        // empty list. A member must exist in this same list and must not be the stack itself.
        for (qsizetype index = 0; index < out.size(); ++index)
            for (int member : out[index].members)
                if (!numbers.contains(member) || member == out[index].number)
                    return fail(at(where, key) + QStringLiteral("[%1].members").arg(index),
                                QStringLiteral("no other track %1").arg(member));
        return true;
    }

    // Needs project.tracks to be filled already, since each listed number is looked up there.
    // Without the key the project's default question stays.
    bool deletionQuestion(const QJsonObject& object, LogicProject& project) {
        const QString key = QStringLiteral("deletionQuestion");
        if (!object.contains(key))
            return true;
        if (!object[key].isObject())
            return fail(key, QStringLiteral("expected an object"));
        const QJsonObject question = object[key].toObject();
        LogicProject::DeletionQuestion& out = project.deletionQuestion;
        QString form = QStringLiteral("dialog");
        QString answer;
        if (!onlyKeys(question, key, {"tracks", "form", "answer", "answerAfterMs"}) ||
            !numbers(question, key, QStringLiteral("tracks"), out.tracks, QStringLiteral("a track number")) ||
            !string(question, key, QStringLiteral("form"), form) ||
            !string(question, key, QStringLiteral("answer"), answer) ||
            !integer(question, key, QStringLiteral("answerAfterMs"), out.answerAfterMs, 0))
            return false;
        // as_const keeps the loop from detaching the shared list merely to read it.
        for (int number : std::as_const(out.tracks))
            if (!project.track(number))
                return fail(at(key, QStringLiteral("tracks")), QStringLiteral("no track %1").arg(number));
        if (form != QLatin1String("dialog") && form != QLatin1String("sheet"))
            return fail(at(key, QStringLiteral("form")), QStringLiteral("expected dialog or sheet"));
        out.form = form == QLatin1String("sheet") ? LogicProject::DeletionQuestion::Form::sheet
                                                  : LogicProject::DeletionQuestion::Form::dialog;
        // An empty answer is treated like an absent one: `out.answer` is then left alone.
        // Otherwise it becomes true for "ok" and false for "cancel", so "no answer" and "cancel"
        // remain distinct.
        if (!answer.isEmpty() && answer != QLatin1String("ok") && answer != QLatin1String("cancel"))
            return fail(at(key, QStringLiteral("answer")), QStringLiteral("expected ok or cancel"));
        if (!answer.isEmpty())
            out.answer = answer == QLatin1String("ok");
        return true;
    }

private:
    // Joins a path for error messages: "undo[0]" and "tracks" give "undo[0].tracks"; an empty
    // `where` gives just the key, with no leading dot.
    static QString at(const QString& where, const QString& key) { return where.isEmpty() ? key : where + u'.' + key; }
};

// Writes every field of each track, defaults included, in the words Reader::track accepts. Both
// the current tracks and the copies in the undo history go through it.
QJsonArray tracksJson(const QList<LogicProject::Track>& tracks) {
    QJsonArray array;
    for (const LogicProject::Track& track : tracks) {
        const auto kind = std::find_if(std::begin(kindNames), std::end(kindNames),
                                       [&](const auto& entry) { return entry.first == track.kind; });
        QJsonArray members;
        for (int member : track.members)
            members.append(member);
        array.append(QJsonObject{
            {QStringLiteral("number"), track.number},
            {QStringLiteral("name"), track.name},
            {QStringLiteral("kind"), QLatin1String(kind->second)},
            {QStringLiteral("midiFx"), QJsonArray::fromStringList(track.strip.midiFx)},
            {QStringLiteral("instrument"), track.strip.instrument},
            {QStringLiteral("audioFx"), QJsonArray::fromStringList(track.strip.audioFx)},
            {QStringLiteral("input"), track.strip.input == Input::mono       ? QStringLiteral("mono")
                                      : track.strip.input == Input::surround ? QStringLiteral("surround")
                                                                             : QStringLiteral("stereo")},
            {QStringLiteral("members"), members},
            {QStringLiteral("expanded"), track.expanded},
            {QStringLiteral("midiControlledEffects"), track.midiControlledEffectsInAudioFx},
        });
    }
    return array;
}

} // namespace

// `error` may be null; the outcome is then known only from the empty result. Errors from reading
// and from parsing both get the path in front, for example "song.json: tracks[2].name: expected a
// string".
std::optional<LogicProject> LogicProject::load(const QString& path, QString* error) {
    platform::LimitedFile::Failure failure{};
    const auto bytes = platform::LimitedFile::read(path, maxFileBytes, &failure);
    if (!bytes) {
        if (error) {
            // Indexed by the numeric value of LimitedFile::Failure, so the texts must stay in the
            // order of that enum, one for each value. The size is spelled out here and does not
            // follow maxFileBytes by itself.
            static const char* const why[] = {"no such file", "not a regular file", "permission denied",
                                              "larger than 1 MiB", "unreadable"};
            *error = path + QStringLiteral(": ") + QString::fromLatin1(why[int(failure)]);
        }
        return std::nullopt;
    }
    auto project = fromJson(*bytes, error);
    if (!project && error)
        *error = path + QStringLiteral(": ") + *error;
    return project;
}

std::optional<LogicProject> LogicProject::fromJson(const QByteArray& json, QString* error) {
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parse);
    Reader reader;
    LogicProject project;
    // Reader::tracks appends and leaves the list alone when the key is absent. Clearing first
    // means that JSON without "tracks" gives a project with none, and that error indexes match the
    // JSON.
    project.tracks.clear();
    // Run on the spot, so that each early return inside ends at the single place below that hands
    // the error over.
    const bool read = [&] {
        if (parse.error != QJsonParseError::NoError)
            return reader.fail(QStringLiteral("offset %1").arg(parse.offset), parse.errorString());
        if (!document.isObject())
            return reader.fail(QStringLiteral("project"), QStringLiteral("expected an object"));
        const QJsonObject object = document.object();
        if (!reader.onlyKeys(object, {},
                             {"name", "saved", "language", "tracks", "selected", "browser", "mixer", "undo",
                              "mainWindow", "commands", "regions", "numbering", "deletionQuestion"}))
            return false;
        // Starts from the default project's own language, so an absent field goes through the same
        // lookup as a given one.
        QString language = LogicTexts::code(project.language);
        if (!reader.string(object, {}, QStringLiteral("name"), project.name) ||
            !reader.boolean(object, {}, QStringLiteral("saved"), project.saved) ||
            !reader.string(object, {}, QStringLiteral("language"), language) ||
            !reader.tracks(object, {}, QStringLiteral("tracks"), project.tracks) ||
            !reader.boolean(object, {}, QStringLiteral("browser"), project.browserShown) ||
            !reader.boolean(object, {}, QStringLiteral("mixer"), project.mixerShown) ||
            !reader.strings(object, {}, QStringLiteral("commands"), project.commands))
            return false;
        const auto code = LogicTexts::language(language);
        if (!code)
            return reader.fail(QStringLiteral("language"), QStringLiteral("expected en, fr, de, es or it"));
        project.language = *code;
        // Without "selected" the first track is selected: for tracks numbered 4 and 7 that is 4.
        // An empty list gives 0, which stands for no selection and is also accepted when written
        // explicitly. The default must be set before the read, which overwrites it only if the key
        // is present.
        project.selected = project.tracks.isEmpty() ? 0 : project.tracks.first().number;
        if (!reader.integer(object, {}, QStringLiteral("selected"), project.selected, 0))
            return false;
        if (project.selected != 0 && !project.track(project.selected))
            return reader.fail(QStringLiteral("selected"), QStringLiteral("no track %1").arg(project.selected));
        if (object.contains(QStringLiteral("mainWindow"))) {
            const QJsonArray frame = object[QStringLiteral("mainWindow")].toArray();
            // all_of is true for an empty list, so the length is tested separately. The position
            // may be negative or fractional; width and height must be above zero.
            const bool numbers =
                std::all_of(frame.begin(), frame.end(), [](const QJsonValue& v) { return v.isDouble(); });
            if (!object[QStringLiteral("mainWindow")].isArray() || frame.size() != 4 || !numbers ||
                frame[2].toDouble() <= 0 || frame[3].toDouble() <= 0)
                return reader.fail(QStringLiteral("mainWindow"), QStringLiteral("expected [x, y, width, height]"));
            project.mainWindow =
                QRectF(frame[0].toDouble(), frame[1].toDouble(), frame[2].toDouble(), frame[3].toDouble());
        }
        if (object.contains(QStringLiteral("regions"))) {
            if (!object[QStringLiteral("regions")].isObject())
                return reader.fail(QStringLiteral("regions"), QStringLiteral("expected bars by track number"));
            const QJsonObject lanes = object[QStringLiteral("regions")].toObject();
            // JSON keys are strings, so the track's number is parsed from the key: "3": [1, 5]
            // puts bars 1 and 5 on track 3. A key such as "3x" fails the conversion and gets the
            // same error as an unknown track.
            for (auto lane = lanes.begin(); lane != lanes.end(); ++lane) {
                bool whole = false;
                const int number = lane.key().toInt(&whole);
                if (!whole || !project.track(number))
                    return reader.fail(QStringLiteral("regions.") + lane.key(), QStringLiteral("no such track"));
                QList<int> bars;
                if (!reader.numbers(lanes, QStringLiteral("regions"), lane.key(), bars,
                                    QStringLiteral("a bar from 1 to 1000000")))
                    return false;
                project.regions.insert(number, bars);
            }
        }
        QString numbering = QStringLiteral("own");
        if (!reader.string(object, {}, QStringLiteral("numbering"), numbering))
            return false;
        if (numbering != QLatin1String("own") && numbering != QLatin1String("place"))
            return reader.fail(QStringLiteral("numbering"), QStringLiteral("expected own or place"));
        project.numberedByPlace = numbering == QLatin1String("place");
        if (!reader.deletionQuestion(object, project))
            return false;
        if (object.contains(QStringLiteral("undo"))) {
            if (!object[QStringLiteral("undo")].isArray())
                return reader.fail(QStringLiteral("undo"), QStringLiteral("expected a list of steps"));
            const QJsonArray steps = object[QStringLiteral("undo")].toArray();
            for (qsizetype index = 0; index < steps.size(); ++index) {
                const QString where = QStringLiteral("undo[%1]").arg(index);
                if (!steps[index].isObject())
                    return reader.fail(where, QStringLiteral("expected an object"));
                const QJsonObject step = steps[index].toObject();
                UndoEntry entry;
                if (!reader.onlyKeys(step, where, {"action", "tracks"}) ||
                    !reader.string(step, where, QStringLiteral("action"), entry.action))
                    return false;
                // An absent "tracks" leaves tracksBefore unset, which differs from an empty list,
                // stored as a copy holding no tracks. toJson keeps that difference.
                if (step.contains(QStringLiteral("tracks"))) {
                    QList<Track> before;
                    if (!reader.tracks(step, where, QStringLiteral("tracks"), before))
                        return false;
                    entry.tracksBefore = before;
                }
                project.undoHistory.append(entry);
            }
        }
        return true;
    }();
    // Each false returned above comes from fail(), directly or through a reader, so reader.error
    // holds a message here.
    if (!read) {
        if (error)
            *error = reader.error;
        return std::nullopt;
    }
    return project;
}

// Values that are optional in memory are left out when unset, namely an undo step's tracks and the
// question's answer; everything else is written even when it equals the default.
QByteArray LogicProject::toJson() const {
    QJsonArray undo;
    for (const UndoEntry& entry : undoHistory) {
        QJsonObject step{{QStringLiteral("action"), entry.action}};
        if (entry.tracksBefore)
            step.insert(QStringLiteral("tracks"), tracksJson(*entry.tracksBefore));
        undo.append(step);
    }
    QJsonObject lanes;
    for (auto lane = regions.cbegin(); lane != regions.cend(); ++lane) {
        QJsonArray bars;
        for (int bar : lane.value())
            bars.append(bar);
        lanes.insert(QString::number(lane.key()), bars);
    }
    QJsonArray marked;
    for (int number : deletionQuestion.tracks)
        marked.append(number);
    QJsonObject question{
        {QStringLiteral("tracks"), marked},
        {QStringLiteral("form"),
         deletionQuestion.form == DeletionQuestion::Form::sheet ? QStringLiteral("sheet") : QStringLiteral("dialog")},
        {QStringLiteral("answerAfterMs"), deletionQuestion.answerAfterMs},
    };
    // Leaving the key out is how an unset answer is written; reading it back then leaves the
    // answer at its default.
    if (deletionQuestion.answer)
        question.insert(QStringLiteral("answer"),
                        *deletionQuestion.answer ? QStringLiteral("ok") : QStringLiteral("cancel"));
    const QJsonObject object{
        {QStringLiteral("name"), name},
        {QStringLiteral("saved"), saved},
        {QStringLiteral("language"), LogicTexts::code(language)},
        {QStringLiteral("tracks"), tracksJson(tracks)},
        {QStringLiteral("selected"), selected},
        {QStringLiteral("browser"), browserShown},
        {QStringLiteral("mixer"), mixerShown},
        {QStringLiteral("undo"), undo},
        {QStringLiteral("commands"), QJsonArray::fromStringList(commands)},
        {QStringLiteral("regions"), lanes},
        {QStringLiteral("numbering"), numberedByPlace ? QStringLiteral("place") : QStringLiteral("own")},
        {QStringLiteral("deletionQuestion"), question},
        {QStringLiteral("mainWindow"),
         QJsonArray{mainWindow.x(), mainWindow.y(), mainWindow.width(), mainWindow.height()}},
    };
    return QJsonDocument(object).toJson();
}

// With the name "Demo", the title starts with "Demo.logicx - " once saved and "Demo - " before,
// followed by the word for tracks in the project's language.
QString LogicProject::mainWindowTitle() const {
    return name + (saved ? QStringLiteral(".logicx - ") : QStringLiteral(" - ")) +
           LogicTexts::text(LogicTexts::Text::tracks, language);
}

// Searches by the track's own number, not by its place in the list, and returns null if there is
// none. The pointer goes into `tracks`, so it must not be kept across a change to that list.
const LogicProject::Track* LogicProject::track(int number) const {
    for (const Track& track : tracks)
        if (track.number == number)
            return &track;
    return nullptr;
}

LogicProject::Track* LogicProject::track(int number) {
    // Through a non-const iteration: the list detaches from the copies the undo history keeps.
    for (Track& track : tracks)
        if (track.number == number)
            return &track;
    return nullptr;
}

// The hidden numbers are gathered before anything is listed, so a stack hides its members even if
// they come before it. With tracks 1 to 4, where 1 is a collapsed stack of 2 and 3, the result is
// 1 and 4, in project order.
QList<int> LogicProject::visibleTracks() const {
    QSet<int> hidden;
    for (const Track& track : tracks)
        if (track.kind == Kind::stack && !track.expanded)
            for (int member : track.members)
                hidden.insert(member);
    QList<int> visible;
    for (const Track& track : tracks)
        if (!hidden.contains(track.number))
            visible.append(track.number);
    return visible;
}

// Gives the number to display, which is not always the one that track() takes. When numbering by
// place, tracks numbered 4, 7 and 9 show as 1, 2 and 3; members of collapsed stacks count too,
// since the whole list is used.
int LogicProject::shownNumber(int number) const {
    if (!numberedByPlace)
        return number;
    const auto place =
        std::find_if(tracks.cbegin(), tracks.cend(), [number](const Track& track) { return track.number == number; });
    // A number that matches no track is returned unchanged.
    return place == tracks.cend() ? number : int(place - tracks.cbegin()) + 1;
}

} // namespace orvane::sim::logic
