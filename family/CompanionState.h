#pragma once
// Whether a member's edition can be started from an Applications folder: ready with the copy to
// start, elsewhere with the copies found in other places, or missing.

#include "family/AppCopy.h"

#include <vector>

namespace orvane::family {

struct CompanionState {
    enum class Kind { ready, elsewhere, missing };

    Kind kind = Kind::missing;
    std::vector<AppCopy> copies; // ready: the one copy to start; elsewhere: every copy found

    static CompanionState ready(AppCopy copy) { return {Kind::ready, {std::move(copy)}}; }
    static CompanionState elsewhere(std::vector<AppCopy> copies) { return {Kind::elsewhere, std::move(copies)}; }
    static CompanionState missing() { return {}; }

    bool operator==(const CompanionState&) const = default;
};

} // namespace orvane::family
