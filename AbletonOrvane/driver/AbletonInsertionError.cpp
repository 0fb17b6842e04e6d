/*
 * Builds the errors of the Live edition and words them in French for the user. An error is a case
 * plus the details that case needs; the named factories fill those details, and message() turns
 * them into a text once, at construction, for what() to return. fromBridgeError sorts the failures
 * of the exchange itself, fromFailedReply sorts replies in which the script reports a failure, and
 * from wraps whatever else was thrown. isPluginSpecific and menuItems then tell the caller whether
 * the failure concerns the plug-in asked for and which names can be offered instead.
 */
#include "AbletonOrvane/driver/AbletonInsertionError.h"

#include "AbletonOrvane/bridge/AbletonApp.h"
#include "AbletonOrvane/bridge/BridgeFailure.h"
#include "OrvaneCore/model/Plural.h"

#include <cmath>

namespace orvane::live {

namespace {

QString wholeSeconds(double seconds) {
    // Drops the fraction, so 12.9 gives "12". Infinity and NaN give "0", because converting them
    // to an integer is undefined.
    return QString::number(std::isfinite(seconds) ? qint64(std::trunc(seconds)) : 0);
}

// Rethrows the stored exception to learn its type. `error` must hold an exception, since
// rethrowing a null pointer is undefined. The DAWInsertionError handler stands first so that its
// user text is preferred to what().
QString describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const DAWInsertionError& failure) {
        return failure.message();
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return QStringLiteral("erreur inconnue");
    }
}

// Shared by the messages for a missing Audio Unit and for a missing Audio Units folder, whose
// remedy is the same.
const QString audioUnitsAdvice = QStringLiteral(
    "Dans Live : Réglages (Settings) › Plug-Ins, activez « Utiliser Audio Units v2 » (Use Audio Units v2), puis "
    "cliquez sur « Examen » (Rescan).");

} // namespace

AbletonInsertionError::AbletonInsertionError(Case kind) : AbletonInsertionError(kind, Details()) {}

// what_ is computed from message(), which reads kind_ and details_; members are initialised in the
// order the class declares them, so what_ must stay declared last. Storing the bytes lets what()
// return a pointer that lasts as long as the error does.
AbletonInsertionError::AbletonInsertionError(Case kind, Details details)
    : kind_(kind), details_(std::move(details)), what_(message().toUtf8()) {}

// `detail` ends up in parentheses in the message, so it should read as a short reason and not as a
// full sentence.
AbletonInsertionError AbletonInsertionError::scriptNotResponding(const QString& detail) {
    Details details;
    details.text = detail;
    return {Case::scriptNotResponding, std::move(details)};
}

AbletonInsertionError AbletonInsertionError::scriptTimeout(double seconds) {
    Details details;
    details.seconds = seconds;
    return {Case::scriptTimeout, std::move(details)};
}

// `manufacturerFound` chooses between two wordings of where the plug-in was looked for. `plugins`
// does not appear in the message; it comes back through menuItems.
AbletonInsertionError AbletonInsertionError::pluginNotInBrowser(const QString& name, const QString& manufacturer,
                                                                bool manufacturerFound, const QStringList& plugins) {
    Details details;
    details.name = name;
    details.manufacturer = manufacturer;
    details.manufacturerFound = manufacturerFound;
    details.names = plugins;
    return {Case::pluginNotInBrowser, std::move(details)};
}

// Here `names` holds folders and not plug-ins, which is why menuItems leaves this case out.
AbletonInsertionError AbletonInsertionError::noAudioUnitsFolder(const QStringList& folders) {
    Details details;
    details.names = folders;
    return {Case::noAudioUnitsFolder, std::move(details)};
}

AbletonInsertionError AbletonInsertionError::noDeviceAdded(const QString& name, const QString& track,
                                                           const std::optional<QString>& trackType) {
    Details details;
    details.name = name;
    details.track = track;
    details.trackType = trackType;
    return {Case::noDeviceAdded, std::move(details)};
}

// `path` is shown in the message, whereas `available` is kept for menuItems.
AbletonInsertionError AbletonInsertionError::pathNotInBrowser(const QString& name, const QString& formatWord,
                                                              const QStringList& path, const QStringList& available) {
    Details details;
    details.name = name;
    details.names = available;
    details.formatWord = formatWord;
    details.path = path;
    return {Case::pathNotInBrowser, std::move(details)};
}

AbletonInsertionError AbletonInsertionError::nativeNotInBrowser(const QString& name,
                                                                const std::optional<QString>& uri) {
    Details details;
    details.name = name;
    details.uri = uri;
    return {Case::nativeNotInBrowser, std::move(details)};
}

AbletonInsertionError AbletonInsertionError::midiProcessor(const QString& name) {
    Details details;
    details.name = name;
    return {Case::midiProcessor, std::move(details)};
}

AbletonInsertionError AbletonInsertionError::scriptError(const QString& text) {
    Details details;
    details.text = text;
    return {Case::scriptError, std::move(details)};
}

// `removed` is how many items were taken away before the failure, so the message can say how far
// the cleanup went.
AbletonInsertionError AbletonInsertionError::cleanupFailed(const QString& track, qint64 removed, const QString& text) {
    Details details;
    details.text = text;
    details.track = track;
    details.removed = removed;
    return {Case::cleanupFailed, std::move(details)};
}

AbletonInsertionError AbletonInsertionError::unexpected(const QString& text) {
    Details details;
    details.text = text;
    return {Case::unexpected, std::move(details)};
}

AbletonInsertionError AbletonInsertionError::liveNotRunning() {
    // The constructor that takes a case alone is explicit, so it has to be named here; the
    // factories with details can return a braced pair.
    return AbletonInsertionError(Case::liveNotRunning);
}

AbletonInsertionError AbletonInsertionError::fromBridgeError(std::exception_ptr error,
                                                             const platform::Workspace& workspace) {
    // Tested before the failure is looked at: with Live closed, a refused connection or a timeout
    // is a mere consequence, and advice about the script's settings would mislead the user.
    if (!AbletonApp::runningApplication(workspace))
        return liveNotRunning();
    try {
        std::rethrow_exception(error);
    } catch (const BridgeFailure& failure) {
        // Each kind listed returns from here. A kind without a label would leave the switch and
        // end as unexpected.
        switch (failure.kind()) {
        case BridgeFailure::Kind::timeout:
            return scriptTimeout(failure.seconds());
        case BridgeFailure::Kind::connectionRefused:
            return scriptNotResponding(QStringLiteral("rien n'écoute sur le port %1").arg(failure.port()));
        case BridgeFailure::Kind::invalidResponse:
        case BridgeFailure::Kind::system:
            return scriptNotResponding(failure.description());
        }
    } catch (...) {
    }
    // Reached by errors that are not a BridgeFailure: the empty handler above lets them through,
    // and describe rethrows the same pointer to get their text.
    return unexpected(describe(error));
}

// Reads the reply's error code first, then the kind of plug-in, because the same "not_found" calls
// for different advice. Fields missing from the reply fall back to neutral values, so an
// incomplete reply still yields an error with a text.
AbletonInsertionError AbletonInsertionError::fromFailedReply(const BridgeReply& reply, const QString& pluginName,
                                                             const QString& manufacturer, PluginFormat format,
                                                             bool isNative, const DAWSession::Log& log) {
    const auto track = reply.object(QStringLiteral("track"));
    const QString trackName = track ? track->string(QStringLiteral("name"), QStringLiteral("?")) : QStringLiteral("?");
    const auto code = reply.errorCode();

    if (code == QStringLiteral("not_found")) {
        // Tested before the format, which therefore has no effect for a native device.
        if (isNative)
            return nativeNotInBrowser(pluginName, reply.string(QStringLiteral("uri")));
        if (format == PluginFormat::vst3 || format == PluginFormat::vst2)
            return pathNotInBrowser(pluginName,
                                    format == PluginFormat::vst2 ? QStringLiteral("VST2") : QStringLiteral("VST3"),
                                    reply.strings(QStringLiteral("path")).value_or(QStringList()),
                                    reply.strings(QStringLiteral("available")).value_or(QStringList()));
        // Formats other than VST2 and VST3 are treated as Audio Units. If the reply does not say
        // whether the maker's folder was found, the message states that there is none.
        return pluginNotInBrowser(pluginName, manufacturer,
                                  reply.boolean(QStringLiteral("manufacturer_found")).value_or(false),
                                  reply.strings(QStringLiteral("manufacturer_plugins")).value_or(QStringList()));
    }
    if (code == QStringLiteral("no_au_folder"))
        return noAudioUnitsFolder(reply.strings(QStringLiteral("top_level")).value_or(QStringList()));
    if (code == QStringLiteral("no_device_added")) {
        const auto newTrack = reply.object(QStringLiteral("new_track"));
        // The name in "new_track" is preferred; failing that, the name in "track" is used, then
        // "?".
        const auto newTrackName = newTrack ? newTrack->string(QStringLiteral("name")) : std::nullopt;
        return noDeviceAdded(pluginName, newTrackName.value_or(trackName),
                             track ? track->string(QStringLiteral("type")) : std::nullopt);
    }
    // Codes handled above have returned by now, so a traceback is logged for a missing or
    // unrecognised code. `log` may be empty and is tested before the call.
    if (const auto traceback = reply.string(QStringLiteral("traceback")); traceback && log)
        log(LogLevel::error, QStringLiteral("Remote Script :\n") + *traceback);
    return scriptError(reply.errorText());
}

// Keeps the case and details of an error of this class by returning a copy. Another
// DAWInsertionError loses its type here and keeps just its text, through describe. `error` must
// not be null.
AbletonInsertionError AbletonInsertionError::from(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const AbletonInsertionError& failure) {
        return failure;
    } catch (...) {
    }
    return unexpected(describe(error));
}

// Optional parts are built first, with their own leading space or punctuation, and are empty when
// there is nothing to say, so the sentences read well either way. Each text is then filled by one
// arg call, which leaves a "%1" inside a plug-in or track name untouched.
QString AbletonInsertionError::message() const {
    const Details& d = details_;
    switch (kind_) {
    case Case::scriptNotResponding:
        return QStringLiteral(
                   "Le Remote Script OrvaneBridge ne répond pas (%1). Dans Live : Réglages (Settings) › Tempo & MIDI › "
                   "Surface de contrôle (Control Surface) = OrvaneBridge, Entrée (Input) et Sortie (Output) : Aucun "
                   "(None). S'il n'est pas dans la liste, quittez et relancez Live (et AbletonOrvane, qui l'installe).")
            .arg(d.text);
    case Case::scriptTimeout:
        return QStringLiteral("Le Remote Script OrvaneBridge n'a pas répondu en %1 s (Live occupé ? boîte de dialogue "
                              "ouverte dans Live ?). Vérifiez Live, puis réessayez.")
            .arg(wholeSeconds(d.seconds));
    case Case::pluginNotInBrowser: {
        // Completes "Plug-ins › AUv2" in the message: a known maker "M" gives "Plug-ins › AUv2 ›
        // M", an unknown one "Plug-ins › AUv2 : aucun dossier « M »".
        const QString where = d.manufacturerFound ? QStringLiteral(" › %1").arg(d.manufacturer)
                                                  : QStringLiteral(" : aucun dossier « %1 »").arg(d.manufacturer);
        return QStringLiteral("« %1 » (%2) est absent du navigateur de Live (Plug-ins › AUv2%3). ")
                   .arg(d.name, d.manufacturer, where) +
               audioUnitsAdvice;
    }
    case Case::noAudioUnitsFolder: {
        const QString seen = d.names.isEmpty()
                                 ? QString()
                                 : QStringLiteral(" (dossiers vus : %1)").arg(d.names.join(QStringLiteral(", ")));
        return QStringLiteral("Le navigateur de Live n'a pas de dossier Audio Units%1. ").arg(seen) + audioUnitsAdvice;
    }
    case Case::noDeviceAdded: {
        const QString type = d.trackType ? QStringLiteral(" (%1)").arg(*d.trackType) : QString();
        return QStringLiteral("Live n'a ajouté aucun appareil sur la piste « %1 »%2 pour « %3 ». Vérifiez la piste "
                              "sélectionnée (le master et les pistes de groupe n'acceptent pas d'instrument).")
            .arg(d.track, type, d.name);
    }
    case Case::pathNotInBrowser: {
        // A path of "VST3", "M" and "Synth" is shown as " (VST3 › M › Synth)"; an empty path adds
        // nothing.
        const QString path =
            d.path.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(d.path.join(QStringLiteral(" › ")));
        return QStringLiteral(
                   "« %1 » (%2) est introuvable dans le navigateur de Live%3. Menu 🧩 › « Actualiser les "
                   "plugins VST/VST3 et les appareils natifs depuis Live », ou vérifiez dans Live Réglages "
                   "(Settings) › Plug-Ins (dossiers VST2 et VST3 activés, puis « Examen » (Rescan)).")
            .arg(d.name, d.formatWord, path);
    }
    case Case::nativeNotInBrowser: {
        const QString uri = d.uri ? QStringLiteral(" (%1)").arg(*d.uri) : QString();
        return QStringLiteral(
                   "« %1 » est introuvable dans le navigateur de Live%2. Menu 🧩 › « Actualiser les plugins "
                   "VST/VST3 et les appareils natifs depuis Live » (appareil retiré, pack désinstallé ?).")
            .arg(d.name, uri);
    }
    case Case::midiProcessor:
        return QStringLiteral("« %1 » est un processeur MIDI Audio Unit : ce type de plugin n'est pas pris en charge "
                              "par Live.")
            .arg(d.name);
    case Case::scriptError:
        return QStringLiteral("Erreur du Remote Script : %1 (détail dans ~/Desktop/OrvaneBridge_journal.txt).")
            .arg(d.text);
    case Case::cleanupFailed:
        // The script's text comes before the count in parentheses, unlike the factory, which takes
        // the count first.
        return QStringLiteral("Nettoyage incomplet de la piste « %1 » : %2 (%3). Détail dans "
                              "~/Desktop/OrvaneBridge_journal.txt.")
            .arg(d.track, d.text, Plural::counted(d.removed, QStringLiteral("retiré")));
    case Case::unexpected:
        return QStringLiteral("Erreur inattendue : %1").arg(d.text);
    case Case::liveNotRunning:
        return QStringLiteral(
            "Ableton Live n'est pas lancé. Ouvrez Live (et un Set), sélectionnez une piste, puis réessayez.");
    }
    // Each case returns above; this line serves a value outside the enumeration. The switch has no
    // default, so a compiler can warn when a new case lacks its text.
    return d.text;
}

// True for failures tied to the plug-in asked for, where another plug-in might still load. The
// default covers failures of the script, the connection, the Audio Units folder, the cleanup or
// Live itself; a new case counts among these until it is listed.
bool AbletonInsertionError::isPluginSpecific() const {
    switch (kind_) {
    case Case::pluginNotInBrowser:
    case Case::noDeviceAdded:
    case Case::pathNotInBrowser:
    case Case::nativeNotInBrowser:
    case Case::midiProcessor:
    case Case::scriptError:
        return true;
    default:
        return false;
    }
}

QStringList AbletonInsertionError::menuItems() const {
    // In these two cases `names` holds plug-ins the browser does have, from the reply. The list
    // may be empty if the reply gave none.
    if (kind_ == Case::pathNotInBrowser || kind_ == Case::pluginNotInBrowser)
        return details_.names;
    return {};
}

} // namespace orvane::live
