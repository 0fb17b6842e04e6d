/*
 * Turns one line of JSON into a LiveState, all or nothing: the first value that does not fit ends
 * the parse, and no partly filled state comes out. parse() checks the outer object and hands the
 * tracks, the window's frame and the behaviour to helpers, whose empty optional means a refusal
 * that parse() puts into words. Optional keys that are missing leave the defaults in place, and
 * unknown keys are ignored.
 */
#include "sim/live/launcher/LiveState.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace orvane::sim::live {

namespace {

// JSON has a single number type, so whole numbers are told by a round trip: 3 and 3.0 pass, while
// toInteger() gives 0 for 3.5 and the comparison fails. A missing key is undefined, not a double,
// and fails too.
bool isInteger(const QJsonValue& value) {
    return value.isDouble() && value.toDouble() == double(value.toInteger());
}

std::optional<LiveState::Device> deviceOf(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    // toObject() gives an empty object for any other type, so the keys may be looked up before
    // isObject() is tested. All five fields are required.
    if (!value.isObject() || !isInteger(object.value("id")) || !object.value("name").isString() ||
        !isInteger(object.value("type")) || !object.value("class_name").isString() ||
        !object.value("collapsed").isBool())
        return std::nullopt;
    return LiveState::Device{object.value("id").toInteger(), object.value("name").toString(),
                             object.value("type").toInt(), object.value("class_name").toString(),
                             object.value("collapsed").toBool()};
}

std::optional<LiveState::Track> trackOf(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    // A missing kind, or one that is not a string, reads as an empty string and is refused with
    // the unknown kinds.
    const QString kind = object.value("kind").toString();
    if (!value.isObject() || !object.value("name").isString() || (kind != "midi" && kind != "audio") ||
        !object.value("devices").isArray())
        return std::nullopt;
    LiveState::Track track{object.value("name").toString(), kind == "midi", {}};
    for (const QJsonValue& entry : object.value("devices").toArray()) {
        // One bad device refuses its track, and through parse() the whole state.
        const auto device = deviceOf(entry);
        if (!device)
            return std::nullopt;
        track.devices.append(*device);
    }
    return track;
}

std::optional<QRect> windowOf(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    for (const char* key : {"x", "y", "width", "height"})
        if (!isInteger(object.value(key)))
            return std::nullopt;
    // toInt() gives 0 for a number beyond the range of int, so an oversized width or height fails
    // the minimum below. The limits themselves are accepted: 200 by 150 and 16384 by 16384 both
    // pass.
    const QRect frame(object.value("x").toInt(), object.value("y").toInt(), object.value("width").toInt(),
                      object.value("height").toInt());
    // A window Qt can make and a screen can hold.
    if (frame.width() < 200 || frame.height() < 150 || frame.width() > 16384 || frame.height() > 16384)
        return std::nullopt;
    return frame;
}

// At most a minute: a time the launcher's timers and the tree's waits can hold.
std::optional<int> millisecondsOf(const QJsonValue& value) {
    // isInteger() has to come first: toInteger() turns 3.5 into 0, which would pass the range
    // test. Both 0 and 60000 are accepted, so the toInt() below cannot overflow.
    if (!isInteger(value) || value.toInteger() < 0 || value.toInteger() > 60000)
        return std::nullopt;
    return value.toInt();
}

std::optional<LiveState::Behaviour> behaviourOf(const QJsonValue& value) {
    LiveState::Behaviour behaviour;
    // No behaviour at all means the defaults, which is a success; the empty optional is kept for a
    // value that is present and wrong.
    if (value.isNull() || value.isUndefined())
        return behaviour;
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    // Each row ties a JSON key to a field of the local `behaviour`, and the loop writes through
    // the pointer. A further flag needs only its row here.
    const std::pair<const char*, bool*> flags[] = {{"ax_device_titles", &behaviour.deviceTitles},
                                                   {"ax_device_identifiers", &behaviour.deviceIdentifiers},
                                                   {"ax_track_view_identifier", &behaviour.zoneIdentifier},
                                                   {"ax_windows", &behaviour.windows},
                                                   {"auto_open_plugin_windows", &behaviour.autoOpenPluginWindows}};
    for (const auto& [key, flag] : flags) {
        const QJsonValue entry = object.value(key);
        if (entry.isUndefined())
            continue;
        // An explicit null is not undefined, so it gets this far and is refused; only a missing
        // key keeps the default.
        if (!entry.isBool())
            return std::nullopt;
        *flag = entry.toBool();
    }
    const std::pair<const char*, int*> times[] = {{"ax_response_ms", &behaviour.responseMilliseconds},
                                                  {"plugin_window_delay_ms", &behaviour.pluginWindowDelayMilliseconds}};
    for (const auto& [key, time] : times) {
        const QJsonValue entry = object.value(key);
        if (entry.isUndefined())
            continue;
        const auto milliseconds = millisecondsOf(entry);
        if (!milliseconds)
            return std::nullopt;
        *time = *milliseconds;
    }
    // Null is refused here as well, since windowOf() finds no numbers in it, whereas parse() takes
    // a null "window" as none given.
    if (const QJsonValue frame = object.value("window_on_load"); !frame.isUndefined()) {
        behaviour.windowOnLoad = windowOf(frame);
        if (!behaviour.windowOnLoad)
            return std::nullopt;
    }
    return behaviour;
}

} // namespace

// The class name alone decides, compared exactly and with case; neither the device's name nor its
// `type` plays a part.
bool LiveState::Device::isPlugin() const {
    return className == QLatin1String("PluginDevice") || className == QLatin1String("AuPluginDevice");
}

const LiveState::Track* LiveState::selectedTrack() const {
    // An index outside the list gives null, so callers must test the result. The pointer goes into
    // `tracks` and holds only until that list changes.
    return selected >= 0 && selected < tracks.size() ? &tracks[selected] : nullptr;
}

QString LiveState::windowTitle() const {
    return (setName.isEmpty() ? QStringLiteral("Sans titre") : setName) + QStringLiteral(" - Ableton Live 12 Suite");
}

std::optional<LiveState> LiveState::parse(const QByteArray& line, QString* error) {
    // Stores the reason if the caller wants one and returns the empty optional, so that a failing
    // check can end with a single return. On success *error is left as it was.
    const auto refuse = [error](const QString& why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QJsonParseError parsing{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &parsing);
    if (parsing.error != QJsonParseError::NoError)
        return refuse(QStringLiteral("JSON illisible (%1)").arg(parsing.errorString()));
    const QJsonObject object = document.object();
    if (!document.isObject() || !object.value("tracks").isArray() || !object.value("views").isArray())
        return refuse(QStringLiteral("ni pistes ni vues"));
    LiveState state;
    if (object.value("set").isString())
        state.setName = object.value("set").toString();
    else if (!object.value("set").isNull() && !object.value("set").isUndefined())
        return refuse(QStringLiteral("nom du Set invalide"));
    if (!object.value("window").isNull() && !object.value("window").isUndefined()) {
        state.window = windowOf(object.value("window"));
        if (!state.window)
            return refuse(QStringLiteral("place de la fenêtre invalide"));
    }
    const auto behaviour = behaviourOf(object.value("behaviour"));
    if (!behaviour)
        return refuse(QStringLiteral("comportement de la fenêtre invalide"));
    state.behaviour = *behaviour;
    // The order of the array is kept, because "selected" is an index into it.
    for (const QJsonValue& entry : object.value("tracks").toArray()) {
        const auto track = trackOf(entry);
        if (!track)
            return refuse(QStringLiteral("piste invalide"));
        state.tracks.append(*track);
    }
    for (const QJsonValue& view : object.value("views").toArray()) {
        if (!view.isString())
            return refuse(QStringLiteral("vue invalide"));
        state.views.append(view.toString());
    }
    const QJsonValue selected = object.value("selected");
    // Read after the tracks, as the index is checked against their count: with three tracks 0 to 2
    // pass, while -1, 3 and 1.5 are refused. Null or a missing key leaves the default selection.
    if (isInteger(selected) && selected.toInteger() >= 0 && selected.toInteger() < state.tracks.size())
        state.selected = selected.toInt();
    else if (!selected.isNull() && !selected.isUndefined())
        return refuse(QStringLiteral("piste choisie invalide"));
    return state;
}

} // namespace orvane::sim::live
