/*
 * Turns the held layout value into its displayed title and symbol name. In both switches rack
 * breaks out to the final return, which therefore also answers for a value that matches no case.
 */
#include "OrvaneCore/shell/LayoutMode.h"

namespace orvane {

QString LayoutMode::title() const {
    switch (value_) {
    case grid:
        return QStringLiteral("Grille");
    case list:
        return QStringLiteral("Liste");
    case coverFlow:
        return QStringLiteral("Cover Flow");
    case rack:
        break;
    }
    return QStringLiteral("Rack Studio");
}

QString LayoutMode::symbolName() const {
    switch (value_) {
    case grid:
        return QStringLiteral("square.grid.2x2");
    case list:
        return QStringLiteral("list.bullet");
    case coverFlow:
        return QStringLiteral("rectangle.split.3x1");
    case rack:
        break;
    }
    return QStringLiteral("server.rack");
}

} // namespace orvane
