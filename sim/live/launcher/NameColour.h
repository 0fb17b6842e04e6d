#pragma once
// The colours Live's window gives a device or a plug-in from its name alone: the same name, the
// same colours, in every run (no seeded hash), so that two pictures of one Set are identical.

#include <QColor>
#include <QString>

namespace orvane::sim::live {

class NameColour {
public:
    // A number of the name's UTF-8 bytes (FNV-1a), for the sizes and counts drawn from it too.
    static quint32 hash(const QString& name);
    // The name's colour, its `index`-th variant for a device's parts (0: the panel).
    static QColor of(const QString& name, int index = 0);
};

} // namespace orvane::sim::live
