#pragma once
// What creating a software-instrument track left: the new track, the track selected before and the
// track list around it. The insertion turns it into its new-track target; the capture keeps it to
// find its test track and the start track again.

#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::logic {

struct CaptureTracks {
    // The new track's name, as Logic settled it.
    QString test;
    // The track selected before the creation.
    QString original;
    // The track names before the creation.
    QStringList existingNames;
    // The new track's position (0-based) and the headers after the creation.
    qsizetype index = 0;
    qsizetype headerCount = 0;
    // The start track's position before the creation; none when it could not be told.
    std::optional<qsizetype> originalIndex;
    // The headers read before the creation.
    qsizetype originalHeaderCount = 0;

    bool operator==(const CaptureTracks&) const = default;
};

} // namespace orvane::logic
