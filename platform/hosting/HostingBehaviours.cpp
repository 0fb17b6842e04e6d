/*
 * The JSON is loaded as a whole and only its top-level object is kept; a unit's entry is decoded
 * each time behaviour() is asked for it. Decoding has no failure path: a missing key or a value of
 * the wrong type leaves the default. Only a file that cannot be read, or does not hold a JSON
 * object, is turned down as a whole.
 */
#include "platform/hosting/HostingBehaviours.h"

#include "platform/LimitedFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>

namespace orvane::platform::hosting {

namespace {

// Any value that is not an object with a numeric `delay` gives 0. A delay of 2.5 stays 2.5, 90
// becomes 60 and -1 becomes 0.
double delayOf(const QJsonValue& value) {
    const double seconds = value.toObject().value(QStringLiteral("delay")).toDouble();
    // At most a minute: the file is outside input too.
    return qBound(0.0, seconds, 60.0);
}

} // namespace

// Within a format every set field must match, while one matching format is enough. A format with
// only the rate 96000 refuses that rate on both buses at any channel count. Rates are compared
// exactly.
bool UnitBehaviour::refuses(const QString& bus, double rate, int channels) const {
    for (const Format& format : refusedFormats) {
        if ((!format.bus || *format.bus == bus) && (!format.rate || *format.rate == rate) &&
            (!format.channels || *format.channels == channels))
            return true;
    }
    return false;
}

HostingBehaviours HostingBehaviours::fromEnvironment() {
    const QString path = qEnvironmentVariable("ORVANE_HOSTING_BEHAVIOUR");
    // An unset variable and an empty one read alike, and neither prints the message below.
    if (path.isEmpty())
        return {};
    if (const auto bytes = LimitedFile::read(path, fileLimit)) {
        if (auto behaviours = parse(*bytes))
            return *behaviours;
    }
    std::fprintf(stderr,
                 "AUHostingService : fichier de comportements illisible (%s), tous les plugins se "
                 "comportent normalement.\n",
                 path.toLocal8Bit().constData());
    return {};
}

std::optional<HostingBehaviours> HostingBehaviours::parse(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // An array at the top is valid JSON, but has no keys to find units by.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    HostingBehaviours behaviours;
    behaviours.entries_ = document.object();
    return behaviours;
}

UnitBehaviour HostingBehaviours::behaviour(const QString& key) const {
    UnitBehaviour behaviour;
    // An unknown key gives an empty object, in which the lookups below find nothing, so the unit
    // keeps its defaults.
    const QJsonObject entry = entries_.value(key).toObject();
    const QJsonValue instantiate = entry.value(QStringLiteral("instantiate"));
    // The value is either a word or an object holding `refuse` or `delay`; `refuse` wins if both
    // are there. An unknown word reaches the last branch, where its delay is 0, and the unit
    // answers normally.
    if (instantiate == QStringLiteral("hang")) {
        behaviour.instantiation = UnitBehaviour::Instantiation::hang;
    } else if (instantiate == QStringLiteral("crash")) {
        behaviour.instantiation = UnitBehaviour::Instantiation::crash;
    } else if (instantiate.toObject().contains(QStringLiteral("refuse"))) {
        const QJsonObject refusal = instantiate.toObject().value(QStringLiteral("refuse")).toObject();
        behaviour.instantiation = UnitBehaviour::Instantiation::refuse;
        // Without a whole number here the code is -3000, the status the service also gives for a
        // component it does not know.
        behaviour.refusalCode = refusal.value(QStringLiteral("code")).toInt(-3000);
        behaviour.refusalText = refusal.value(QStringLiteral("text")).toString();
    } else {
        behaviour.instantiationDelay = delayOf(instantiate);
    }
    const QJsonValue view = entry.value(QStringLiteral("view"));
    if (view == QStringLiteral("none"))
        behaviour.view = UnitBehaviour::View::none;
    else if (view == QStringLiteral("blank"))
        behaviour.view = UnitBehaviour::View::blank;
    else if (view == QStringLiteral("crash"))
        behaviour.view = UnitBehaviour::View::crash;
    else
        behaviour.viewDelay = delayOf(view);
    // An empty array still sets the optional: the unit then declares an empty list, which differs
    // from declaring nothing.
    if (entry.value(QStringLiteral("capabilities")).isArray()) {
        QList<int> values;
        for (const QJsonValue& value : entry.value(QStringLiteral("capabilities")).toArray())
            values.append(value.toInt());
        behaviour.capabilities = values;
    }
    // Both counts follow one rule through pointers to their fields: 20 becomes 16, 0 is kept as a
    // real count, and a value that is not a number leaves the choice to the service.
    for (const auto& [name, field] : {std::pair{QStringLiteral("inputBuses"), &behaviour.inputBuses},
                                      std::pair{QStringLiteral("outputBuses"), &behaviour.outputBuses}}) {
        const QJsonValue value = entry.value(name);
        if (value.isDouble())
            *field = qBound(0, value.toInt(), 16);
    }
    for (const QJsonValue& value : entry.value(QStringLiteral("refusedFormats")).toArray()) {
        const QJsonObject object = value.toObject();
        // Fields not given stay unset: a rate of 44100 with 1 channel and no bus refuses mono at
        // that rate on input and output alike.
        UnitBehaviour::Format format;
        if (object.value(QStringLiteral("bus")).isString())
            format.bus = object.value(QStringLiteral("bus")).toString();
        if (object.value(QStringLiteral("rate")).isDouble())
            format.rate = object.value(QStringLiteral("rate")).toDouble();
        if (object.value(QStringLiteral("channels")).isDouble())
            format.channels = object.value(QStringLiteral("channels")).toInt();
        behaviour.refusedFormats.append(format);
    }
    return behaviour;
}

} // namespace orvane::platform::hosting
