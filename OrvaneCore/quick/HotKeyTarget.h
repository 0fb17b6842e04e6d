#pragma once
// Which pop-up a global hot key opens: the quick-search panel or the favourites wheel. Stored by
// its raw value under "optionSpaceOpens"; the shell and the menu-bar picker read it.

#include "platform/CaseWithRawValue.h"

#include <QString>
#include <array>
#include <cstdint>

namespace orvane {

class HotKeyTarget : public platform::CaseWithRawValue<HotKeyTarget> {
public:
    enum Value : std::uint8_t { quickSearch, wheel };
    static constexpr std::array<Value, 2> allCases = {quickSearch, wheel};
    static constexpr std::array<const char*, 2> rawValues = {"quickSearch", "wheel"};

    constexpr HotKeyTarget(Value value = quickSearch) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // "Recherche rapide", "Roue des favoris".
    QString title() const;

private:
    Value value_;
};

} // namespace orvane
