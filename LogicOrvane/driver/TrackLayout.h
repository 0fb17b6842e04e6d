#pragma once
// Where a track the driver created and the track selected before it lie among the track headers,
// and how many automatic reselections of the created track are left.

#include <QString>
#include <optional>

namespace orvane::logic {

struct TrackLayout {
    QString original; // the start track's name
    std::optional<qsizetype> originalIndex;
    qsizetype testIndex = 0;
    qsizetype headerCount = 0;
    int reselectionsLeft = 2;

    bool operator==(const TrackLayout&) const = default;
};

} // namespace orvane::logic
