/*
 * Builds the French texts of the tiles window that do not belong to one tile. The functions keep
 * no state: each works from its arguments, from constants, or from the family's list of released
 * members, so a caller asks again whenever the model changes.
 */
#include "OrvaneHub/TilesWindowTexts.h"

#include "family/OrvaneFamily.h"

namespace orvane::hub {

QString TilesWindowTexts::emptyTitle() {
    return QStringLiteral("Aucun DAW de la famille installé");
}

QString TilesWindowTexts::emptyDescription() {
    QStringList names;
    // The names come from the released members, so the sentence follows that list without an edit
    // here.
    for (const family::FamilyMember& member : family::OrvaneFamily::releasedMembers())
        names.append(member.dawName);
    return QStringLiteral("DAW cherchés : %1. Installez-en un, puis cliquez sur « Actualiser ».")
        .arg(names.join(QStringLiteral(", ")));
}

QString TilesWindowTexts::modeLabel(bool autoMode) {
    return autoMode ? QStringLiteral("Mode automatique") : QStringLiteral("Mode manuel");
}

QString TilesWindowTexts::modeHelp(bool autoMode) {
    return autoMode ? QStringLiteral("Quand un DAW s'ouvre, son app Orvane se lance toute seule.")
                    : QStringLiteral("Les apps Orvane se lancent par un clic sur une tuile.");
}

QString TilesWindowTexts::notInstalled(const HubModel& model) {
    QStringList names;
    for (const family::FamilyMember& member : model.notInstalledMembers())
        names.append(member.dawName);
    // No name gives an empty string, without the prefix; the window hides its label on that.
    return names.isEmpty() ? QString() : QStringLiteral("Non installé : ") + names.join(QStringLiteral(", "));
}

QString TilesWindowTexts::bannerTime(const QDateTime& date) {
    return date.toLocalTime().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace orvane::hub
