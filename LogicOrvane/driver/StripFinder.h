#pragma once
// Where the selected track's channel strip is: the window to work in, the Mixer's layout area,
// the inspector's left strip, and the one answer made of them, with a French text saying where
// the strip was found and why. It only reads, blocks while it reads and never throws; its last
// Mixer strip count and strip choice are journalled when they change.

#include "LogicOrvane/driver/ElementWithSnapshot.h"
#include "LogicOrvane/driver/LogicBrowser.h"
#include "LogicOrvane/driver/LogicContext.h"
#include "LogicOrvane/driver/StripLocation.h"
#include "LogicOrvane/driver/StripSlot.h"
#include "LogicOrvane/driver/TrackList.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>

namespace orvane::logic {

class StripFinder {
public:
    // A strip's plug-in slots, its children read when not given.
    using SlotReader =
        std::function<QList<StripSlot>(const AXNode& strip, const std::optional<QList<ElementWithSnapshot>>& children)>;

    StripFinder(const LogicContext& context, LogicBrowser& browser, TrackList& trackList, SlotReader slotsOf);

    // The window to work in: the main or focused window when it is a project or Mixer window,
    // else any such window, else the project window.
    std::optional<AXNode> frontProjectWindow();
    // The Mixer's layout area in the window (integrated or separate); none without a Mixer.
    std::optional<AXNode> mixerArea(const AXNode& window);
    // The inspector's left strip; when the inspector is not recognised, the leftmost strip, but
    // only when it is the track selected in the track list.
    std::optional<AXNode> inspectorStrip(const AXNode& window, const QRectF& frame);
    // One reading of the selected strip, from the Mixer and the inspector.
    StripLocation locateSelectedStrip(const AXNode& window, const QRectF& frame);
    // Up to seven readings 100 ms apart, until one finds a strip with slots.
    StripLocation awaitSelectedStrip(const AXNode& window, const QRectF& frame);
    // awaitSelectedStrip, with its "Tranche « … »" line written when it changed.
    StripLocation selectedStrip(const AXNode& window, const QRectF& frame);
    // A new operation: its first strip choice is journalled whatever the last one was.
    void forgetChoice() { lastChoice_.reset(); }

private:
    // The inspector walk behind inspectorStrip: the strip chosen; without one, `where` holds why
    // a strip found was refused (empty when none was found).
    StripLocation inspectorReading(const AXNode& window, const QRectF& frame);

    const LogicContext& context_;
    LogicBrowser& browser_;
    TrackList& trackList_;
    SlotReader slotsOf_;
    std::optional<qint64> lastCount_;
    std::optional<QString> lastChoice_;
};

} // namespace orvane::logic
