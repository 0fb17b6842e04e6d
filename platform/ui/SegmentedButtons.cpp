#include "platform/ui/SegmentedButtons.h"

#include <QAbstractButton>

namespace orvane::platform {

void SegmentedButtons::apply(const QList<QAbstractButton*>& buttons) {
    constexpr int radius = 6;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        const int left = i == 0 ? radius : 0;
        const int right = i == buttons.size() - 1 ? radius : 0;
        // Neighbours share one border: all but the first leave out their left one.
        buttons[i]->setStyleSheet(
            QStringLiteral("QAbstractButton { background: %1; color: rgba(235, 235, 240, 200);"
                           " border: 1px solid rgba(255, 255, 255, 28); %2"
                           " border-top-left-radius: %3px; border-bottom-left-radius: %3px;"
                           " border-top-right-radius: %4px; border-bottom-right-radius: %4px;"
                           " padding: 3px 6px; }"
                           // Under the pointer a segment brightens its label and edge, never its
                           // fill: a filled segment reads as the chosen one.
                           " QAbstractButton:hover:!checked { color: white; border-color: rgba(255, 255, 255, 64); }"
                           " QAbstractButton:checked { background: %5; color: white;"
                           " border-color: %5; }")
                .arg(trackFill().name(QColor::HexArgb), i == 0 ? QString() : QStringLiteral("border-left: none;"))
                .arg(left)
                .arg(right)
                .arg(chosenFill().name(QColor::HexArgb)));
    }
}

} // namespace orvane::platform
