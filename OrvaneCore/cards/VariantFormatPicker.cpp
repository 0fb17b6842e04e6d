/*
 * Joins the representative's channel label and its format into one text, each part only when the
 * family has at least two to choose from.
 */
#include "OrvaneCore/cards/VariantFormatPicker.h"

#include <QStringList>

namespace orvane {

QString VariantFormatPicker::text(const PluginFamily& family) {
    const AudioPlugin representative = family.representative();
    QStringList parts;
    if (family.displayVariants().size() >= 2)
        parts.append(family.channelLabel(representative));
    if (family.formats().size() >= 2)
        parts.append(representative.format.label());
    return parts.join(QStringLiteral(" · "));
}

} // namespace orvane
