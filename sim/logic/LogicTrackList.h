#pragma once
// The simulated Logic's track list as its Tracks area shows it: a header per track
// ("track/<n>/header" with "/radio", "/name", "/mute", "/solo", and "/triangle" for a Track Stack)
// in the Tracks pane, members of a stack indented below it, and beside them the lanes of the tracks
// with regions ("track/<n>/lane", "track/<n>/region/<i>"). A header keeps its element while its
// track lives. Its callers hold the context's lock.

#include "sim/logic/LogicProject.h"
#include "sim/logic/LogicTexts.h"

#include <QHash>
#include <QList>

#include <memory>

namespace orvane::platform::ax {
class Node;
} // namespace orvane::platform::ax

namespace orvane::sim::logic {

class LogicTracks;
class LogicTree;

class LogicTrackList {
public:
    static constexpr double headerHeight = 48;
    static constexpr double headerWidth = 260;

    // The headers' radio buttons and triangles act on `tracks`.
    LogicTrackList(LogicTree& tree, const LogicProject& project, LogicTracks& tracks);

    // The headers and lanes as the project now is.
    void layout();
    // The tracks whose headers are listed, top to bottom as they lie.
    const QList<int>& shown() const;
    // The headers listed in the tree bottom to top, where they lie unchanged.
    void setListedReversed(bool reversed);

    LogicTrackList(const LogicTrackList&) = delete;
    LogicTrackList& operator=(const LogicTrackList&) = delete;

private:
    using NodePtr = std::shared_ptr<platform::ax::Node>;

    QString text(LogicTexts::Text text) const;
    void updateHeader(const LogicProject::Track& track);
    // The lanes of the tracks with regions, beside their headers, built anew.
    void layoutLanes();

    LogicTree& tree_;
    const LogicProject& project_;
    LogicTracks& tracks_;
    QHash<int, NodePtr> headers_;
    QList<int> shown_;
    bool reversed_ = false;
};

} // namespace orvane::sim::logic
