#pragma once
// A channel strip's input format as its format control shows it.

#include <cstdint>

namespace orvane::logic {

enum class InputFormat : std::uint8_t { mono, stereo, unknown };

} // namespace orvane::logic
