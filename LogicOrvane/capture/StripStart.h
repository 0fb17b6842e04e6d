#pragma once
// Where a capture run started in Logic: the main window's title and the strip selected in it, so
// that the run can bring both back when it ends.

#include <QString>
#include <optional>

namespace orvane::logic {

struct StripStart {
    // Empty for an untitled window.
    QString windowTitle;
    // The selected strip's "AXDescription"; none when no strip was selected.
    std::optional<QString> stripName;

    bool operator==(const StripStart&) const = default;
};

} // namespace orvane::logic
