#pragma once
// What a merge would do (`VisualMergeEngine::Plan`): the pictures to handle and each edition's counts.

#include "OrvaneCore/visuals/VisualMergeAppSummary.h"
#include "OrvaneCore/visuals/VisualMergeSourceFile.h"

#include <QList>

namespace orvane {

struct VisualMergePlan {
    QList<VisualMergeSourceFile> sources;
    QList<VisualMergeAppSummary> summaries;

    bool operator==(const VisualMergePlan&) const = default;
};

} // namespace orvane
