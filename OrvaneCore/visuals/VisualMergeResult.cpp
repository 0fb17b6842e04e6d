/*
 * Derives the total and the per-kind lists from the stored fields at each call, so they cannot go
 * stale when kept or conflicts change. Both lists share one filter, which copies matches in their
 * original order.
 */
#include "OrvaneCore/visuals/VisualMergeResult.h"

namespace orvane {

namespace {

QList<VisualMergeConflict> ofKind(const QList<VisualMergeConflict>& conflicts, VisualMergeKind kind) {
    QList<VisualMergeConflict> found;
    for (const VisualMergeConflict& conflict : conflicts) {
        if (conflict.kind == kind)
            found.append(conflict);
    }
    return found;
}

} // namespace

int VisualMergeResult::keptTotal() const {
    int total = 0;
    for (const int count : kept)
        total += count;
    return total;
}

QList<VisualMergeConflict> VisualMergeResult::minorConflicts() const {
    return ofKind(conflicts, VisualMergeKind::minor);
}

QList<VisualMergeConflict> VisualMergeResult::realConflicts() const {
    return ofKind(conflicts, VisualMergeKind::real);
}

} // namespace orvane
