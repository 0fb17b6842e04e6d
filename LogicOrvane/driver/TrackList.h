#pragma once
// The window that shows the project's track list, and the track headers it shows: two read-only
// walks most of the session stands on, the Browser panel left out of them.

#include "LogicOrvane/driver/ElementWithSnapshot.h"
#include "LogicOrvane/driver/LogicBrowser.h"
#include "LogicOrvane/driver/LogicContext.h"
#include "LogicOrvane/driver/TrackHeader.h"
#include "LogicOrvane/driver/TrackHeaderControls.h"

#include <QList>
#include <functional>
#include <optional>

namespace orvane::logic {

class TrackList {
public:
    using HeaderVisit =
        std::function<bool(const AXNode& row, const AXNode::Snapshot& snapshot,
                           const QList<ElementWithSnapshot>& children, const TrackHeaderControls& controls)>;

    TrackList(const LogicContext& context, LogicBrowser& browser);

    // The standard window titled "<project> - <Tracks>", else the first standard window showing
    // track headers; none otherwise.
    std::optional<AXNode> tracksWindow();
    // The headers the window shows, top to bottom; empty when none.
    QList<TrackHeader> trackHeaders(const AXNode& window);
    // The walk behind the header reads: `visit` sees each track header met, breadth-first from the
    // window, and stops the walk by answering false. Headers are not entered.
    void walkTrackHeaders(const AXNode& window, const HeaderVisit& visit);

private:
    const LogicContext& context_;
    LogicBrowser& browser_;
};

} // namespace orvane::logic
