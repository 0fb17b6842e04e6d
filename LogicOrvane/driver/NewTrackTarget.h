#pragma once
// The track an insertion has just created and must insert on: its name and where it and the
// track selected before it lie among the track headers.

#include "LogicOrvane/driver/TrackLayout.h"

#include <QString>

namespace orvane::logic {

struct NewTrackTarget {
    QString name;
    TrackLayout layout;

    bool operator==(const NewTrackTarget&) const = default;
};

} // namespace orvane::logic
