#pragma once
// The selected track when it is a Track Stack, as the strip clean-up meets it: where its header
// lies among the visible ones, what its main strip holds and what its deletion would take along.

#include "LogicOrvane/driver/TrackHeader.h"

#include <QString>
#include <optional>

namespace orvane::logic {

struct SelectedStack {
    QString name;
    // The Drum Machine Designer loaded on its main track; none for a plain stack.
    std::optional<QString> dmdName;
    // Its header's position (0-based) among the visible headers, and their count.
    qsizetype index = 0;
    qsizetype headerCount = 0;
    TrackHeader header;
    // The hidden sub-tracks of a collapsed stack, when Logic's numbers tell them.
    std::optional<qint64> subtracks;
    // The regions on its main track; none when they could not be counted.
    std::optional<qint64> regions;

    bool operator==(const SelectedStack&) const = default;
};

} // namespace orvane::logic
