/*
 * Converts a merge kind to its text and back; both functions must spell it alike, or a written
 * kind no longer reads back.
 */
#include "OrvaneCore/visuals/VisualMergeKind.h"

namespace orvane {

QString rawValue(VisualMergeKind kind) {
    return kind == VisualMergeKind::minor ? QStringLiteral("minor") : QStringLiteral("real");
}

std::optional<VisualMergeKind> visualMergeKindFromRaw(const QString& raw) {
    if (raw == QLatin1StringView("minor"))
        return VisualMergeKind::minor;
    if (raw == QLatin1StringView("real"))
        return VisualMergeKind::real;
    return std::nullopt;
}

} // namespace orvane
