#pragma once
// The capture run's bookkeeping of its tracks, done in a session of the running Logic: where the
// run started, the test track followed when Logic renames it, and the start track and window
// brought back. A track is followed or reselected only when it is identified with certainty; each
// outcome is in the journal and none throws.

#include "LogicOrvane/capture/StripStart.h"
#include "LogicOrvane/capture/TestTrackIdentity.h"
#include "LogicOrvane/driver/LogicContext.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::logic {

class CaptureGuard;
class LogicProDriver;

class LogicCaptureTracks {
public:
    // Works through `session`'s windows, strips and track list; the test index it keeps current
    // is the session's capture guard's.
    explicit LogicCaptureTracks(LogicProDriver& session);

    // Logic's main window (else its focused window, else its first window): its title and
    // selected strip, journalled; none without a window or its frame.
    std::optional<StripStart> recordCaptureStart();
    // The start window brought to the front and, when `reselectStrip`, its start strip reselected
    // in its Mixer unless it is still the selected one.
    void returnToCaptureStart(const StripStart& start, bool reselectStrip);
    // The test track under its name, under an equivalent default name Logic gave it, or at its
    // creation position under a new and unique name while selected and shown; the guard's test
    // index kept current. None when it cannot be told with certainty.
    std::optional<TestTrackIdentity> followTestTrackRename(const QString& testName, qsizetype creationIndex,
                                                           const QStringList& existingNames, qsizetype headerCount);
    // The start track selected again: found by its name, else at its start position while the
    // header count is unchanged and the name there is new and unique. Whether it is selected.
    bool reselectOriginalTrack(const QString& name, std::optional<qsizetype> startIndex,
                               std::optional<qsizetype> expectedHeaderCount, const QStringList& existingNames);

    // The test track is lost: neither used nor deleted.
    void warnTestTrackUnidentified(const QString& trackName, const QString& reason) const;

private:
    LogicProDriver& session_;
    const LogicContext& context_;
    CaptureGuard* const guard_;
};

} // namespace orvane::logic
