/*
 * Describes the hidden mark and undoes the one reason it was given, for the family's variants or
 * the single plug-in.
 */
#include "OrvaneCore/cards/HiddenBadge.h"

namespace orvane {

// Compact drops the text and narrows the side padding from 7 to 5, leaving the symbol alone.
CapsuleLabel HiddenBadge::label() const {
    return {.symbol = QStringLiteral("eye.slash.fill"),
            .text = compact ? QString() : QStringLiteral("Masqué"),
            .weight = QFont::DemiBold,
            .foreground = QColor::fromRgbF(1, 1, 1, 0.9f),
            .fill = QColor::fromRgbF(0, 0, 0, 0.6f),
            .horizontalPadding = compact ? 5.0 : 7.0,
            .verticalPadding = 4,
            .spacing = 4};
}

QString HiddenBadge::help() const {
    return reason.label() + QStringLiteral(" — cliquer pour réafficher");
}

void HiddenBadge::click(HiddenItemsStore& hidden) const {
    if (family)
        hidden.unhideFamily(reason, family->variants);
    else
        hidden.unhide(reason, plugin);
}

} // namespace orvane
