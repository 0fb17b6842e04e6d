#pragma once
// The two system colours the sidebar and the card views tint with: the accent colour of plain
// filters and the yellow of favourites and groups, as the dark appearance draws them.

#include <QColor>

namespace orvane {

class SystemColors {
public:
    SystemColors() = delete;

    static QColor accent();
    static QColor yellow();
};

} // namespace orvane
