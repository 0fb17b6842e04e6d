#pragma once
// The AUHost failure a call throws, or none when it returns, for the hosting tests.

#include "OrvaneCore/capture/AUHostFailure.h"

#include <optional>

namespace orvane::testing {

template <typename F> std::optional<AUHostFailure> failureOf(F&& call) {
    try {
        call();
    } catch (const AUHostFailure& failure) {
        return failure;
    }
    return std::nullopt;
}

} // namespace orvane::testing
