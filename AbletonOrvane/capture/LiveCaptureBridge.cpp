/*
 * Sends the capture commands to the script in Live and turns its JSON replies into small result
 * structs and French text. Each exchange goes through sent(), so whatever it throws reaches the
 * caller as a LiveCaptureError. The reply is then tested for a script too old to know the command,
 * before its other contents are judged, because that answer would otherwise read as an ordinary
 * failure. Fields the script left out get a fallback instead of stopping the capture. Journal
 * lines are posted to the main queue, since these methods run on a worker thread.
 */
#include "AbletonOrvane/capture/LiveCaptureBridge.h"

#include "AbletonOrvane/bridge/BridgeRequest.h"
#include "AbletonOrvane/capture/LiveCaptureError.h"
#include "AbletonOrvane/driver/AbletonInsertionError.h"
#include "AbletonOrvane/driver/AbletonSession.h"
#include "OrvaneCore/model/Journal.h"
#include "OrvaneCore/model/Plural.h"

#include <algorithm>

namespace orvane::live {

namespace {

// Compared as exact text with the reply's "detail" in cleanup(). If the wording differs from the
// script's by one character, a cleanup with nothing to delete is reported as a warning.
const QString noTrackToDelete = QStringLiteral("aucune piste temporaire à supprimer");

// Live's window attributes of the device: each key, in order, with its names.
QString windowAPILine(const BridgeReply& api) {
    // With "b" an empty list and "a" holding x and y, the line is "a : x, y ; b : aucun". Sorting
    // makes the order independent of the reply's.
    QStringList keys = api.object().keys();
    std::sort(keys.begin(), keys.end());
    QStringList entries;
    for (const QString& key : keys) {
        const auto names = api.strings(key);
        // "?" marks a value that could not be read as a list of strings, "aucun" a list that was
        // read and is empty.
        const QString value = !names             ? QStringLiteral("?")
                              : names->isEmpty() ? QStringLiteral("aucun")
                                                 : names->join(QStringLiteral(", "));
        entries << key + QStringLiteral(" : ") + value;
    }
    return entries.join(QStringLiteral(" ; "));
}

// An absent value gives "?", so the journal does not pass off a missing answer as a "non".
QString yesNo(const std::optional<bool>& value) {
    return !value ? QStringLiteral("?") : *value ? QStringLiteral("oui") : QStringLiteral("non");
}

// The first two entries are present whatever the reply holds, with "?" for an absent field. The
// later ones appear when the script sent their field, so an empty reply gives "vue détaillée ?,
// chaîne d'appareils ?".
QString viewLine(const BridgeReply& view) {
    QStringList entries{QStringLiteral("vue détaillée ") + yesNo(view.boolean(QStringLiteral("detail_visible"))),
                        QStringLiteral("chaîne d'appareils ") +
                            yesNo(view.boolean(QStringLiteral("device_chain_visible")))};
    // Collapsed after the capture means it was not left unfolded.
    if (const auto collapsed = view.boolean(QStringLiteral("collapsed_after")))
        entries << QStringLiteral("déplié ") + yesNo(!*collapsed);
    // Both values mean the browser is hidden now; the flag tells whether it was showing before.
    if (const auto browser = view.boolean(QStringLiteral("browser_was_visible")))
        entries << QStringLiteral("navigateur masqué (%1 avant)")
                       .arg(*browser ? QStringLiteral("visible") : QStringLiteral("déjà masqué"));
    if (const auto errors = view.strings(QStringLiteral("errors")); errors && !errors->isEmpty())
        entries << QStringLiteral("erreurs : ") + errors->join(QStringLiteral(" ; "));
    return entries.join(QStringLiteral(", "));
}

// "device_name", else the name inside "added", else `fallback`.
QString deviceName(const BridgeReply& reply, const QString& fallback) {
    if (const auto name = reply.string(QStringLiteral("device_name")))
        return *name;
    const auto added = reply.object(QStringLiteral("added"));
    return added ? added->string(QStringLiteral("name"), fallback) : fallback;
}

// None covers both a reply without the object and an object without a name.
std::optional<QString> previousTrack(const BridgeReply& reply) {
    const auto previous = reply.object(QStringLiteral("previous_track"));
    return previous ? previous->string(QStringLiteral("name")) : std::nullopt;
}

} // namespace

// A track without devices reads "n° 5, vide", one with devices "n° 4 : A, B". The index is printed
// as received. The list is not tested for being empty: with no track the parentheses hold nothing.
QString LiveCaptureBridge::LeftoverSummary::text() const {
    const qint64 count = qint64(removed.size());
    QStringList entries;
    for (const RemovedTrack& track : removed)
        entries << QStringLiteral("n° ") + QString::number(track.index) +
                       (track.devices.isEmpty() ? QStringLiteral(", vide")
                                                : QStringLiteral(" : ") + track.devices.join(QStringLiteral(", ")));
    QString text = Plural::counted(count, QStringLiteral("piste")) + QStringLiteral(" « ") + captureTrackName() +
                   QStringLiteral(" » ") + Plural::word(count, QStringLiteral("supprimée")) + QStringLiteral(" (") +
                   entries.join(QStringLiteral(" ; ")) + QLatin1Char(')');
    if (restoredTrack)
        text += QStringLiteral(", piste « %1 » resélectionnée").arg(*restoredTrack);
    return text + QLatin1Char('.');
}

// The client, the source and the reload function are owned by the bridge. The journal, the queue
// and the workspace are held by reference and must outlive it.
LiveCaptureBridge::LiveCaptureBridge(BridgeClient client, LivePluginSource source, Journal& journal,
                                     platform::MainQueue& queue, const platform::Workspace& workspace,
                                     std::function<void()> reloadLibrary)
    : client_(std::move(client)), source_(std::move(source)), journal_(journal), queue_(queue), workspace_(workspace),
      reloadLibrary_(std::move(reloadLibrary)) {}

void LiveCaptureBridge::logOnMainActor(LogLevel level, const QString& message) const {
    // The queued function holds the journal's address and its own copy of the text, not `this`, so
    // it can run after the bridge is gone. The journal itself must still exist then.
    Journal* journal = &journal_;
    queue_.post([journal, level, message] { journal->log(level, message); });
}

// Unlike the queued lines, the returned function holds `this` and must not be called after the
// bridge is destroyed. Here it is handed to calls made while a bridge method runs.
DAWSession::Log LiveCaptureBridge::log() const {
    return [this](LogLevel level, const QString& message) { logOnMainActor(level, message); };
}

// The conversion from QJsonObject to BridgeReply happens inside the try as well, so an exception
// there is translated too. std::current_exception() has to be read inside the handler, where the
// exception is still the current one.
BridgeReply LiveCaptureBridge::sent(const std::function<QJsonObject()>& exchange) const {
    try {
        return exchange();
    } catch (...) {
        throw LiveCaptureError::bridge(AbletonInsertionError::fromBridgeError(std::current_exception(), workspace_));
    }
}

// Returns normally for any other reply, failures included, so a caller that needs success still
// has to test for it.
void LiveCaptureBridge::unknownCommandScriptVersion(const BridgeReply& reply) {
    if (reply.isUnknownCommandAnswer())
        throw LiveCaptureError::scriptTooOld(reply.scriptVersion());
}

LiveCaptureBridge::Prepared LiveCaptureBridge::prepare(const QString& manufacturer, const QString& name,
                                                       const std::optional<QStringList>& path, PluginFormat format,
                                                       const QString& componentKey) const {
    // The lambda captures by reference, which holds because sent() runs it before returning.
    const BridgeReply reply = sent([&] {
        return client_.send(BridgeRequest::capturePrepare(manufacturer, name, path),
                            BridgeRequest::capturePrepareTimeout);
    });
    unknownCommandScriptVersion(reply);
    if (!reply.isSuccess())
        throw LiveCaptureError::bridge(
            AbletonInsertionError::fromFailedReply(reply, name, manufacturer, format, false, log()));

    // Placed after the success test, so a plug-in type is not learned from a failed load. source_
    // is mutable so that this const method can pass it on as a non-const object. The reload is
    // posted to the queue rather than run on the worker, and skipped when no function was given.
    AbletonSession::learnPluginTypeFromReply(reply, componentKey, format, source_, log(), [this] {
        if (reloadLibrary_)
            queue_.post(reloadLibrary_);
    });
    // The parts of the path are joined by " › "; a reply without a path logs "?".
    logOnMainActor(LogLevel::info,
                   QStringLiteral("Chemin utilisé dans Live : ") + reply.strings(QStringLiteral("path"))
                                                                       .value_or(QStringList{QStringLiteral("?")})
                                                                       .join(QStringLiteral(" › ")));

    Prepared prepared;
    prepared.device = deviceName(reply, name);
    prepared.track = reply.string(QStringLiteral("capture_track"), captureTrackName());
    prepared.previousTrack = previousTrack(reply);
    prepared.match = reply.string(QStringLiteral("match"));
    if (const auto api = reply.object(QStringLiteral("window_api")))
        prepared.windowAPI = windowAPILine(*api);
    // Zero also stands for a reply that did not report the count.
    prepared.leftoverTracks = reply.integer(QStringLiteral("leftover_capture_tracks")).value_or(0);
    return prepared;
}

// Tells an old script by its French error text, because that script sends no code to test. Both
// conditions must hold: a reply without "ok" does not match, since an empty optional is not equal
// to false. This test has to precede the general one, which would report the same reply as a plain
// bridge error.
LiveCaptureBridge::NativePrepared LiveCaptureBridge::prepareNative(const LiveNativeCatalog::Device& device,
                                                                   bool load) const {
    const BridgeReply reply = sent([&] {
        return client_.send(BridgeRequest::nativeCapturePrepare(device.name, device.category, device.uri, load),
                            BridgeRequest::capturePrepareTimeout);
    });
    // The script before the native capture answers without an error code.
    if (reply.boolean(QStringLiteral("ok")) == false &&
        reply.string(QStringLiteral("error")) == QLatin1String("commande inconnue"))
        throw LiveCaptureError::nativeScriptTooOld(reply.scriptVersion());
    if (!reply.isSuccess())
        throw LiveCaptureError::bridge(AbletonInsertionError::fromFailedReply(
            reply, device.name, QStringLiteral("Ableton"), PluginFormat::au, true, log()));

    NativePrepared prepared;
    prepared.device = deviceName(reply, device.name);
    prepared.track = reply.string(QStringLiteral("capture_track"), captureTrackName());
    prepared.previousTrack = previousTrack(reply);
    // A reply without "view" is read as an empty one, so the line is still built, with "?" for the
    // unknown states.
    prepared.view = viewLine(reply.object(QStringLiteral("view")).value_or(BridgeReply()));
    return prepared;
}

// Has no success test: a script that reports a failed deletion gives a summary at warning level,
// not an exception. The level starts at info and is only ever raised, so the order of the later
// tests cannot hide a warning.
LiveCaptureBridge::CleanupSummary LiveCaptureBridge::cleanup() const {
    const BridgeReply reply =
        sent([&] { return client_.send(BridgeRequest::captureCleanup(), BridgeRequest::captureCleanupTimeout); });
    unknownCommandScriptVersion(reply);

    const QString detail = reply.string(QStringLiteral("detail"), QStringLiteral("?"));
    CleanupSummary summary{LogLevel::info, QStringLiteral("nettoyage — ") + detail};
    if (const auto browser = reply.string(QStringLiteral("browser")))
        summary.message += QStringLiteral(", ") + *browser;
    // A restored track takes precedence; the "missing" flag is read only without one. If neither
    // is present, the message says nothing about the selection.
    if (const auto restored = reply.string(QStringLiteral("restored_track"))) {
        summary.message += QStringLiteral(", piste « %1 » resélectionnée").arg(*restored);
    } else if (reply.boolean(QStringLiteral("previous_track_missing")) == true) {
        summary.message += QStringLiteral(", la piste sélectionnée avant la capture n'existe plus");
        summary.level = LogLevel::warning;
    }
    // A reply without "deleted" counts as not deleted. It stays at info only when the detail says
    // there was no track to delete.
    if (reply.boolean(QStringLiteral("deleted")) != true && detail != noTrackToDelete)
        summary.level = LogLevel::warning;
    summary.message += QLatin1Char('.');
    return summary;
}

std::optional<LiveCaptureBridge::LeftoverSummary> LiveCaptureBridge::removeLeftoverTracks() const {
    const BridgeReply reply = sent([&] {
        return client_.sendWaitingForScript(BridgeRequest::removeCaptureTracks(),
                                            BridgeRequest::removeCaptureTracksLabel(),
                                            BridgeRequest::removeCaptureTracksTimeout);
    });
    // An old script is no error here, unlike in the other commands. None means the command is
    // unknown, while a summary with an empty list means it ran and reported no track.
    if (reply.isUnknownCommandAnswer())
        return std::nullopt;
    if (!reply.isSuccess())
        throw LiveCaptureError::bridge(AbletonInsertionError::scriptError(
            reply.string(QStringLiteral("error"), QStringLiteral("réponse inattendue du Remote Script"))));

    LeftoverSummary summary;
    // Missing parts do not fail the call: no "removed" gives an empty list, no index gives 0, and
    // no devices gives an empty list, which text() prints as "vide".
    for (const BridgeReply& track : reply.objects(QStringLiteral("removed")).value_or(std::vector<BridgeReply>{}))
        summary.removed.push_back({track.integer(QStringLiteral("index")).value_or(0),
                                   track.strings(QStringLiteral("devices")).value_or(QStringList())});
    summary.restoredTrack = reply.string(QStringLiteral("restored_track"));
    return summary;
}

} // namespace orvane::live
