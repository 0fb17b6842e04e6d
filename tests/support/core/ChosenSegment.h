#pragma once
// Which segment of a picker reads as chosen to the eye: the only one whose fill, sampled beside
// its label and seen over the window's colour, stands clearly apart from that colour; -1 when
// none or several do.

#include <QAbstractButton>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <cstdlib>

namespace orvane::testing {

inline int chosenSegment(const QList<QAbstractButton*>& segments) {
    int chosen = -1;
    for (int i = 0; i < segments.size(); ++i) {
        QAbstractButton& segment = *segments[i];
        const QColor surface = segment.palette().color(QPalette::Window);
        QImage seen(segment.size(), QImage::Format_RGB32);
        seen.fill(surface);
        QPainter(&seen).drawPixmap(0, 0, segment.grab().scaled(segment.size()));
        const int apart = std::abs(seen.pixelColor(4, segment.height() / 2).lightness() - surface.lightness());
        if (apart >= 30) {
            if (chosen != -1)
                return -1;
            chosen = i;
        } else if (apart > 15) {
            return -1;
        }
    }
    return chosen;
}

} // namespace orvane::testing
