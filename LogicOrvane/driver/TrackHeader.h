#pragma once
// One row of Logic's track list.

#include <QString>

namespace orvane::logic {

struct TrackHeader {
    // The description of the row's first text field.
    QString name;
    QString axDescription;
    bool selected = false;
    // A Track Stack: the row has a disclosure triangle.
    bool isStack = false;
    // That triangle reads "1".
    bool stackExpanded = false;

    bool operator==(const TrackHeader&) const = default;
};

} // namespace orvane::logic
