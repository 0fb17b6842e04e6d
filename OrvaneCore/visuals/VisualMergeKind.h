#pragma once
// How far apart two differing pictures are (`VisualMergeEngine::Kind`): the same screen with small
// changes, or a real difference.

#include <QString>
#include <optional>

namespace orvane {

enum class VisualMergeKind { minor, real };

QString rawValue(VisualMergeKind kind);
std::optional<VisualMergeKind> visualMergeKindFromRaw(const QString& raw);

} // namespace orvane
