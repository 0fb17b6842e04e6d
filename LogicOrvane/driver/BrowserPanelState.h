#pragma once
// Whether Logic's Browser panel shows in the main window; unknown without a main window.

#include <cstdint>

namespace orvane::logic {

enum class BrowserPanelState : std::uint8_t { open, closed, unknown };

} // namespace orvane::logic
