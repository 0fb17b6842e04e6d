#pragma once
// Selecting a track with the arrow keys, and the header reads around it. They block while they
// wait and never throw.

#include "LogicOrvane/driver/BrowserPanelState.h"
#include "LogicOrvane/driver/HeaderPosition.h"
#include "LogicOrvane/driver/LogicBrowser.h"
#include "LogicOrvane/driver/LogicContext.h"
#include "LogicOrvane/driver/StripFinder.h"
#include "LogicOrvane/driver/TrackHeader.h"
#include "LogicOrvane/driver/TrackList.h"
#include "platform/Clock.h"
#include "platform/InputSynth.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace orvane::logic {

class TrackSelection {
public:
    // What the session does for a selection: the Browser panel read, and the keyboard focus given
    // to the Tracks area (why arrows may not be sent, none when they may).
    struct Commands {
        std::function<BrowserPanelState()> browserPanelState;
        std::function<std::optional<QString>(const AXNode& window)> ensureTracksFocus;
    };

    // The arrows go to Logic's process `pid` through `input`.
    TrackSelection(const LogicContext& context, platform::InputSynth& input, qint32 pid, TrackList& trackList,
                   StripFinder& strips, LogicBrowser& browser, Commands commands);

    // The only header whose name matches; none when no header or several do.
    std::optional<HeaderPosition> uniqueHeader(const AXNode& window, const QString& name);
    // The unique header's position once two reads 500 ms apart agree (3 s at most); the name and
    // index given when it cannot be read at first.
    HeaderPosition settledHeaderPosition(const QString& name, qsizetype fallbackIndex, const AXNode& window);
    // The selected strip's name once two reads 150 ms apart agree, else the last one read when
    // `timeout` has passed.
    std::optional<QString> stableStripName(const AXNode& window, const QRectF& frame,
                                           platform::Clock::Duration timeout);
    // Where every element of the regions' lanes lies, relative to its lane, sorted: an arrow that
    // moved a region changes it.
    QStringList regionLayoutSignature(const AXNode& window, const QList<TrackHeader>& headers);
    // Moves Logic's selection to the track with Up and Down arrows, each guarded (Browser closed,
    // focus on the Tracks area, regions unmoved, at most headers + 4 arrows); true once the
    // inspector shows the track.
    bool selectTrack(const QString& name, const AXNode& window, const QRectF& frame);
    // selectTrack, then the inspector still showing the track 0.5 s later.
    bool selectTrackAndHold(const QString& name, const AXNode& window, const QRectF& frame);

private:
    const LogicContext& context_;
    platform::InputSynth& input_;
    const qint32 pid_;
    TrackList& trackList_;
    StripFinder& strips_;
    LogicBrowser& browser_;
    const Commands commands_;
};

} // namespace orvane::logic
