#pragma once
// What one automatic matching rule found for an external plug-in whose name meets no Audio Unit:
// the Audio Units, and the evidence the report files the merge under.

#include "OrvaneCore/model/AudioPlugin.h"

#include <QList>
#include <QString>

namespace orvane {

struct RuleMatch {
    // In the order of the list the rule searched.
    QList<AudioPlugin> audioUnits{};
    QString evidence{};
    // Only the Audio Unit file-name rule: several Audio Units found so are doubtful, not merged.
    bool byAudioUnitFile = false;

    bool operator==(const RuleMatch&) const = default;
};

} // namespace orvane
