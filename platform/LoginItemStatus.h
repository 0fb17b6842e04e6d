#pragma once
// The state of a program's login item, with the raw values of the macOS service so that a value
// this build does not know stays a value of its own.

namespace orvane::platform {

enum class LoginItemStatus : int {
    notRegistered = 0,
    enabled = 1,
    requiresApproval = 2,
    notFound = 3,
};

} // namespace orvane::platform
