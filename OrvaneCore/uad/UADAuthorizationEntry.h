#pragma once
// How one Universal Audio plug-in of the library stands against a UAD profile
// (`UADAuthorizationStore::Entry`): the matcher's result, whether it stays shown, and the stereo
// card a mono "(m)" card follows. The window edits `visible`; the store applies the entries.

#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/uad/UADLicenseMatcher.h"

#include <QString>
#include <optional>

namespace orvane {

struct UADAuthorizationEntry {
    AudioPlugin plugin;
    UADLicenseMatcher::Result result;
    bool visible = true;
    // Set together, for a mono card that follows its stereo card.
    std::optional<QString> stereoKey;
    std::optional<QString> stereoName;
    // The "(m)" was removed from the name before matching because no stereo card was found.
    bool monoStripped = false;

    QString id() const { return plugin.componentKey(); }
    bool defaultVisible() const { return result.defaultVisible(); }
    bool isCorrected() const { return visible != defaultVisible(); }
    // The journal's line on the entry: name, licence, outcome and correction.
    QString logDescription() const;

    bool operator==(const UADAuthorizationEntry&) const = default;
};

} // namespace orvane
