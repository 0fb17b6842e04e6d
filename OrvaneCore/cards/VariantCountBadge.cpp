/*
 * Presents a variant count as a capsule label in translucent white and as a French help text; the
 * number is shown as given, even 0 or 1.
 */
#include "OrvaneCore/cards/VariantCountBadge.h"

namespace orvane {

CapsuleLabel VariantCountBadge::label() const {
    return {.text = QString::number(count),
            .weight = QFont::Bold,
            .monospaced = true,
            .foreground = QColor::fromRgbF(1, 1, 1, 0.7f),
            .fill = QColor::fromRgbF(1, 1, 1, 0.12f),
            .horizontalPadding = 5,
            .verticalPadding = 1};
}

QString VariantCountBadge::help() const {
    return QString::number(count) + QStringLiteral(" variantes (Mono, Stéréo…) — clic droit ou chevron pour choisir");
}

} // namespace orvane
