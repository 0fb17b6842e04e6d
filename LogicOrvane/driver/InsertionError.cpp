/*
 * Pairs an error case with the details its sentence needs and composes the French sentence from
 * the two. The factories fill a Details value, the constructor stores it and renders the sentence
 * once into UTF-8, and message() composes it afresh on each call. The text field is shared:
 * depending on the case it holds a plug-in, a track, a reason or a complete sentence, so it can
 * only be understood together with the kind. The queries at the end likewise look at the kind
 * before anything else.
 */
#include "LogicOrvane/driver/InsertionError.h"

namespace orvane::logic {

namespace {

// Fills only the shared text; the other details keep their defaults, which is enough as long as
// the case's sentence in message() uses nothing else.
InsertionError withText(InsertionError::Case kind, const QString& text) {
    InsertionError::Details details;
    details.text = text;
    return {kind, std::move(details)};
}

InsertionError withSlot(InsertionError::Case kind, InsertionSlot slot) {
    InsertionError::Details details;
    details.slot = slot;
    return {kind, std::move(details)};
}

} // namespace

// Delegates with empty details, so that cases without details get their rendered sentence too.
InsertionError::InsertionError(Case kind) : InsertionError(kind, Details()) {}

// message() reads kind_ and details_, so both must be initialised before what_. Members are
// initialised in the order the class declares them, not in the order written here, so that
// declaration order must be kept.
InsertionError::InsertionError(Case kind, Details details)
    : kind_(kind), details_(std::move(details)), what_(message().toUtf8()) {}

InsertionError InsertionError::unsupportedType(PluginType type) {
    Details details;
    details.type = type;
    return {Case::unsupportedType, std::move(details)};
}

InsertionError InsertionError::slotsNotFound(InsertionSlot slot) {
    return withSlot(Case::slotsNotFound, slot);
}

InsertionError InsertionError::noFreeSlot(InsertionSlot slot) {
    return withSlot(Case::noFreeSlot, slot);
}

// The available items do not appear in the sentence; a caller gets them through menuItems().
InsertionError InsertionError::menuItemNotFound(const QString& item, const QStringList& available) {
    Details details;
    details.text = item;
    details.available = available;
    return {Case::menuItemNotFound, std::move(details)};
}

// The code is kept as a number and shown in the sentence as the AX error.
InsertionError InsertionError::pressFailed(qint32 code) {
    Details details;
    details.code = code;
    return {Case::pressFailed, std::move(details)};
}

// The name is quoted in the sentence and also returned by monoTrackPluginName(), so it should be
// the bare plug-in name.
InsertionError InsertionError::emptyInstrumentSlotMono(const QString& pluginName) {
    return withText(Case::emptyInstrumentSlotMono, pluginName);
}

InsertionError InsertionError::stripCleanupStalled(const QString& pluginName) {
    return withText(Case::stripCleanupStalled, pluginName);
}

// Takes the name shown for the stack, which the sentence quotes as such, not the plug-in the user
// wanted to insert.
InsertionError InsertionError::trackIsStack(const QString& stackPluginName) {
    return withText(Case::trackIsStack, stackPluginName);
}

InsertionError InsertionError::notInLogicMenus(const QString& pluginName) {
    return withText(Case::notInLogicMenus, pluginName);
}

// The path is shown in brackets after the name, and the optional note in brackets at the very end.
InsertionError InsertionError::auPluginNotInMenu(const QString& name, const QString& path,
                                                 const std::optional<QString>& note) {
    Details details;
    details.text = name;
    details.path = path;
    details.note = note;
    return {Case::auPluginNotInMenu, std::move(details)};
}

// The reason is set between a colon and a full stop, so it should be a fragment without final
// punctuation.
InsertionError InsertionError::testTrackNotCreated(const QString& reason) {
    return withText(Case::testTrackNotCreated, reason);
}

InsertionError InsertionError::captureTrackNotSelected(const QString& testTrackName) {
    return withText(Case::captureTrackNotSelected, testTrackName);
}

// The text is the complete sentence and is shown unchanged, as it is for cancelledByUser,
// stackNotReplaced and mainWindowUnavailable.
InsertionError InsertionError::instrumentTrackRequired(const QString& message) {
    return withText(Case::instrumentTrackRequired, message);
}

InsertionError InsertionError::cancelledByUser(const QString& message) {
    return withText(Case::cancelledByUser, message);
}

InsertionError InsertionError::stackNotReplaced(const QString& message) {
    return withText(Case::stackNotReplaced, message);
}

// The hint is placed in brackets in the middle of a sentence, so it should be a short fragment.
InsertionError InsertionError::noStripSelected(const QString& hint) {
    return withText(Case::noStripSelected, hint);
}

InsertionError InsertionError::stripWithoutSlots(const QString& stripName) {
    return withText(Case::stripWithoutSlots, stripName);
}

InsertionError InsertionError::mainWindowUnavailable(const QString& message) {
    return withText(Case::mainWindowUnavailable, message);
}

// The switch has no default, which lets a compiler that warns about unhandled enumerators point to
// a new case without a sentence. A factory and its branch here must agree on which details are
// filled, since an unset one would leave a gap in the text.
QString InsertionError::message() const {
    const Details& d = details_;
    switch (kind_) {
    case Case::unsupportedType:
        return QStringLiteral("Le type « %1 » ne peut pas être inséré sur une tranche.").arg(d.type.label());
    case Case::slotsNotFound:
        return QStringLiteral("Emplacements %1 introuvables sur la tranche sélectionnée. Affichez l'inspecteur "
                              "(touche I) ou le Mixer (touche X) dans Logic.")
            .arg(d.slot.title());
    case Case::noFreeSlot:
        return QStringLiteral("Aucun emplacement %1 libre sur la tranche sélectionnée.").arg(d.slot.title());
    case Case::menuItemNotFound:
        return QStringLiteral("Élément de menu introuvable : %1.").arg(d.text);
    case Case::pressFailed:
        return QStringLiteral("Logic a refusé la sélection du menu (erreur AX %1).").arg(d.code);
    case Case::emptyInstrumentSlotMono:
        return QStringLiteral("Aucun instrument n'est chargé sur cette piste (elle est donc en Mono) : « %1 » n'est "
                              "pas proposé par Logic.")
            .arg(d.text);
    case Case::stripCleanupStalled:
        return QStringLiteral("« %1 » n'a pas pu être retiré de la tranche (Logic n'a pas vidé le slot).").arg(d.text);
    case Case::trackIsStack:
        return QStringLiteral("La piste sélectionnée est une pile « %1 » (sans slot Instrument normal) : sélectionnez "
                              "une piste d'instrument logiciel pour y insérer un instrument.")
            .arg(d.text);
    case Case::notInLogicMenus:
        return QStringLiteral("« %1 » est absent des menus de cette version de Logic (renommé ou retiré ?).")
            .arg(d.text);
    // The braces give `note` its own scope; without them the later case labels would jump over its
    // initialisation, which C++ forbids.
    case Case::auPluginNotInMenu: {
        const QString note = d.note ? QStringLiteral(" (%1)").arg(*d.note) : QString();
        // All three values go into one arg() call, which replaces the markers in a single pass.
        // Chained calls would take a "%2" inside a plug-in name for a marker. Without a note, the
        // third value is empty and the sentence ends at its full stop.
        return QStringLiteral("« %1 » n'apparaît pas dans le menu de Logic (%2). Il est peut-être désactivé dans "
                              "Logic › Réglages › Gestionnaire de modules, ou Logic n'a pas encore fini d'analyser "
                              "les plugins.%3")
            .arg(d.text, d.path, note);
    }
    case Case::testTrackNotCreated:
        return QStringLiteral("Piste de test de la capture non créée : %1.").arg(d.text);
    case Case::captureTrackNotSelected:
        return QStringLiteral("La piste de test « %1 » n'est plus la piste sélectionnée dans Logic : rien n'a été "
                              "inséré, pour ne pas modifier une autre piste.")
            .arg(d.text);
    case Case::instrumentTrackRequired:
    case Case::cancelledByUser:
    case Case::stackNotReplaced:
    case Case::mainWindowUnavailable:
        // These four carry a sentence already written by the caller, so nothing is added around
        // it.
        return d.text;
    case Case::noStripSelected:
        return QStringLiteral("Sélectionnez une tranche dans le Mixer ou une piste (%1). Rien n'a été modifié.")
            .arg(d.text);
    case Case::stripWithoutSlots:
        return QStringLiteral("La tranche « %1 » n'a aucun emplacement de plugin dans Logic : choisissez une autre "
                              "tranche (Stereo Out, par exemple). Rien n'a été modifié.")
            .arg(d.text);
    case Case::noMainWindow:
        return QStringLiteral("Fenêtre principale de Logic Pro introuvable (aucun projet ouvert ?).");
    case Case::notInstrumentTrack:
        return QStringLiteral("La piste sélectionnée n'est pas une piste d'instrument logiciel.");
    case Case::menuDidNotOpen:
        return QStringLiteral("Le menu des plugins de Logic ne s'est pas ouvert.");
    case Case::stereoSwitchFailed:
        return QStringLiteral("Impossible de passer la piste en Stéréo : cliquez sur le bouton de format d'entrée (à "
                              "côté de l'entrée) puis réessayez.");
    case Case::placeholderNotFound:
        return QStringLiteral(
            "Utilitaire stéréo introuvable dans le menu Instrument (Utility › Gain ou External Instrument).");
    }
    // Reached only by a kind without a branch above; it then shows the bare text, which may be
    // empty.
    return d.text;
}

// Tells failures tied to the requested plug-in from those of the track, strip or window. Carrying
// a plug-in name is not the criterion: emptyInstrumentSlotMono and stripCleanupStalled have one
// and answer false. A new case also answers false until it is listed here.
bool InsertionError::isPluginSpecific() const {
    switch (kind_) {
    case Case::unsupportedType:
    case Case::menuItemNotFound:
    case Case::pressFailed:
    case Case::notInLogicMenus:
    case Case::auPluginNotInMenu:
    case Case::stereoSwitchFailed:
    case Case::placeholderNotFound:
        return true;
    default:
        return false;
    }
}

// An empty list has two meanings: another kind of error, or a menu item not found with no
// available items recorded.
QStringList InsertionError::menuItems() const {
    return kind_ == Case::menuItemNotFound ? details_.available : QStringList();
}

// Other cases store different things in the same text, such as a reason or a track name, so the
// kind is checked before it is handed out as a plug-in name.
std::optional<QString> InsertionError::monoTrackPluginName() const {
    if (kind_ == Case::emptyInstrumentSlotMono)
        return details_.text;
    return std::nullopt;
}

} // namespace orvane::logic
