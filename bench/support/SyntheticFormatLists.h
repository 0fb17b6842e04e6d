#pragma once
// The lists a format-matching run receives, for the matching and rebuild benchmarks: Audio
// Units and the DAW's VST3 and VST2 records of 200 makers, 50 of them spelled apart in the
// DAW's list, with about half the externals pairing (by name, bundle name, Audio Unit file name,
// range prefix, glued name, Stereo word and Mono variant), 10 % of the VST2 unmatched "(m)"
// variants, and manual links.

#include "OrvaneCore/model/AudioPlugin.h"

#include <QHash>
#include <QList>

namespace orvane::bench {

class SyntheticFormatLists {
public:
    struct Result {
        QList<AudioPlugin> audioUnits;
        QList<AudioPlugin> externals;
        QHash<QString, QString> links;
    };

    // `audioUnits` and `vst3` are multiples of 200; the same counts always give the same lists.
    static Result make(int audioUnits, int vst3, int vst2, int links);
};

} // namespace orvane::bench
