#pragma once
// One row of Logic's track list.

#include <QString>
#include <optional>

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

    // Logic's track number: the first run of ASCII digits of axDescription; none without digits
    // or for a run beyond int.
    std::optional<int> number() const;

    bool operator==(const TrackHeader&) const = default;
};

} // namespace orvane::logic
