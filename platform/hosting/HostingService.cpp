/*
 * Answers requests one at a time over a file descriptor, on behalf of simulated audio units. The
 * constructor builds the table of known components; run() then reads a JSON frame, answer() routes
 * it by its `op`, and the reply goes back under the request's id. `instantiate` has to come first:
 * it creates a numbered unit with its own copy of component and behaviour, which the other
 * operations look up until `dispose`. An empty optional in place of a reply means that the service
 * falls silent for good.
 */
#include "platform/hosting/HostingService.h"

#include "platform/AudioUnitHostingFrames.h"
#include "platform/LinuxComponentRegistry.h"
#include "platform/hosting/SimulatedUnitPanel.h"

#include <QBuffer>
#include <QJsonArray>
#include <chrono>
#include <csignal>
#include <thread>

namespace orvane::platform::hosting {

namespace {

constexpr int formatNotSupported = -10868;
constexpr int invalidElement = -10877;

// The high byte comes first, so 0x61756678 gives "aufx". A byte outside printable ASCII becomes
// '?', which keeps the text at four characters.
QString fourCharacters(quint32 code) {
    QString text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = char((code >> shift) & 0xff);
        text.append(c >= 0x20 && c < 0x7f ? QChar::fromLatin1(c) : QLatin1Char('?'));
    }
    return text;
}

QString keyOf(quint32 type, quint32 subtype, quint32 manufacturer) {
    return fourCharacters(type) + QLatin1Char('/') + fourCharacters(subtype) + QLatin1Char('/') +
           fourCharacters(manufacturer);
}

QString typeLabel(const QString& type) {
    if (type == QLatin1String("aumu"))
        return QStringLiteral("Instrument");
    if (type == QLatin1String("aumi"))
        return QStringLiteral("MIDI FX");
    return QStringLiteral("Effet");
}

// SIGKILL cannot be caught, so the process ends at once, with no reply, no destructors and no exit
// handlers.
void crash() {
    ::raise(SIGKILL);
}

// This blocks the service's only loop: requests that arrive meanwhile wait their turn.
void pauseFor(double seconds) {
    if (seconds > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

std::optional<quint32> code(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The range is tested before the cast, since converting a double that does not fit is
    // undefined. The last test turns down fractions such as 1.5; a double holds every 32-bit
    // integer exactly.
    if (number < 0 || number > 4294967295.0 || number != qint64(number))
        return std::nullopt;
    return quint32(qint64(number));
}

} // namespace

HostingService::HostingService(int fd, HostingBehaviours behaviours) : fd_(fd), behaviours_(std::move(behaviours)) {
    // This component is there whatever the registry holds; a registry entry with the same key
    // replaces it.
    components_.insert(QStringLiteral("aufx/dely/appl"),
                       {QStringLiteral("AUDelay"), QStringLiteral("Apple"), QStringLiteral("aufx")});
    for (const auto& component : LinuxComponentRegistry().components()) {
        // Without a description there are no codes to build a key from.
        if (!component.description)
            continue;
        const auto& d = *component.description;
        const QString full = component.name.value_or(QString());
        // The first ": " separates maker and name: "Maker: Reverb: Large" gives "Maker" and
        // "Reverb: Large". Without it the whole text is the name and the maker stays empty.
        const qsizetype colon = full.indexOf(QStringLiteral(": "));
        Component entry{colon < 0 ? full : full.mid(colon + 2), colon < 0 ? QString() : full.left(colon),
                        fourCharacters(d.type)};
        components_.insert(keyOf(d.type, d.subtype, d.manufacturer), entry);
    }
}

int HostingService::run() {
    for (;;) {
        QJsonObject request;
        const auto read = AudioUnitHostingFrames::read(fd_, AudioUnitHostingFrames::requestLimit, true, request);
        if (read == AudioUnitHostingFrames::Read::closed)
            return 0;
        std::optional<QJsonObject> reply;
        // Whatever is neither a close nor a frame with a numeric id gets a failure reply, and the
        // loop goes on.
        if (read == AudioUnitHostingFrames::Read::frame && request.value(QStringLiteral("id")).isDouble())
            reply = answer(request);
        else
            reply = QJsonObject{{QStringLiteral("id"), -1},
                                {QStringLiteral("failure"), QStringLiteral("requête invalide")}};
        // A hang must look like silence, not like a closed connection, so the process stays alive
        // and reading.
        if (!reply)
            return hang();
        // The id goes in last, so the operations need not deal with it; -1 marks a request whose
        // id could not be read.
        reply->insert(QStringLiteral("id"), request.value(QStringLiteral("id")).isDouble()
                                                ? request.value(QStringLiteral("id"))
                                                : QJsonValue(-1));
        if (!AudioUnitHostingFrames::write(fd_, *reply))
            return 0;
    }
}

int HostingService::hang() {
    QJsonObject ignored;
    // Requests are still read and dropped, so that the client's writes do not block on a full
    // buffer and the service notices the close and ends.
    while (AudioUnitHostingFrames::read(fd_, AudioUnitHostingFrames::requestLimit, true, ignored) !=
           AudioUnitHostingFrames::Read::closed) {
    }
    return 0;
}

std::optional<QJsonObject> HostingService::answer(const QJsonObject& request) {
    const QString operation = request.value(QStringLiteral("op")).toString();
    // Handled before the lookup, as it is the one operation that needs no existing unit.
    if (operation == QLatin1String("instantiate"))
        return instantiate(request);
    const QJsonObject invalid{{QStringLiteral("failure"), QStringLiteral("requête invalide")}};
    // A missing or non-numeric `unit` reads as -1. A number that is not in the table, such as that
    // of a disposed unit, gets the failure reply.
    const auto unitId = qint64(request.value(QStringLiteral("unit")).toDouble(-1));
    const auto found = units_.find(unitId);
    if (found == units_.end())
        return invalid;
    Unit& unit = *found;
    const UnitBehaviour& behaviour = unit.behaviour;
    const bool instrument =
        unit.component.type == QLatin1String("aumu") || unit.component.type == QLatin1String("aumi");
    // By default an instrument or MIDI effect has no input bus and other types have one. A count
    // set by the behaviour wins, 0 included.
    const int inputs = behaviour.inputBuses.value_or(instrument ? 0 : 1);
    const int outputs = behaviour.outputBuses.value_or(1);

    if (operation == QLatin1String("dispose")) {
        // `unit` and `behaviour` refer into the erased entry and must not be used after this.
        units_.erase(found);
        return QJsonObject();
    }
    if (operation == QLatin1String("capabilities")) {
        // The key is left out when nothing is declared, so the client can tell that from an empty
        // list.
        if (!behaviour.capabilities)
            return QJsonObject();
        QJsonArray values;
        for (int value : *behaviour.capabilities)
            values.append(value);
        return QJsonObject{{QStringLiteral("capabilities"), values}};
    }
    if (operation == QLatin1String("busCount")) {
        const QString bus = request.value(QStringLiteral("bus")).toString();
        return QJsonObject{{QStringLiteral("count"), bus == QLatin1String("input") ? inputs : outputs}};
    }
    if (operation == QLatin1String("setFormat")) {
        const QString bus = request.value(QStringLiteral("bus")).toString();
        const int index = request.value(QStringLiteral("index")).toInt(-1);
        const int count = bus == QLatin1String("input") ? inputs : outputs;
        // The index is checked before the format, so a bad index gives this status even for a
        // refused format. With one bus, 0 passes and 1 does not; a missing index reads as -1 and
        // fails here.
        if (index < 0 || index >= count)
            return QJsonObject{{QStringLiteral("status"), invalidElement}};
        const bool refused = behaviour.refuses(bus, request.value(QStringLiteral("rate")).toDouble(),
                                               request.value(QStringLiteral("channels")).toInt());
        // The format is judged but not stored: a later request does not depend on it.
        return QJsonObject{{QStringLiteral("status"), refused ? formatNotSupported : 0}};
    }
    if (operation == QLatin1String("allocate")) {
        // Allocation is a flag alone: it succeeds every time, may be repeated, and has no effect
        // on the other operations except `allocated`, which reads it back.
        unit.allocated = true;
        return QJsonObject{{QStringLiteral("status"), 0}};
    }
    if (operation == QLatin1String("deallocate")) {
        unit.allocated = false;
        return QJsonObject();
    }
    if (operation == QLatin1String("allocated"))
        return QJsonObject{{QStringLiteral("allocated"), unit.allocated}};
    if (operation == QLatin1String("view")) {
        // A crash and a delay exclude each other, since both are decoded from the same `view`
        // value.
        if (behaviour.view == UnitBehaviour::View::crash)
            crash();
        pauseFor(behaviour.viewDelay);
        return view(unit);
    }
    return invalid;
}

std::optional<QJsonObject> HostingService::instantiate(const QJsonObject& request) {
    const auto type = code(request.value(QStringLiteral("type")));
    const auto subtype = code(request.value(QStringLiteral("subtype")));
    const auto manufacturer = code(request.value(QStringLiteral("manufacturer")));
    if (!type || !subtype || !manufacturer)
        return QJsonObject{{QStringLiteral("failure"), QStringLiteral("requête invalide")}};
    const QString key = keyOf(*type, *subtype, *manufacturer);
    const auto component = components_.constFind(key);
    // The component must be known before its behaviour counts, so an entry for an unknown key
    // neither hangs nor crashes. `error` carries a refusal to instantiate, `failure` a request
    // that makes no sense.
    if (component == components_.constEnd())
        return QJsonObject{{QStringLiteral("error"), QStringLiteral("Composant introuvable (OSStatus -3000)")}};
    const UnitBehaviour behaviour = behaviours_.behaviour(key);
    switch (behaviour.instantiation) {
    case UnitBehaviour::Instantiation::hang:
        return std::nullopt;
    case UnitBehaviour::Instantiation::crash:
        crash();
        return std::nullopt;
    case UnitBehaviour::Instantiation::refuse: {
        // A refusal text "Licence absente" with code -3000 is sent as "Licence absente (OSStatus
        // -3000)".
        const QString text =
            behaviour.refusalText.isEmpty() ? QStringLiteral("Opération impossible") : behaviour.refusalText;
        return QJsonObject{
            {QStringLiteral("error"), QStringLiteral("%1 (OSStatus %2)").arg(text).arg(behaviour.refusalCode)}};
    }
    case UnitBehaviour::Instantiation::answer:
        break;
    }
    pauseFor(behaviour.instantiationDelay);
    // Numbers count up and are not reused after `dispose`, so a late request for an old unit does
    // not reach a newer one.
    const qint64 id = nextUnit_++;
    units_.insert(id, Unit{key, *component, behaviour, false});
    return QJsonObject{{QStringLiteral("unit"), id}};
}

QJsonObject HostingService::view(const Unit& unit) {
    // An empty reply, without the `view` key, tells the client that the unit has no view.
    if (unit.behaviour.view == UnitBehaviour::View::none)
        return QJsonObject();
    QImage picture =
        SimulatedUnitPanel::draw(unit.component.name, unit.component.maker, typeLabel(unit.component.type));
    // The panel is drawn first and then painted over, so a blank view keeps the size of a normal
    // one.
    if (unit.behaviour.view == UnitBehaviour::View::blank)
        picture.fill(Qt::black);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // The picture's pixel size serves as all three sizes of the reply. The PNG itself travels as
    // base64, because a JSON string cannot hold raw bytes.
    const QJsonArray size{picture.width(), picture.height()};
    return QJsonObject{
        {QStringLiteral("view"), QJsonObject{{QStringLiteral("png"), QString::fromLatin1(png.toBase64())},
                                             {QStringLiteral("preferred"), size},
                                             {QStringLiteral("frame"), size},
                                             {QStringLiteral("fitting"), size}}}};
}

} // namespace orvane::platform::hosting
