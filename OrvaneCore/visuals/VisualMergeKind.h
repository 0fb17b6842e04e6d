#pragma once
// How far apart two differing pictures are (`VisualMergeEngine::Kind`): the same screen with small
// changes, or a real difference. Shown in the report and the result alert; never stored.

namespace orvane {

enum class VisualMergeKind { minor, real };

} // namespace orvane
