#pragma once
// The text of a number-pad slot of the wheel that inserts nothing: "Vide" for an unassigned
// digit, or the assigned name over "Introuvable" when its plug-in is gone.

#include <QString>
#include <optional>

namespace orvane {

struct WheelPlaceholder {
    QString title{};
    std::optional<QString> subtitle{};

    bool operator==(const WheelPlaceholder&) const = default;
};

} // namespace orvane
