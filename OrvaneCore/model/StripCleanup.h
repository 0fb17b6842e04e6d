#pragma once
// What a clean-up removes from the DAW's selected track, with its menu, bar and icon texts.
// Holds like an enumeration: `StripCleanup::all`.

#include <QHashFunctions>
#include <QString>
#include <QtGlobal>
#include <array>
#include <cstdint>

namespace orvane {

class StripCleanup {
public:
    enum Value : std::uint8_t { audioFX, instrument, all };
    static constexpr std::array<Value, 3> allCases = {audioFX, instrument, all};

    constexpr StripCleanup(Value value = audioFX) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // For menu entries and journal lines ("Vider tous les effets audio").
    QString title() const;
    // For the compact clean-up bar ("Vider les effets").
    QString shortTitle() const;
    // SF Symbols name of its icon.
    QString symbolName() const;

private:
    Value value_;
};

inline size_t qHash(StripCleanup cleanup, size_t seed = 0) {
    return ::qHash(int(StripCleanup::Value(cleanup)), seed);
}

} // namespace orvane
