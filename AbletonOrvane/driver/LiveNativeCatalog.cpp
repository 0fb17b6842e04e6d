/*
 * Keeps the list of Live's own devices in three forms: Live's reply, a JSON file and a
 * process-wide memory with an index by component key. A refresh asks Live, writes the file and
 * then replaces the memory; the other lookups use the memory and fall back to the file. List and
 * index are set under one lock and belong together. Replies are read leniently, skipping
 * incomplete devices, while the file is rejected whole at the first bad record.
 */
#include "AbletonOrvane/driver/LiveNativeCatalog.h"

#include "AbletonOrvane/bridge/BridgeRequest.h"
#include "AbletonOrvane/bridge/CDecimal.h"
#include "AbletonOrvane/driver/AbletonInsertionError.h"
#include "AbletonOrvane/driver/LiveListFile.h"
#include "AbletonOrvane/driver/LivePluginSource.h"
#include "OrvaneCore/model/Plural.h"
#include "platform/AtomicFile.h"
#include "platform/LimitedFile.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

namespace orvane::live {

namespace {

// toObject() gives an empty object for a value of another type, so the lookups are harmless before
// the test below rejects it.
std::optional<LiveNativeCatalog::Device> decodedDevice(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const QJsonValue category = object.value(QLatin1String("category"));
    const QJsonValue name = object.value(QLatin1String("name"));
    const auto path = BridgeReply(object).strings(QStringLiteral("path"));
    if (!value.isObject() || !category.isString() || !name.isString() || !path)
        return std::nullopt;
    LiveNativeCatalog::Device device{category.toString(), *path, name.toString(), std::nullopt};
    // A missing or null URI is accepted, but a number there rejects the device, and decoded() then
    // rejects the file.
    if (!LiveListFile::optionalText(object, QLatin1String("uri"), device.uri))
        return std::nullopt;
    return device;
}

} // namespace

std::optional<LiveNativeCatalog::Device> LiveNativeCatalog::Device::fromReply(const BridgeReply& element) {
    const auto category = element.string(QStringLiteral("category"));
    const auto path = element.strings(QStringLiteral("path"));
    const auto name = element.string(QStringLiteral("name"));
    if (!category || !path || !name)
        return std::nullopt;
    return Device{*category, *path, *name, element.string(QStringLiteral("uri"))};
}

// Devices are written in list order, which matters because refresh() compares the lists in order
// to detect a change.
QByteArray LiveNativeCatalog::Cache::encoded() const {
    QJsonArray list;
    for (const Device& device : devices) {
        QJsonObject object{
            {"category", device.category}, {"path", QJsonArray::fromStringList(device.path)}, {"name", device.name}};
        if (device.uri)
            object.insert(QStringLiteral("uri"), *device.uri);
        list.append(object);
    }
    QJsonObject object{{"devices", list}};
    if (liveVersion)
        object.insert(QStringLiteral("liveVersion"), *liveVersion);
    if (language)
        object.insert(QStringLiteral("language"), *language);
    return LiveListFile::written(object, date);
}

std::optional<LiveNativeCatalog::Cache> LiveNativeCatalog::Cache::decoded(const QByteArray& bytes) {
    const auto file = LiveListFile::read(bytes, QLatin1String("devices"));
    if (!file)
        return std::nullopt;
    Cache cache;
    cache.date = file->date;
    if (!LiveListFile::optionalText(file->object, QLatin1String("liveVersion"), cache.liveVersion) ||
        !LiveListFile::optionalText(file->object, QLatin1String("language"), cache.language))
        return std::nullopt;
    for (const QJsonValue& element : file->list) {
        const auto device = decodedDevice(element);
        if (!device)
            return std::nullopt;
        cache.devices << *device;
    }
    return cache;
}

// A function-local static is built once, even when two threads ask first at the same time.
LiveNativeCatalog::Memory& LiveNativeCatalog::Memory::shared() {
    static Memory memory;
    return memory;
}

// The memory, workspace, paths and clock are all held by reference and must outlive the catalogue.
LiveNativeCatalog::LiveNativeCatalog(BridgeClient client, QString folder, Memory& memory,
                                     const platform::Workspace& workspace, const platform::AppPaths& paths,
                                     platform::Clock& clock)
    : client_(std::move(client)), folder_(std::move(folder)), memory_(memory), workspace_(workspace), paths_(paths),
      clock_(clock) {}

QString LiveNativeCatalog::examples() const {
    return QStringLiteral("Operator, Wavetable, Drift, Drum Rack, EQ Eight, Compressor, Reverb, Arpeggiator…");
}

QList<NativeOptionalCategory> LiveNativeCatalog::optionalCategories() const {
    return {{"max_for_live", "Max for Live", "point.3.connected.trianglepath.dotted",
             "Appareils Max for Live du navigateur de Live (Max Instrument, Max Audio Effect, Max MIDI Effect)",
             false}};
}

QString LiveNativeCatalog::filePath() const {
    return QDir(folder_).filePath(fileName());
}

// Returns a copy, so the caller needs no lock. The mutex is not recursive and stays held during
// makePlugins, which therefore must not call this method or device().
std::optional<LiveNativeCatalog::Cache> LiveNativeCatalog::cachedCatalog() const {
    std::lock_guard lock(memory_.mutex);
    if (memory_.cache)
        return memory_.cache;
    const auto bytes = platform::LimitedFile::read(filePath(), maxFileBytes);
    const auto cache = bytes ? Cache::decoded(*bytes) : std::nullopt;
    // A missing or unreadable file is not remembered, so the next call tries it again.
    if (!cache)
        return std::nullopt;
    // Held while indexing, so two first calls do not both build.
    memory_.index = makePlugins(*cache).index;
    // Set after the index: if building the index throws, the memory still counts as empty and the
    // next call starts over.
    memory_.cache = cache;
    return cache;
}

std::optional<LiveNativeCatalog::Device> LiveNativeCatalog::device(const QString& key) const {
    // Called for its side effect of filling the index. It takes the same mutex, so it must finish
    // before the lock below.
    cachedCatalog();
    std::lock_guard lock(memory_.mutex);
    const auto found = memory_.index.constFind(key);
    if (found == memory_.index.cend())
        return std::nullopt;
    return *found;
}

// Each step that can fail comes before the memory is replaced, and failures of the bridge, the
// reply, the folder and the file all leave as a SourceError with a text to show.
LiveNativeCatalog::Refreshed LiveNativeCatalog::refresh() {
    QJsonObject raw;
    try {
        raw = client_.send(BridgeRequest::nativeList(), BridgeRequest::nativeListTimeout);
    } catch (...) {
        throw LivePluginSource::SourceError(
            AbletonInsertionError::fromBridgeError(std::current_exception(), workspace_).message());
    }
    const BridgeReply reply(raw);
    const auto elements = reply.objects(QStringLiteral("devices"));
    if (!reply.isSuccess() || !elements) {
        // Looks at the raw value to tell a list that is absent from one that is malformed. Success
        // without "devices" means the script is too old; success with a text there gives the
        // general error.
        const QJsonValue devices = raw.value(QLatin1String("devices"));
        if (reply.saysUnknownCommand() || (reply.isSuccess() && (devices.isUndefined() || devices.isNull())))
            throw LivePluginSource::SourceError(BridgeReply::nativeListTooOld(reply.scriptVersion()));
        throw LivePluginSource::SourceError(
            reply.string(QStringLiteral("error"), QStringLiteral("réponse inattendue du Remote Script")));
    }

    QList<Device> devices;
    QHash<QString, qint64> counts;
    for (const BridgeReply& element : *elements) {
        // An element without category, path or name is dropped and not counted, and the rest of
        // the list is kept.
        if (auto device = Device::fromReply(element)) {
            ++counts[device->category];
            devices << std::move(*device);
        }
    }
    const auto language = reply.object(QStringLiteral("language"));
    const std::optional<QString> verdict = language ? language->string(QStringLiteral("verdict")) : std::nullopt;
    // Must be read before the file and the memory are replaced, or the comparison at the end would
    // set the new list against itself.
    const std::optional<Cache> previous = cachedCatalog();
    const Cache cache{clock_.date(), reply.string(QStringLiteral("live_version")), verdict, devices};

    if (!QDir().mkpath(folder_))
        throw LivePluginSource::SourceError(
            QStringLiteral("dossier %1 impossible à créer").arg(QDir::toNativeSeparators(folder_)));
    // Written before the memory changes, so a failed write leaves the old list in use.
    if (const auto failure = platform::AtomicFile::write(filePath(), cache.encoded()))
        throw LivePluginSource::SourceError(*failure);
    // Built before taking the lock, which is then held just for the two assignments; other threads
    // see either the old pair or the new one.
    const QHash<QString, Device> index = makePlugins(cache).index;
    {
        std::lock_guard lock(memory_.mutex);
        memory_.cache = cache;
        memory_.index = index;
    }

    // A category with no devices counts as 0. Devices of a category not named here are stored but
    // do not show in the summary.
    QString summary =
        QStringLiteral("Appareils natifs lus dans Live : %1, %2, %3, %4 Max for Live (%5 s)")
            .arg(Plural::counted(counts.value(QStringLiteral("instruments")), QStringLiteral("instrument")),
                 Plural::counted(counts.value(QStringLiteral("audio_effects")), QStringLiteral("effet audio"),
                                 QStringLiteral("effets audio")),
                 Plural::counted(counts.value(QStringLiteral("midi_effects")), QStringLiteral("effet MIDI"),
                                 QStringLiteral("effets MIDI")),
                 Plural::counted(counts.value(QStringLiteral("max_for_live")), QStringLiteral("élément")),
                 CDecimal::fixed(reply.number(QStringLiteral("duration_s")).value_or(0), 2));
    if (verdict)
        summary += QStringLiteral(" — ") + *verdict;
    summary += QLatin1Char('.');
    // Only the devices decide: a new date, Live version or language alone is no change, but a
    // different order is. Having no earlier list counts as changed.
    return {summary, !previous || previous->devices != devices};
}

// Never contacts Live. Without a stored list it returns no plug-ins and one note telling the user
// how to get them.
NativePluginCatalog::Loaded LiveNativeCatalog::loadPlugins() {
    const auto cache = cachedCatalog();
    if (!cache)
        return {
            {},
            {{LogLevel::info,
              QStringLiteral("Appareils natifs de Live : liste pas encore lue (Live fermé). Elle sera lue au "
                             "prochain lancement de l'app avec Live ouvert, ou par le menu 🧩 › « Actualiser les "
                             "plugins VST/VST3 et les appareils natifs depuis Live ».")}}};
    // The records are made afresh on each call; the index made with them is dropped, as the memory
    // already holds one.
    Made made = makePlugins(*cache);
    return {std::move(made.plugins), std::move(made.notes)};
}

} // namespace orvane::live
