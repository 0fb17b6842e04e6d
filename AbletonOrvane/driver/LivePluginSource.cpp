/*
 * Fetches Live's plug-in list through the bridge, keeps it as a JSON file and reads it back for
 * the library. A refresh asks the Remote Script, checks the reply, writes the file and only then
 * rereads the native devices, so a bad reply never reaches the stored list. Loading works from the
 * file alone and does not contact Live. Both ways go through the same file path and the same entry
 * check, but a refresh drops a malformed entry where loading refuses the whole file. The
 * environment can replace the client, folder, clock and queue used along the way.
 */
#include "AbletonOrvane/driver/LivePluginSource.h"

#include "AbletonOrvane/bridge/BridgeRequest.h"
#include "AbletonOrvane/bridge/CDecimal.h"
#include "AbletonOrvane/driver/AbletonInsertionError.h"
#include "AbletonOrvane/driver/LiveListFile.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/model/Plural.h"
#include "platform/AtomicFile.h"
#include "platform/LimitedFile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <chrono>

namespace orvane::live {

namespace {

// The file holds the reply's three keys with the reply's rules.
std::optional<LivePluginSource::Entry> decodedEntry(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    return LivePluginSource::Entry::fromReply(BridgeReply(value.toObject()));
}

} // namespace

std::optional<LivePluginSource::Entry> LivePluginSource::Entry::fromReply(const BridgeReply& element) {
    const auto format = element.string(QStringLiteral("format"));
    const auto path = element.strings(QStringLiteral("path"));
    const auto name = element.string(QStringLiteral("name"));
    if (!format || !path || !name)
        return std::nullopt;
    return Entry{*format, *path, *name};
}

QByteArray LivePluginSource::Cache::encoded() const {
    QJsonArray list;
    for (const Entry& entry : entries)
        list.append(QJsonObject{
            {"format", entry.format}, {"name", entry.name}, {"path", QJsonArray::fromStringList(entry.path)}});
    QJsonObject object{{"entries", list}};
    // The key is left out rather than written as null when Live gave no version.
    if (liveVersion)
        object.insert(QStringLiteral("liveVersion"), *liveVersion);
    return LiveListFile::written(object, date);
}

// One bad entry or a mistyped version gives no cache at all, so callers never work on part of a
// list. The library then shows no plug-ins from this source until a refresh writes a good file.
std::optional<LivePluginSource::Cache> LivePluginSource::Cache::decoded(const QByteArray& bytes) {
    const auto file = LiveListFile::read(bytes, QLatin1String("entries"));
    if (!file)
        return std::nullopt;
    Cache cache;
    cache.date = file->date;
    if (!LiveListFile::optionalText(file->object, QLatin1String("liveVersion"), cache.liveVersion))
        return std::nullopt;
    cache.entries.reserve(file->list.size());
    for (const QJsonValue& element : file->list) {
        auto entry = decodedEntry(element);
        if (!entry)
            return std::nullopt;
        cache.entries << std::move(*entry);
    }
    return cache;
}

LivePluginSource::LivePluginSource(platform::UserDefaults& defaults, const platform::AppPaths& paths)
    : LivePluginSource(defaults, paths, Environment()) {}

LivePluginSource::LivePluginSource(platform::UserDefaults& defaults, const platform::AppPaths& paths,
                                   Environment environment)
    : defaults_(defaults), paths_(paths), environment_(std::move(environment)) {}

QList<PluginFormat> LivePluginSource::formats() const {
    return {PluginFormat::au, PluginFormat::vst3, PluginFormat::vst2};
}

QString LivePluginSource::refreshTitle() const {
    return QStringLiteral("Actualiser les plugins VST/VST3 et les appareils natifs depuis Live");
}

// Worked out on each call and used by both the reader and the writer; they must agree, or a
// refresh would not show up in the next load.
QString LivePluginSource::filePath() const {
    const QString folder = environment_.folder.isEmpty() ? Orvane::supportDirectory() : environment_.folder;
    return QDir(folder).filePath(fileName());
}

BridgeClient LivePluginSource::client() const {
    return environment_.client ? *environment_.client : BridgeClient();
}

// Uses the same folder rule as filePath(), so the two list files stay side by side. Keep both in
// step when changing either.
LiveNativeCatalog LivePluginSource::nativeCatalog() const {
    const Environment& e = environment_;
    return LiveNativeCatalog(client(), e.folder.isEmpty() ? Orvane::supportDirectory() : e.folder,
                             e.memory ? *e.memory : LiveNativeCatalog::Memory::shared(),
                             e.workspace ? *e.workspace : platform::Workspace::shared(), paths_,
                             e.clock ? *e.clock : platform::Clock::shared());
}

// The size limit, 64 * 1024 * 1024 = 67,108,864 bytes, is passed to the read so that an oversized
// file is not loaded and parsed.
std::optional<LivePluginSource::Cache> LivePluginSource::cachedList() const {
    const auto bytes = platform::LimitedFile::read(filePath(), maxFileBytes);
    return bytes ? Cache::decoded(*bytes) : std::nullopt;
}

QList<AudioPlugin> LivePluginSource::loadCachedPlugins() {
    const auto cache = cachedList();
    return cache ? makePlugins(cache->entries) : QList<AudioPlugin>();
}

QString LivePluginSource::refresh() {
    const platform::Workspace& workspace =
        environment_.workspace ? *environment_.workspace : platform::Workspace::shared();
    QJsonObject raw;
    // Any exception type is caught, because fromBridgeError sorts them out from
    // std::current_exception(), which holds the error only while this handler runs. Callers thus
    // get a SourceError with a readable message.
    try {
        raw = client().sendWaitingForScript(BridgeRequest::pluginList(), BridgeRequest::pluginListLabel(),
                                            BridgeRequest::pluginListTimeout);
    } catch (...) {
        throw SourceError(AbletonInsertionError::fromBridgeError(std::current_exception(), workspace).message());
    }
    const BridgeReply reply(raw);
    const QString unexpected = QStringLiteral("réponse inattendue du Remote Script");
    // An unknown command is tested first, since it means the installed script predates the list
    // command and calls for its own message. Other failures pass on the script's error text, or
    // the general one when it sent none.
    if (!reply.isSuccess()) {
        if (reply.saysUnknownCommand())
            throw SourceError(BridgeReply::pluginListTooOld(reply.scriptVersion()));
        throw SourceError(reply.string(QStringLiteral("error"), unexpected));
    }
    // A list that is not one of objects is refused whole rather than stored empty over the
    // previous one; single malformed objects are only dropped.
    const auto elements = reply.objects(QStringLiteral("plugins"));
    if (!elements)
        throw SourceError(unexpected);

    platform::Clock& clock = environment_.clock ? *environment_.clock : platform::Clock::shared();
    Cache cache{clock.date(), reply.string(QStringLiteral("live_version")), {}};
    // Counted by the format text of accepted entries only, so the totals in the message match what
    // is stored. An entry of any other format is still stored but has no figure of its own.
    QHash<QString, qint64> counts;
    for (const BridgeReply& element : *elements) {
        if (auto entry = Entry::fromReply(element)) {
            // Must precede the move below, which may leave the entry's format empty.
            ++counts[entry->format];
            cache.entries << std::move(*entry);
        }
    }

    // mkpath also succeeds when the folder already exists, so only a real failure to create it
    // stops the refresh.
    const QString folder = QFileInfo(filePath()).path();
    if (!QDir().mkpath(folder))
        throw SourceError(QStringLiteral("dossier %1 impossible à créer").arg(QDir::toNativeSeparators(folder)));
    if (const auto failure = platform::AtomicFile::write(filePath(), cache.encoded()))
        throw SourceError(*failure);

    // The plug-in list is already saved here, so a failure in the device list is added to the
    // message instead of thrown. Throwing would report the whole refresh as failed although its
    // main part succeeded.
    QString native;
    try {
        const LiveNativeCatalog::Refreshed refreshed = nativeCatalog().refresh();
        // The leading space separates this text from the sentence it is appended to.
        native = QLatin1Char(' ') + refreshed.summary;
        if (refreshed.changed) {
            native += QStringLiteral(" Liste des appareils natifs modifiée : bibliothèque relue.");
            scheduleLibraryRescan();
        }
    } catch (const std::exception& error) {
        native = QStringLiteral(" Appareils natifs non relus : %1.").arg(QString::fromUtf8(error.what()));
    }

    // A format with no entry reads as 0, and a missing exclusion count or duration also becomes 0,
    // so a sparse reply still gives a full sentence. The keys are the format texts of the entries,
    // where "VST" is VST2.
    return QStringLiteral("Plugins lus dans Live %1 : %2 AUv2, %3 VST3, %4 VST2 (%5, %6 s) — liste enregistrée.")
               .arg(cache.liveVersion.value_or(QString()), QString::number(counts.value(QStringLiteral("AU"))),
                    QString::number(counts.value(QStringLiteral("VST3"))),
                    QString::number(counts.value(QStringLiteral("VST"))),
                    Plural::counted(reply.integer(QStringLiteral("presets_excluded")).value_or(0),
                                    QStringLiteral("preset exclu"), QStringLiteral("presets exclus")),
                    CDecimal::fixed(reply.number(QStringLiteral("duration_s")).value_or(0), 1)) +
           native;
}

void LivePluginSource::scheduleLibraryRescan() const {
    // Tested before posting, because calling an empty std::function on the queue would throw
    // std::bad_function_call there.
    if (!environment_.rescan)
        return;
    platform::MainQueue& queue = environment_.queue ? *environment_.queue : platform::MainQueue::shared();
    queue.postDelayed(std::chrono::seconds(1), environment_.rescan);
}

} // namespace orvane::live
