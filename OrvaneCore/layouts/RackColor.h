#pragma once
// The rack's colour notation: opaque greys by white level, and black or white at an opacity.
// Shared by the rack's hardware painters and its modules.

#include <QColor>

namespace orvane {

struct RackColor {
    static QColor grey(qreal level) { return QColor::fromRgbF(float(level), float(level), float(level)); }
    static QColor black(qreal opacity) { return QColor::fromRgbF(0, 0, 0, float(opacity)); }
    static QColor white(qreal opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }
};

} // namespace orvane
