#pragma once
// What the favourites wheel shows: the number pad, the favourites or the effect chains. Stored by
// its raw value under "wheelContent"; Tab in the wheel cycles through the cases.

#include "platform/CaseWithRawValue.h"

#include <QString>
#include <array>
#include <cstdint>

namespace orvane {

class WheelContent : public platform::CaseWithRawValue<WheelContent> {
public:
    enum Value : std::uint8_t { numpad, favorites, chains };
    static constexpr std::array<Value, 3> allCases = {numpad, favorites, chains};
    static constexpr std::array<const char*, 3> rawValues = {"numpad", "favorites", "chains"};

    constexpr WheelContent(Value value = favorites) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The menu-bar picker's label.
    QString title() const;
    // The wheel's own, where space is tight.
    QString shortTitle() const;
    // 10 for the number pad, else 8.
    int slotCount() const { return value_ == numpad ? 10 : 8; }
    // numpad → favorites → chains → numpad.
    WheelContent next() const;

private:
    Value value_;
};

} // namespace orvane
