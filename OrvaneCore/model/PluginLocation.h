#pragma once
// Where a plug-in comes from: the system's plug-in folder, the user's, or the DAW itself.
// Holds like an enumeration: `PluginLocation::user`.

#include "platform/CaseWithRawValue.h"

#include <QHashFunctions>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <optional>

namespace orvane {

class PluginLocation : public platform::CaseWithRawValue<PluginLocation> {
public:
    enum Value : std::uint8_t { system, user, dawNative };
    static constexpr std::array<Value, 3> allCases = {system, user, dawNative};
    // The case names; fromRaw() accepts exactly these texts.
    static constexpr std::array<const char*, 3> rawValues = {"system", "user", "dawNative"};

    constexpr PluginLocation(Value value = system) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // "Système", "Utilisateur", or the current driver's display name for dawNative.
    QString label() const;

private:
    Value value_;
};

} // namespace orvane
