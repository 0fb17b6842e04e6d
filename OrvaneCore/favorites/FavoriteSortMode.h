#pragma once
// How the favourites list and every group are ordered: by name, or in the user's own order.
// One mode serves them all; FavoritesStore keeps it by raw value. Holds like an enumeration.

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <optional>

namespace orvane {

class FavoriteSortMode {
public:
    enum Value : std::uint8_t { alphabetical, custom };
    static constexpr std::array<Value, 2> allCases = {alphabetical, custom};

    constexpr FavoriteSortMode(Value value = alphabetical) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // "alphabetical", "custom"; fromRaw() accepts exactly these texts.
    QString rawValue() const;
    static std::optional<FavoriteSortMode> fromRaw(QStringView text);

    // "A → Z", "Ordre personnalisé".
    QString title() const;

private:
    Value value_;
};

} // namespace orvane
