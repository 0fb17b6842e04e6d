#pragma once
// The order in which a batch inside Ableton Live captures its plug-ins and devices: instruments
// and generators first, then every other type, each group by name in the localized order without
// its case tie-break, so names it finds equal keep their order in the list. Any thread.

#include "OrvaneCore/model/AudioPlugin.h"
#include "platform/text/LocalizedCollator.h"

#include <QList>

namespace orvane::live {

class LiveCaptureOrder {
public:
    LiveCaptureOrder() = delete;

    // True when `a` is captured before `b`.
    static bool liveCaptureOrder(const AudioPlugin& a, const AudioPlugin& b,
                                 const platform::LocalizedCollator& collator = platform::LocalizedCollator::current());
    // Stable: ties keep their input order.
    static QList<AudioPlugin>
    sorted(QList<AudioPlugin> plugins,
           const platform::LocalizedCollator& collator = platform::LocalizedCollator::current());
};

} // namespace orvane::live
