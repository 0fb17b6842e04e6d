#pragma once
// An element read once: the recognisers take a parent's children paired with their snapshots.

#include "OrvaneCore/insertion/AXNode.h"

#include <utility>

namespace orvane::logic {

using ElementWithSnapshot = std::pair<AXNode, AXNode::Snapshot>;

} // namespace orvane::logic
