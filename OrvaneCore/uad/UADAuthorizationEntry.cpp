/*
 * Composes one journal line from left to right: the plug-in and how its card was matched, then the
 * licence, then whether it is shown and whether that departs from the default.
 */
#include "OrvaneCore/uad/UADAuthorizationEntry.h"

#include "family/French.h"

namespace orvane {

QString UADAuthorizationEntry::logDescription() const {
    QString subject = plugin.name;
    if (stereoName)
        subject += QStringLiteral(" : (m) → même licence que %1").arg(French::quoted(*stereoName));
    else if (monoStripped)
        subject += QStringLiteral(" (rattachée à aucune carte, %1 retiré avant la recherche)")
                       .arg(French::quoted(QStringLiteral("(m)")));

    QString outcome = visible ? QStringLiteral("affiché") : QStringLiteral("masqué");
    if (result.verdict == UADLicenseMatcher::Verdict::nativeUnverified)
        outcome += QStringLiteral(" (UADx à vérifier : licence native possible)");
    if (isCorrected())
        outcome +=
            stereoKey ? QStringLiteral(" (correction de la carte stéréo)") : QStringLiteral(" (correction manuelle)");

    if (!result.license)
        return QStringLiteral("%1 → aucune licence UAD-2 → %2").arg(subject, outcome);
    const QString source = result.isExplicit ? QStringLiteral(", table explicite") : QString();
    // Gives, for example, "X → Y [Z, table explicite] → affiché". The texts go in through a single
    // arg() call, so a percent sign in a name is not taken for a placeholder.
    return QStringLiteral("%1 → %2 [%3%4] → %5")
        .arg(subject, result.license->name, result.license->status, source, outcome);
}

} // namespace orvane
