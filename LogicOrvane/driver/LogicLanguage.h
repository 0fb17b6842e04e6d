#pragma once
// The five interface languages the driver's label table covers, in the order every lookup walks
// them. Holds like an enumeration: `LogicLanguage::fr`; rawValue() is the code shown in summaries.

#include "platform/CaseWithRawValue.h"

#include <array>
#include <cstdint>

namespace orvane::logic {

class LogicLanguage : public platform::CaseWithRawValue<LogicLanguage> {
public:
    enum Value : std::uint8_t { en, fr, de, es, it };
    static constexpr std::array<Value, 5> allCases = {en, fr, de, es, it};
    // fromRaw() accepts exactly these texts.
    static constexpr std::array<const char*, 5> rawValues = {"en", "fr", "de", "es", "it"};

    constexpr LogicLanguage(Value value = en) : value_(value) {}
    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

} // namespace orvane::logic
