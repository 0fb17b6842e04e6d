#pragma once
// The interface our simulated hosting service shows for a unit: a panel drawn with QPainter
// (no display needed) with the unit's name, maker and type and knobs placed from a hash of the
// name. Its size comes from the name too; the same unit always gives the same picture.

#include <QImage>
#include <QString>

namespace orvane::platform::hosting {

class SimulatedUnitPanel {
public:
    SimulatedUnitPanel() = delete;

    // Within 400 x 250 and 1,200 x 700 points.
    static QSize size(const QString& name);
    static QImage draw(const QString& name, const QString& maker, const QString& type);
};

} // namespace orvane::platform::hosting
