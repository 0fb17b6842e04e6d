#pragma once
// The colour of a chain's icon, stored in the chains file by its raw value ("purple").
// Holds like an enumeration: `ChainColor::teal`.

#include <QColor>
#include <QHashFunctions>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <optional>

namespace orvane {

class ChainColor {
public:
    enum Value : std::uint8_t { purple, blue, teal, green, yellow, orange, red, pink, gray };
    static constexpr std::array<Value, 9> allCases = {purple, blue, teal, green, yellow, orange, red, pink, gray};

    constexpr ChainColor(Value value = purple) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The case name; fromRaw() accepts exactly these texts.
    QString rawValue() const;
    static std::optional<ChainColor> fromRaw(QStringView text);
    // The French name ("Violet").
    QString title() const;
    // Opaque, in sRGB.
    QColor color() const;

private:
    Value value_;
};

inline size_t qHash(ChainColor color, size_t seed = 0) {
    return ::qHash(color.rawValue(), seed);
}

} // namespace orvane
