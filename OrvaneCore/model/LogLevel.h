#pragma once
// The levels of the insertion journal and of the lines a DAW session reports.
// Holds like an enumeration: `LogLevel::warning`.

#include "platform/CaseWithRawValue.h"

#include <QHashFunctions>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <optional>

namespace orvane {

class LogLevel : public platform::CaseWithRawValue<LogLevel> {
public:
    enum Value : std::uint8_t { info, success, warning, error };
    static constexpr std::array<Value, 4> allCases = {info, success, warning, error};
    // fromRaw() accepts exactly these texts.
    static constexpr std::array<const char*, 4> rawValues = {"info", "success", "warning", "error"};

    constexpr LogLevel(Value value = info) : value_(value) {}
    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

} // namespace orvane
