/*
 * Derives a capsule's text and ground colours from one tint.
 */
#include "OrvaneCore/cards/PickerChrome.h"

namespace orvane {

CapsuleLabel PickerChrome::label(const QString& text, const QColor& tint, bool monospaced) {
    // Both colours start as copies of the tint, and setAlphaF replaces its alpha rather than
    // scaling it: a tint at 0.5 still gives 0.8 and 0.1.
    QColor foreground = tint;
    foreground.setAlphaF(0.8f);
    QColor fill = tint;
    fill.setAlphaF(0.1f);
    return {.text = text,
            .trailingSymbol = QStringLiteral("chevron.down"),
            .trailingSymbolPointSize = 8,
            .weight = QFont::DemiBold,
            .monospaced = monospaced,
            .foreground = foreground,
            .fill = fill,
            .horizontalPadding = 7,
            .verticalPadding = 3,
            .spacing = 3};
}

} // namespace orvane
