#pragma once
// What closing the Browser for a piece of work did: closed it (the caller reopens it when done),
// found it closed already, or could not close it or tell its state.

#include <cstdint>

namespace orvane::logic {

enum class BrowserClosing : std::uint8_t { closed, nothingToDo, failed };

} // namespace orvane::logic
