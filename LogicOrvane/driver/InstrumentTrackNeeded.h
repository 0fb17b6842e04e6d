#pragma once
// Why the selected track cannot take the instrument of an insertion: the track's name and a phrase
// saying why ("n'a pas de slot Instrument (piste audio, aux ou sortie)"). Thrown inside the
// insertion road so that InsertionRoad::insert proposes a new software-instrument track; it never
// leaves insert.

#include <QString>

namespace orvane::logic {

struct InstrumentTrackNeeded {
    QString track;
    QString what;

    bool operator==(const InstrumentTrackNeeded&) const = default;
};

} // namespace orvane::logic
