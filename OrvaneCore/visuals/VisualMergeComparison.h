#pragma once
// The answer of the picture comparison (`VisualMergeEngine::Comparison`): identical or not, how far
// apart, and the two pixel sizes.

#include "OrvaneCore/visuals/VisualMergeKind.h"

#include <QSizeF>
#include <optional>

namespace orvane {

struct VisualMergeComparison {
    bool identical = false;
    VisualMergeKind kind = VisualMergeKind::real;
    std::optional<double> pixelRatio{}; // only for two decoded pictures of one size
    double meanDifference = 100;        // percent
    QSizeF sourceSize{};
    QSizeF sharedSize{};

    bool operator==(const VisualMergeComparison&) const = default;
};

} // namespace orvane
