#pragma once
// Pictures for the symbol names that the logic uses as text ("checkmark.circle.fill"): the icon
// theme's symbolic icon when it has one, else a drawing of our own. Used by the views.

#include <QColor>
#include <QPixmap>
#include <QString>

namespace orvane::platform {

class SymbolIcons {
public:
    // A square of `size` logical pixels in `color`; a null pixmap for a name we cannot draw.
    static QPixmap pixmap(const QString& symbolName, int size, const QColor& color, qreal devicePixelRatio = 1);
};

} // namespace orvane::platform
