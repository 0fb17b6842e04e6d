/*
 * Asks the user to confirm changes to a track before they are made. Each question is built as a
 * request and handed to the prompter, which returns the index of the pressed button. The action
 * always comes first and the cancel button second, so only 0 means yes. Where something would be
 * lost, the default moves to the cancel button; the question about a new track can also store a
 * lasting answer in the user defaults.
 */
#include "LogicOrvane/driver/LogicAlerts.h"

#include "OrvaneCore/model/Plural.h"

namespace orvane::logic {

namespace {

using Style = platform::AlertRequest::Style;

// Must stay second in the button lists: the default index 1 below relies on that place.
const QString cancel = QStringLiteral("Annuler");

} // namespace

LogicAlerts::LogicAlerts(platform::Prompter& prompter, platform::UserDefaults& defaults)
    : prompter_(prompter), defaults_(defaults) {}

bool LogicAlerts::confirmStereoPlaceholder() const {
    platform::AlertRequest request;
    request.style = Style::Informational;
    request.title = QStringLiteral("Aucun instrument n'est chargé sur cette piste (elle est donc en Mono).");
    request.text = QStringLiteral("Charger l'utilitaire Stéréo de Logic pour pouvoir insérer cet effet ?\n(Utility › "
                                  "Gain › Stéréo, ou External Instrument › Stéréo, dans le slot Instrument.)");
    request.buttons = {QStringLiteral("Charger l'utilitaire Stéréo"), cancel};
    return prompter_.alert(request).button == 0;
}

bool LogicAlerts::confirmNewInstrumentTrack(const QString& track, const QString& what, const QString& plugin) const {
    platform::AlertRequest request;
    request.style = Style::Informational;
    request.title = QStringLiteral("La piste « %1 » %2 : on ne peut pas y insérer « %3 ».").arg(track, what, plugin);
    request.text = QStringLiteral("Créer une nouvelle piste d'instrument logiciel et l'y insérer ?\n(La piste « %1 » "
                                  "ne sera pas modifiée ; la nouvelle piste est gardée.)")
                       .arg(track);
    request.buttons = {QStringLiteral("Créer et insérer"), cancel};
    request.checkboxTitle = QStringLiteral("Ne plus demander (toujours créer une nouvelle piste)");
    const platform::AlertResponse response = prompter_.alert(request);
    // Returning here first means that a ticked box is ignored on refusal: cancelling never stores
    // a lasting choice.
    if (response.button != 0)
        return false;
    // The setting is only written here; this method does not read it and asks whenever it is
    // called.
    if (response.checkboxChecked)
        defaults_.set(alwaysCreateSetting(), true);
    return true;
}

bool LogicAlerts::confirmInstrumentReplacement(const QString& track, const QString& instrument,
                                               const QString& plugin) const {
    platform::AlertRequest request;
    request.style = Style::Warning;
    request.title = QStringLiteral("L'instrument « %1 » de la piste « %2 » va être remplacé par « %3 ».")
                        .arg(instrument, track, plugin);
    request.text = QStringLiteral("« %1 » est un effet MIDI-contrôlé : Logic ne le propose pas ici comme effet audio, "
                                  "seulement dans le slot Instrument.\n\nRemplacer l'instrument « %2 » ?")
                       .arg(plugin, instrument);
    request.buttons = {QStringLiteral("Remplacer"), cancel};
    // Index 1 is the cancel button, so pressing Return keeps the loaded instrument.
    request.defaultButton = 1;
    return prompter_.alert(request).button == 0;
}

bool LogicAlerts::confirmStackReplacement(const QString& name, const QString& dmdName, std::optional<qint64> subtracks,
                                          std::optional<qint64> regions) const {
    QString lost;
    // An absent count means unknown, which is not the same as 0, and it must be ruled out before
    // the value is read. With 3 regions and a known number of sub-tracks, the text gives 3 on the
    // main track and adds those of possible sub-tracks; with an unknown number, that addition is
    // left out.
    if (!regions)
        lost = QStringLiteral("Régions de la piste principale non comptées.\n");
    else if (*regions < 1)
        lost = QStringLiteral("Aucune région sur la piste principale de la pile.\n");
    else
        lost = QStringLiteral("Les régions de la pile seront supprimées : %1 sur la piste principale%2.\n")
                   .arg(Plural::counted(*regions, QStringLiteral("région")),
                        subtracks ? QStringLiteral(", plus celles des sous-pistes éventuelles") : QString());
    // The sub-tracks go with the stack: only a stack known to hold nothing lets Return confirm.
    const bool nothingLost = regions && *regions < 1 && subtracks == 0;

    platform::AlertRequest request;
    // With 0 regions and 0 sub-tracks the alert is informational. With 0 regions and an absent
    // sub-track count it is a warning, because an empty optional does not equal 0.
    request.style = nothingLost ? Style::Informational : Style::Warning;
    request.title = QStringLiteral("La piste « %1 » est une pile %2%3. On ne peut pas retirer %2 seul.")
                        .arg(name, dmdName, subtracks ? subtrackCountText(*subtracks) : QString());
    request.text = QStringLiteral("Remplacer la pile par une nouvelle piste d'instrument logiciel vide ?\n\n%1Vous "
                                  "pourrez annuler dans Logic avec Édition › Annuler (⌘Z).")
                       .arg(lost);
    request.buttons = {QStringLiteral("Remplacer"), cancel};
    // Return confirms only when nothing would be lost; otherwise it cancels.
    request.defaultButton = nothingLost ? 0 : 1;
    return prompter_.alert(request).button == 0;
}

// The leading space lets the text follow the stack's kind directly in the title. The French plural
// starts at 2: 0 gives " (0 sous-piste)", 1 gives " (1 sous-piste)" and 2 gives " (2
// sous-pistes)".
QString LogicAlerts::subtrackCountText(qint64 count) {
    return QStringLiteral(" (%1 sous-piste%2)").arg(count).arg(count >= 2 ? QStringLiteral("s") : QString());
}

} // namespace orvane::logic
