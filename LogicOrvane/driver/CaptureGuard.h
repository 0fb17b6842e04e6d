#pragma once
// What a capture asks of the driver while it works on Logic for it: its test track is the only
// track the driver may work on, the start track and the test track are where the capture recorded
// them, and the channel variants a stereo test track does not offer are not looked for. The
// capture gives the driver one; an insertion of the user's has none.

#include "LogicOrvane/driver/TestTrackStart.h"
#include "LogicOrvane/driver/TrackLayout.h"

#include <QString>
#include <optional>

namespace orvane::logic {

class CaptureGuard {
public:
    virtual ~CaptureGuard() = default;

    // The test track's current name; none when the capture has none.
    virtual std::optional<QString> testTrack() const = 0;
    // A name Logic showed in place of the test track's, kept unless the test track has borne it.
    virtual void noteForeign(const QString& name) = 0;
    virtual void setForeign(const QString& name) = 0;
    // The track selected before the capture created its test track.
    virtual void recordStart(const TestTrackStart& start) = 0;
    // Where the test track and the start track are; none before the capture recorded it.
    virtual std::optional<TrackLayout> layout() const = 0;
    // The recorded test track is now at `index`.
    virtual void setTestIndex(qsizetype index) = 0;
    // The number of this automatic reselection of the test track (1, then 2); none once both are
    // taken or without a layout.
    virtual std::optional<int> takeReselection() = 0;
    // True the first time in a capture batch: the caller then writes Logic's legacy menu to the
    // journal.
    virtual bool takeLegacyMenuDump() = 0;
    // The plug-in's name ends with a channel variant (Mono → Stéréo, surround) the stereo test
    // track does not offer; surround only for the second.
    virtual bool isUnofferedVariant(const QString& pluginName) const = 0;
    virtual bool isSurroundVariant(const QString& pluginName) const = 0;
};

} // namespace orvane::logic
