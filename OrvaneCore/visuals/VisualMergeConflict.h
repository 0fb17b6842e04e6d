#pragma once
// Two different pictures of one key met by a merge (`VisualMergeEngine::Conflict`): which one is
// now shared, which one was set aside and where, and how far apart they are.

#include "OrvaneCore/visuals/VisualMergeKind.h"

#include <QSizeF>
#include <QString>
#include <optional>

namespace orvane {

struct VisualMergeConflict {
    QString key{};
    VisualMergeKind kind = VisualMergeKind::real;
    QString keptApp{};
    double keptDate = 0; // seconds since 1970
    QSizeF keptSize{};
    QString setAsideApp{};
    double setAsideDate = 0;
    QSizeF setAsideSize{};
    QString setAsidePath{}; // relative to the shared folder: "Conflits-fusion/LogicOrvane/^Foo.png"
    std::optional<double> pixelRatio{};
    double meanDifference = 0;

    bool operator==(const VisualMergeConflict&) const = default;
};

} // namespace orvane
