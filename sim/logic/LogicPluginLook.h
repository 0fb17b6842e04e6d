#pragma once
// How the simulated Logic shows one plug-in's window: when it opens after the plug-in is inserted,
// its size, whether Logic adds a footer below the plug-in's view, and how long it is drawn black
// (a view still loading). Set per plug-in by tests and the program's options.

#include "platform/Clock.h"

#include <QSizeF>

#include <optional>

namespace orvane::sim::logic {

struct LogicPluginLook {
    enum class Opening {
        atOnce,       // at insertion
        afterDelay,   // `delay` after insertion
        onOpenButton, // only when the slot's « open » button is pressed
        never,        // not even then
    };
    // Drawn black for good.
    static constexpr platform::Clock::Duration always = platform::Clock::Duration::max();

    Opening opening = Opening::atOnce;
    platform::Clock::Duration delay{0};
    // The window's content, Logic's header and footer included, in points.
    QSizeF size{560, 380};
    bool footer = false;
    // Black for this long after opening; none: drawn at once.
    std::optional<platform::Clock::Duration> blackFor;

    bool operator==(const LogicPluginLook&) const = default;
};

} // namespace orvane::sim::logic
