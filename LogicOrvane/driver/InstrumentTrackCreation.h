#pragma once
// A new software-instrument track created through Logic's Track menu, for an insertion that the
// selected track cannot take or for a capture's test track: it must show in the track list, be
// the selected track and stay so. Logic sometimes returns to the start track just after a
// creation; two such returns are undone, anything else is a failure that names what it saw. Made
// for one creation on the session's thread, with the session's menus, track list and selection.

#include "LogicOrvane/driver/CaptureTracks.h"

namespace orvane::logic {

class LogicProDriver;
class ProjectWindows;
class StripFinder;
class TrackList;
class TrackSelection;
struct LogicContext;

class InstrumentTrackCreation {
public:
    explicit InstrumentTrackCreation(LogicProDriver& session);

    // Creates a track through Track › New Software Instrument Track below the selected one, waits
    // for it to show and to stay selected (undoing two returns of Logic to the start track), and
    // for a capture records the start and a track Logic showed instead. Throws
    // TrackCreationFailure, slotsNotFound (instrument) without a selected strip, or
    // ensureMainWindow's failure.
    CaptureTracks create(bool forInsertion);

private:
    LogicProDriver& session_;
    const LogicContext& context_;
    ProjectWindows& windows_;
    TrackSelection& selection_;
    TrackList& trackList_;
    StripFinder& strips_;
};

} // namespace orvane::logic
