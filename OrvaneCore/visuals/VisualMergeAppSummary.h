#pragma once
// What one edition folder holds, as the plan counted it (`VisualMergeEngine::AppSummary`): shown in
// the confirmation alert and the report's first table.

#include <QString>

namespace orvane {

struct VisualMergeAppSummary {
    QString appName;
    int thirdPartyCount = 0;    // readable pictures of non-native keys
    int alreadyMergedCount = 0; // those whose stamp is the one merged last time
    int nativeCount = 0;        // pictures of the DAW's own devices, which stay in the edition

    bool operator==(const VisualMergeAppSummary&) const = default;
};

} // namespace orvane
