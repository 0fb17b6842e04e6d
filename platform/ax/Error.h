#pragma once
// Result codes of accessibility requests, numbered as the platform numbers them so that a code
// is compared, shown and passed on unchanged; a code this list does not name still fits the type.
// Every request of Accessibility answers one; AXNode hands them to the Logic driver.

#include <cstdint>

namespace orvane::platform::ax {

enum class Error : std::int32_t {
    Success = 0,
    Failure = -25200,
    IllegalArgument = -25201,
    // The element no longer exists in its application.
    InvalidUIElement = -25202,
    // The application could not be messaged: gone, or no answer within the messaging time-out.
    CannotComplete = -25204,
    AttributeUnsupported = -25205,
    ActionUnsupported = -25206,
    // This process is not trusted for accessibility.
    APIDisabled = -25211,
    NoValue = -25212,
};

constexpr std::int32_t code(Error error) {
    return static_cast<std::int32_t>(error);
}

} // namespace orvane::platform::ax
