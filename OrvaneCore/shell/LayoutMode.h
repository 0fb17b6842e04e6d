#pragma once
// The four layouts of the library window's plug-ins, stored as text in "layoutMode", with the
// title and symbol of each segment of the toolbar's picker.

#include "platform/CaseWithRawValue.h"

#include <QString>
#include <array>
#include <cstdint>

namespace orvane {

class LayoutMode : public platform::CaseWithRawValue<LayoutMode> {
public:
    enum Value : std::uint8_t { grid, list, coverFlow, rack };
    static constexpr std::array<Value, 4> allCases = {grid, list, coverFlow, rack};
    static constexpr std::array<const char*, 4> rawValues = {"grid", "list", "coverFlow", "rack"};

    constexpr LayoutMode(Value value = grid) : value_(value) {}
    constexpr operator Value() const { return value_; }

    QString title() const;
    QString symbolName() const;

private:
    Value value_;
};

} // namespace orvane
