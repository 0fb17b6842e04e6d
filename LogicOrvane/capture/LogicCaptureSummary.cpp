/*
 * Builds the closing sentence of a batch from left to right: how the run ended, then the counts,
 * with successes and failures stated even at zero and the rest only above zero.
 */
#include "LogicOrvane/capture/LogicCaptureSummary.h"

#include "OrvaneCore/model/Plural.h"

namespace orvane::logic {

QString LogicCaptureSummary::text() const {
    // A stop reason wins over `cancelled`: with both set, the reason is shown in brackets.
    QString line = stopReason  ? QStringLiteral("Arrêté (") + *stopReason + QLatin1Char(')')
                   : cancelled ? QStringLiteral("Arrêté")
                               : QStringLiteral("Terminé");
    line += QStringLiteral(" : ") + Plural::counted(succeeded, QStringLiteral("capturé"));
    // A share of the captures just written, not an addition: 5 succeeded with 2 reused means 3 new
    // pictures.
    if (reused > 0)
        line += QStringLiteral(" (dont ") +
                Plural::counted(reused, QStringLiteral("visuel repris"), QStringLiteral("visuels repris")) +
                QStringLiteral(" d'une autre variante)");
    line += QStringLiteral(", ") + Plural::counted(failed, QStringLiteral("échec"));
    if (surroundSkipped > 0)
        line += QStringLiteral(", %1 non %2 via Logic (surround)")
                    .arg(QString::number(surroundSkipped), Plural::word(surroundSkipped, QStringLiteral("capturable")));
    if (ignored > 0)
        line += QStringLiteral(", ") + Plural::counted(ignored, QStringLiteral("ignoré"));
    return line + QLatin1Char('.');
}

} // namespace orvane::logic
