/*
 * Turns insertions, clean-ups and environment checks into requests to Live, and the replies into
 * French sentences for the log and the user. An insertion picks its command from the kind of
 * plug-in, sends it, logs the browser path, tests for success, learns the plug-in's type and only
 * then words the result. A clean-up follows the same course and logs what was removed before
 * testing for success. Both send through one helper that turns bridge failures into insertion
 * errors, while the environment check catches them itself and logs a warning.
 */
#include "AbletonOrvane/driver/AbletonSession.h"

#include "AbletonOrvane/bridge/AbletonApp.h"
#include "AbletonOrvane/bridge/BridgeRequest.h"
#include "AbletonOrvane/driver/AbletonInsertionError.h"
#include "family/French.h"

namespace orvane::live {

namespace {

// Used for log text only; the load request gets the browser path as a list, so a folder name
// holding this sign does no harm.
const QString pathSeparator = QStringLiteral(" › ");

QString languageNote() {
    return QStringLiteral(" — langue : non exposée par l'API de Live (sans effet sur l'insertion)");
}

// The string "name" of each element of the array, in order; elements without one are skipped.
QStringList names(const BridgeReply& reply, const QString& key) {
    // A reply without the key gives the same empty list as an empty array. value_or returns the
    // vector by value, so the loop keeps it alive after the temporary optional is gone.
    QStringList result;
    for (const BridgeReply& element : reply.objects(key).value_or(std::vector<BridgeReply>{})) {
        if (const auto name = element.string(QStringLiteral("name")))
            result << *name;
    }
    return result;
}

QString quotedList(const QStringList& names) {
    QStringList quoted;
    for (const QString& name : names)
        quoted << French::quoted(name);
    return quoted.join(QStringLiteral(", "));
}

// Words a successful load. The cases are tried in order and the first match wins: already present,
// new track, devices replaced, plain insertion. The position comes in counted from 1. Each
// multi-argument arg() call fills its places in one pass, so a device name holding "%2" is not
// expanded.
QString loadedText(const BridgeReply& reply, const QString& added, const QString& track, qint64 position) {
    const auto trackObject = reply.object(QStringLiteral("track"));
    if (reply.boolean(QStringLiteral("already_present")) == true)
        return QStringLiteral("%1 est déjà sur la piste %2 (position %3) : Live n'a rien changé.")
            .arg(French::quoted(added), French::quoted(track), QString::number(position));
    // On this path the sentence names the new track, and the track the reply gives under "track"
    // appears only in the note. Without that object the note is empty and the sentence ends after
    // the new track's name.
    if (const auto newTrack = reply.object(QStringLiteral("new_track"))) {
        const QString note = trackObject ? QStringLiteral(" (piste %1 %2 sélectionnée)")
                                               .arg(trackObject->string(QStringLiteral("type"), QStringLiteral("?")),
                                                    French::quoted(track))
                                         : QString();
        return QStringLiteral("%1 inséré — nouvelle piste %2 créée : %3%4.")
            .arg(French::quoted(added), newTrack->string(QStringLiteral("type"), QStringLiteral("MIDI")),
                 French::quoted(newTrack->string(QStringLiteral("name"), QStringLiteral("?"))), note);
    }
    const QStringList replaced = names(reply, QStringLiteral("replaced_devices"));
    if (!replaced.isEmpty())
        return QStringLiteral("%1 a remplacé %2 sur %3 (position %4).")
            .arg(French::quoted(added), quotedList(replaced), French::quoted(track), QString::number(position));
    return QStringLiteral("%1 inséré sur la piste %2 (position %3).")
        .arg(French::quoted(added), French::quoted(track), QString::number(position));
}

// Words a successful clean-up from the number of names removed. The names appear in brackets at
// the end, and an empty list leaves no brackets behind.
QString clearedText(StripCleanup cleanup, const QStringList& removed, const QString& track, const QString& trackType) {
    const qsizetype count = removed.size();
    // French takes the plural from 2 upwards, so 0 and 1 stay singular. The effect and device
    // sentences use %2 twice to make noun and participle agree: 1 gives "1 effet retiré", 3 gives
    // "3 effets retirés".
    const QString s = count >= 2 ? QStringLiteral("s") : QString();
    const QString list = count > 0 ? QStringLiteral(" (%1)").arg(removed.join(QStringLiteral(", "))) : QString();
    const QString n = QString::number(count);
    switch (cleanup) {
    case StripCleanup::audioFX:
        if (count == 0)
            return QStringLiteral("Aucun effet audio sur la piste %1.").arg(French::quoted(track));
        return QStringLiteral("%1 effet%2 retiré%2 de la piste %3%4.").arg(n, s, French::quoted(track), list);
    case StripCleanup::instrument:
        // The track type matters only when nothing was removed: a MIDI track is reported as having
        // no instrument, and any other type, including the "?" fallback, is named in the sentence.
        if (count == 0 && trackType == QLatin1String("MIDI"))
            return QStringLiteral("Aucun instrument sur la piste %1.").arg(French::quoted(track));
        if (count == 0)
            return QStringLiteral("Aucun instrument sur une piste %1 (%2).").arg(trackType, French::quoted(track));
        if (count == 1)
            return QStringLiteral("Instrument %1 retiré de la piste %2.")
                .arg(French::quoted(removed.first()), French::quoted(track));
        return QStringLiteral("%1 instruments retirés de la piste %2%3.").arg(n, French::quoted(track), list);
    case StripCleanup::all:
        if (count == 0)
            return QStringLiteral("La piste %1 est déjà vide.").arg(French::quoted(track));
        return QStringLiteral("%1 appareil%2 retiré%2 de la piste %3%4.").arg(n, s, French::quoted(track), list);
    }
    // Reached only by a value without a case above. As the switch has no default, a compiler can
    // warn when a new enumerator is not handled.
    return {};
}

} // namespace

// The queue and the workspace are held by reference and must outlive the session; the paths are
// copied. The client, catalogue and plug-in source are the session's own objects.
AbletonSession::AbletonSession(Log log, BridgeClient client, LiveNativeCatalog catalog, LivePluginSource source,
                               std::function<void()> reloadLibrary, platform::MainQueue& queue,
                               const platform::Workspace& workspace, const platform::AppPaths& paths)
    : log_(std::move(log)), client_(std::move(client)), catalog_(std::move(catalog)), source_(std::move(source)),
      reloadLibrary_(std::move(reloadLibrary)), queue_(queue), workspace_(workspace), paths_(paths) {}

bool AbletonSession::liveIsRunning() const {
    return AbletonApp::runningApplication(workspace_) != nullptr;
}

// Used by insert and clear, so their callers see a bridge failure as an insertion error. The catch
// takes exceptions of any type and must hand over current_exception while still inside the
// handler.
BridgeReply AbletonSession::sent(const QJsonObject& request, double timeout) const {
    try {
        return client_.send(request, timeout);
    } catch (...) {
        throw AbletonInsertionError::fromBridgeError(std::current_exception(), workspace_);
    }
}

// Reports a failed ping in the log instead of passing the exception on, which is why it calls the
// client directly and not through sent().
void AbletonSession::logEnvironment() {
    const auto installations = AbletonApp::installations(workspace_, paths_);
    QString label = QStringLiteral("Live ?");
    // Only the first installation found is named; with none, the label stays "Live ?" and the ping
    // is still tried.
    if (!installations.empty()) {
        const auto& first = installations.front();
        label = QStringLiteral("%1 %2 (édition %3)")
                    .arg(first.name, first.version.value_or(QStringLiteral("?")), first.edition);
    }

    BridgeReply reply;
    try {
        reply = client_.send(BridgeRequest::ping(), BridgeRequest::sessionPingTimeout);
    } catch (...) {
        // Without an answer the installation label is still worth logging, so it goes out first
        // and the reason follows as a warning.
        log_(LogLevel::info, label + languageNote());
        log_(LogLevel::warning,
             QStringLiteral("Remote Script : ") +
                 AbletonInsertionError::fromBridgeError(std::current_exception(), workspace_).message());
        return;
    }

    QString track = QStringLiteral("aucune piste sélectionnée");
    if (const auto selected = reply.object(QStringLiteral("selected_track")))
        track = QStringLiteral("piste sélectionnée %1 (%2)")
                    .arg(French::quoted(selected->string(QStringLiteral("name"), QStringLiteral("?"))),
                         selected->string(QStringLiteral("type"), QStringLiteral("?")));
    QString nativeNames;
    // Reads the stored list, not Live, so this costs no second request. The language is the
    // verdict saved at the last refresh and is left out when there is no list or no verdict.
    if (const auto cache = catalog_.cachedCatalog(); cache && cache->language)
        nativeNames = QStringLiteral(" (noms des appareils natifs : %1)").arg(*cache->language);
    log_(LogLevel::info, QStringLiteral("%1 — API %2 — script OrvaneBridge %3 — %4")
                                 .arg(label, reply.string(QStringLiteral("live_version"), QStringLiteral("?")),
                                      reply.scriptVersion(), track) +
                             languageNote() + nativeNames);
}

// Returns the sentence to show once Live has confirmed the load; each refusal or failure leaves as
// an exception. The checks up to the request need no answer from Live, so a plug-in that cannot be
// addressed fails without waiting for the time-out.
QString AbletonSession::insert(const InsertionRequest& request) {
    // Tested before looking for Live, so an Audio Unit MIDI processor gets this specific error
    // even when Live is closed.
    if (request.componentKey.startsWith(QLatin1String("aumi-")))
        throw AbletonInsertionError::midiProcessor(request.pluginName);
    if (!liveIsRunning())
        throw AbletonInsertionError::liveNotRunning();

    QJsonObject command;
    if (request.isNative) {
        // The request is built from the catalogue's record, not from the plug-in name shown to the
        // user. A key missing from the stored list therefore ends here, before anything is sent.
        const auto device = catalog_.device(request.componentKey);
        if (!device)
            throw AbletonInsertionError::nativeNotInBrowser(request.pluginName, std::nullopt);
        log_(LogLevel::info,
             QStringLiteral("Appareil natif — Live › %1 (%2)")
                 .arg(device->path.join(pathSeparator), device->uri.value_or(QStringLiteral("sans URI"))));
        command = BridgeRequest::loadURI(device->name, device->category, device->uri);
    } else if (request.format != PluginFormat::au) {
        // This branch takes every format except AU, so anything that is not VST3 is called VST2 in
        // the messages.
        const QString word = request.format == PluginFormat::vst3 ? QStringLiteral("VST3") : QStringLiteral("VST2");
        // A VST is loaded by its browser path alone; without one there is nothing to send.
        if (!request.browserPath || request.browserPath->isEmpty())
            throw AbletonInsertionError::pathNotInBrowser(request.pluginName, word, {}, {});
        log_(LogLevel::info,
             QStringLiteral("Format %1 — Live › Plug-ins › %2").arg(word, request.browserPath->join(pathSeparator)));
        command = BridgeRequest::loadPath(*request.browserPath);
    } else {
        log_(LogLevel::info, QStringLiteral("Format AU — Live › Plug-ins › AUv2 › %1 › %2")
                                 .arg(French::quoted(request.manufacturer), French::quoted(request.pluginName)));
        // An Audio Unit carries no stored browser path here, so the maker and the name are what
        // identifies it.
        command = BridgeRequest::loadAU(request.manufacturer, request.pluginName);
    }

    const BridgeReply reply = sent(command, BridgeRequest::loadTimeout);
    // Must come before the general failure test below, otherwise a script too old for native
    // devices would be reported as an ordinary load error.
    if (request.isNative && reply.saysUnknownCommand())
        throw AbletonInsertionError::scriptError(BridgeReply::nativeDevicesTooOld(reply.scriptVersion()));

    const QString path =
        reply.strings(QStringLiteral("path")).value_or(QStringList{QStringLiteral("?")}).join(pathSeparator);
    const auto match = reply.string(QStringLiteral("match"));
    // An inexact match is logged even when the load failed, since it shows what was found. An
    // exact or absent match is logged only on success, so a failed reply of that kind adds no path
    // line.
    if (match && *match != QLatin1String("exacte"))
        log_(LogLevel::info,
             QStringLiteral("Trouvé dans le navigateur de Live (correspondance %1) : %2").arg(*match, path));
    else if (reply.isSuccess())
        log_(LogLevel::info, QStringLiteral("Chemin utilisé dans Live : ") + path);

    const auto trackObject = reply.object(QStringLiteral("track"));
    const QString track =
        trackObject ? trackObject->string(QStringLiteral("name"), QStringLiteral("?")) : QStringLiteral("?");
    // Comes after the path lines so that the log shows what was found before the error, and before
    // the learning so that a failed load stores no type.
    if (!reply.isSuccess())
        throw AbletonInsertionError::fromFailedReply(reply, request.pluginName, request.manufacturer, request.format,
                                                     request.isNative, log_);

    // The lambda runs inside this call, so capturing this is fine. Only the reload is posted to
    // the main queue, and an empty reloadLibrary is skipped.
    learnPluginTypeFromReply(reply, request.componentKey, request.format, source_, log_, [this] {
        if (reloadLibrary_)
            queue_.post(reloadLibrary_);
    });
    const auto addedObject = reply.object(QStringLiteral("added"));
    const QString added =
        addedObject ? addedObject->string(QStringLiteral("name"), request.pluginName) : request.pluginName;
    // The reply counts from 0 and the sentence from 1: a reply of 2 is shown as 3. A missing
    // position is shown as 1.
    const qint64 position = reply.integer(QStringLiteral("position")).value_or(0) + 1;
    if (const auto identity = reply.string(QStringLiteral("identity")))
        log_(LogLevel::info, QStringLiteral("Remote Script : identité des appareils — %1.").arg(*identity));
    return loadedText(reply, added, track, position);
}

// Makes no check of the track beforehand: what was removed, what is left and whether it worked all
// come from the one reply.
QString AbletonSession::clear(StripCleanup cleanup) {
    if (!liveIsRunning())
        throw AbletonInsertionError::liveNotRunning();
    const BridgeReply reply = sent(BridgeRequest::clearDevices(cleanup), BridgeRequest::clearTimeout);

    const auto trackObject = reply.object(QStringLiteral("track"));
    const QString track =
        trackObject ? trackObject->string(QStringLiteral("name"), QStringLiteral("?")) : QStringLiteral("?");
    const QString trackType =
        trackObject ? trackObject->string(QStringLiteral("type"), QStringLiteral("?")) : QStringLiteral("?");
    // Only elements with a name count, so the number in the log, in the error and in the final
    // sentence is the number of names.
    const QStringList removed = names(reply, QStringLiteral("removed"));
    const QStringList remaining = names(reply, QStringLiteral("devices_after"));
    const QString none = QStringLiteral("aucun");
    // Logged before the success test, so a clean-up that stopped halfway still leaves a record of
    // what went and what stayed.
    log_(LogLevel::info, QStringLiteral("Piste %1 (%2) — %3 : %4 — %5 : %6")
                             .arg(French::quoted(track), trackType,
                                  removed.size() < 2 ? QStringLiteral("retiré") : QStringLiteral("retirés"),
                                  removed.isEmpty() ? none : removed.join(QStringLiteral(", ")),
                                  remaining.size() < 2 ? QStringLiteral("restant") : QStringLiteral("restants"),
                                  remaining.isEmpty() ? none : remaining.join(QStringLiteral(", "))));

    if (!reply.isSuccess()) {
        // Each device error gets its own log line; the exception then carries the track, the
        // number already removed and the reply's overall error text.
        for (const BridgeReply& error : reply.objects(QStringLiteral("errors")).value_or(std::vector<BridgeReply>{}))
            log_(LogLevel::error,
                 QStringLiteral("Remote Script :\n") + error.string(QStringLiteral("error"), QStringLiteral("?")));
        throw AbletonInsertionError::cleanupFailed(track, removed.size(), reply.errorText());
    }
    // Compared with false on purpose: a reply without "confirmed" gives no warning. The warning
    // does not change the result, and the sentence below is still returned.
    if (reply.boolean(QStringLiteral("confirmed")) == false)
        log_(LogLevel::warning, QStringLiteral("Live n'a pas encore actualisé la piste : vérifiez-la à l'écran."));
    return clearedText(cleanup, removed, track, trackType);
}

// Works only on its arguments, so a caller without a session can use it with its own source and
// log.
void AbletonSession::learnPluginTypeFromReply(const BridgeReply& reply, const QString& componentKey,
                                              PluginFormat format, LivePluginSource& source, const Log& log,
                                              const std::function<void()>& learned) {
    if (format == PluginFormat::au)
        return;
    const auto added = reply.object(QStringLiteral("added"));
    const auto code = added ? added->integer(QStringLiteral("type")) : std::nullopt;
    if (!code)
        return;
    PluginType type;
    // Another code, such as 0 or 3, returns at once, so a type is always set after the switch and
    // what the source holds stays untouched.
    switch (*code) {
    case 1:
        type = PluginType::instrument;
        break;
    case 2:
        type = PluginType::effect;
        break;
    case 4:
        type = PluginType::midiProcessor;
        break;
    default:
        return;
    }
    // A false result ends here, so repeated loads of a known plug-in neither log again nor trigger
    // another library reload.
    if (!source.learnPluginType(type, componentKey))
        return;
    log(LogLevel::info, QStringLiteral("Type appris de Live pour %1 : %2 (mémorisé).").arg(componentKey, type.label()));
    if (learned)
        learned();
}

} // namespace orvane::live
