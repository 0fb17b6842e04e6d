#include "sim/live/launcher/NameColour.h"

namespace orvane::sim::live {

quint32 NameColour::hash(const QString& name) {
    quint32 value = 2166136261u;
    for (const char byte : name.toUtf8()) {
        value ^= quint8(byte);
        value *= 16777619u;
    }
    return value;
}

QColor NameColour::of(const QString& name, int index) {
    const int hue = int((hash(name) + quint32(index) * 67u) % 360u);
    // The panel dark, its controls bright enough to tell apart.
    return index == 0 ? QColor::fromHsv(hue, 120, 110) : QColor::fromHsv(hue, 190, 230);
}

} // namespace orvane::sim::live
