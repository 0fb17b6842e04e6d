/*
 * Builds the one-line French summary of a manufacturer group, with each spelling's count and how
 * the displayed name was picked.
 */
#include "OrvaneCore/matching/ManufacturerGroup.h"

namespace orvane {

QString ManufacturerGroup::summary() const {
    QStringList parts;
    parts.reserve(members.size());
    // A member absent from counts is shown with 0.
    for (const QString& member : members)
        parts << member + QStringLiteral(" : ") + QString::number(counts.value(member, 0));
    return QString::fromUtf8("« ") + displayName + QString::fromUtf8(" » (") + parts.join(QStringLiteral(", ")) +
           (isChosen ? QString::fromUtf8(", nom choisi à la main") : QString::fromUtf8(", nom le plus fréquent")) +
           u')';
}

} // namespace orvane
