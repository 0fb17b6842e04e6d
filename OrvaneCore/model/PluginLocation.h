#pragma once
// Where a plug-in comes from: the system's plug-in folder, the user's, or the DAW itself.
// Holds like an enumeration: `PluginLocation::user`.

#include <QHashFunctions>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <optional>

namespace orvane {

class PluginLocation {
public:
    enum Value : std::uint8_t { system, user, dawNative };
    static constexpr std::array<Value, 3> allCases = {system, user, dawNative};

    constexpr PluginLocation(Value value = system) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The case name; fromRaw() accepts exactly these texts.
    QString rawValue() const;
    static std::optional<PluginLocation> fromRaw(QStringView text);

    // "Système", "Utilisateur", or the current driver's display name for dawNative.
    QString label() const;

private:
    Value value_;
};

inline size_t qHash(PluginLocation location, size_t seed = 0) {
    return ::qHash(int(PluginLocation::Value(location)), seed);
}

} // namespace orvane
