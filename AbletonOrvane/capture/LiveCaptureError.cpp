/*
 * Builds the capture errors and their French messages for the user. Each factory picks a Case,
 * fills the fields that case needs and ends with finished(), which renders description() once into
 * what_. The fields are shared between cases, so their meaning depends on kind_: text_ holds a
 * window summary, a script version or a detail. A new case therefore needs its factory and its
 * branch in description() to agree on the fields they use.
 */
#include "AbletonOrvane/capture/LiveCaptureError.h"

#include "family/French.h"

#include <cmath>

namespace orvane::live {

namespace {

// An empty list gives an empty text, so the sentence around it shows nothing in that place.
QString quotedList(const QStringList& values) {
    QStringList quoted;
    for (const QString& value : values)
        quoted << French::quoted(value);
    return quoted.join(QStringLiteral(", "));
}

const QString autoOpenSetting = QStringLiteral(
    "Réglages (Settings) › Plug-Ins › « Auto-ouverture Fenêtre de Plug-in » (Auto-Open Plug-In Windows)");

} // namespace

// Leaves what_ unset; a factory has to call finished() before it returns the error.
LiveCaptureError::LiveCaptureError(Case kind) : kind_(kind) {}

// Must come after the last field is set, because what_ is not rendered again: a field changed
// later would show in description() but not in what_.
LiveCaptureError& LiveCaptureError::finished() {
    what_ = description().toUtf8();
    return *this;
}

// `names` are the window titles that were looked for, `windows` those found open.
LiveCaptureError LiveCaptureError::openWindowMismatch(const QString& plugin, const QStringList& names,
                                                      const QStringList& windows) {
    LiveCaptureError error(Case::openWindowMismatch);
    error.name_ = plugin;
    error.names_ = names;
    error.windows_ = windows;
    return error.finished();
}

// `waited` is in seconds, and is rounded to a whole number only when the message is made.
LiveCaptureError LiveCaptureError::pluginWindowDidNotOpen(const QString& device, const QString& track, double waited) {
    LiveCaptureError error(Case::pluginWindowDidNotOpen);
    error.name_ = device;
    error.track_ = track;
    error.waited_ = waited;
    return error.finished();
}

LiveCaptureError LiveCaptureError::windowNotCapturable(const QString& summary) {
    LiveCaptureError error(Case::windowNotCapturable);
    error.text_ = summary;
    return error.finished();
}

LiveCaptureError LiveCaptureError::bridge(const AbletonInsertionError& bridgeError) {
    LiveCaptureError error(Case::bridge);
    error.bridgeError_ = bridgeError;
    return error.finished();
}

// Kept apart from nativeScriptTooOld because the two features require different script versions.
LiveCaptureError LiveCaptureError::scriptTooOld(const QString& version) {
    LiveCaptureError error(Case::scriptTooOld);
    error.text_ = version;
    return error.finished();
}

LiveCaptureError LiveCaptureError::nativeScriptTooOld(const QString& version) {
    LiveCaptureError error(Case::nativeScriptTooOld);
    error.text_ = version;
    return error.finished();
}

LiveCaptureError LiveCaptureError::deviceFrameNotFound(const QString& device, const QString& detail) {
    LiveCaptureError error(Case::deviceFrameNotFound);
    error.name_ = device;
    error.text_ = detail;
    return error.finished();
}

LiveCaptureError LiveCaptureError::liveWindowTooNarrow(const QString& device, const QString& detail) {
    LiveCaptureError error(Case::liveWindowTooNarrow);
    error.name_ = device;
    error.text_ = detail;
    return error.finished();
}

// finished() returns a reference to the temporary, but the return by value copies it before the
// temporary ends.
LiveCaptureError LiveCaptureError::noOpenPluginWindow() {
    return LiveCaptureError(Case::noOpenPluginWindow).finished();
}

LiveCaptureError LiveCaptureError::liveMainWindowNotFound() {
    return LiveCaptureError(Case::liveMainWindowNotFound).finished();
}

// The switch has no default label, so a compiler that checks enum switches can point out a Case
// without a message.
QString LiveCaptureError::description() const {
    switch (kind_) {
    case Case::openWindowMismatch: {
        // A single name is left out, as the message already gives the plug-in's name; from two on,
        // the list shows which variants were tried.
        const QString searched =
            names_.size() >= 2 ? QStringLiteral(" (noms cherchés : %1)").arg(quotedList(names_)) : QString();
        // All values go into one arg() call, which replaces the markers in a single pass. Chained
        // calls would also replace a "%2" that happens to be part of a plug-in or window name. %1
        // occurs twice and gets the same name both times.
        return QStringLiteral("Aucune fenêtre ouverte dans Ableton Live ne porte le nom de %1%2 : rien n'a été "
                              "capturé. Fenêtres de plugin ouvertes : %3. Ouvrez la fenêtre de %1 dans Live, puis "
                              "réessayez.")
            .arg(French::quoted(name_), searched, quotedList(windows_));
    }
    // A wait of 2.5 is shown as "3 s", 2.4 as "2 s" and anything under 0.5 as "0 s".
    case Case::pluginWindowDidNotOpen:
        // std::round takes halves away from zero.
        return QStringLiteral("%1 est chargé sur la piste %2, mais Live n'a ouvert aucune fenêtre de plugin en %3 s. "
                              "Dans Live : %4 doit être activé : l'API de Live ne permet pas d'ouvrir la fenêtre "
                              "d'un plugin, seul ce réglage l'ouvre au chargement.")
            .arg(French::quoted(name_), French::quoted(track_), QString::number(qint64(std::round(waited_))),
                 autoOpenSetting);
    case Case::windowNotCapturable:
        return QStringLiteral("Fenêtre du plugin trouvée (%1) mais ScreenCaptureKit ne la propose pas : autorisation "
                              "Enregistrement de l'écran à réactiver ?")
            .arg(text_);
    // The bridge error's own message is passed on unchanged. The test keeps an error without a
    // stored bridge error from being dereferenced and gives an empty text.
    case Case::bridge:
        return bridgeError_ ? bridgeError_->message() : QString();
    // The required version comes from BridgeReply, so the message follows when that value changes.
    case Case::scriptTooOld:
        return QStringLiteral("Le Remote Script OrvaneBridge installé (version %1) ne connaît pas la capture des "
                              "visuels (version %2 requise). Quittez et relancez Live : AbletonOrvane a installé la "
                              "nouvelle version au lancement (sinon relancez-le aussi).")
            .arg(text_, BridgeReply::captureVersion());
    case Case::nativeScriptTooOld:
        return QStringLiteral("Le Remote Script OrvaneBridge installé (version %1) ne connaît pas la capture des "
                              "appareils natifs (version %2 requise). Quittez et relancez Live : AbletonOrvane a "
                              "installé la nouvelle version au lancement.")
            .arg(text_, BridgeReply::nativeVersion());
    case Case::deviceFrameNotFound:
        return QStringLiteral("Cadre de %1 introuvable dans la fenêtre de Live (%2) : aucune image enregistrée.")
            .arg(French::quoted(name_), text_);
    case Case::liveWindowTooNarrow:
        return QStringLiteral("Fenêtre de Live trop étroite : %1 est coupé par le bord droit (%2). Aucune image "
                              "enregistrée : agrandissez la fenêtre de Live (plein écran), puis recapturez.")
            .arg(French::quoted(name_), text_);
    case Case::noOpenPluginWindow:
        return QStringLiteral("Aucune fenêtre de plugin ouverte dans Ableton Live. Ouvrez-la d'abord (clé à molette "
                              "dans la barre de titre de l'appareil, vue détaillée de la piste), puis réessayez.");
    case Case::liveMainWindowNotFound:
        return QStringLiteral("Fenêtre principale d'Ableton Live introuvable (Live masqué, ou sur un autre bureau ?).");
    }
    // Reached only when kind_ matches none of the cases above.
    return {};
}

} // namespace orvane::live
