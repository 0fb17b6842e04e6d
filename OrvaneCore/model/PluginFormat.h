#pragma once
// The format a plug-in comes in: Audio Unit, VST3 or VST2, with its short label and the prefix
// that the keys of the DAW's own VST3 and VST2 lists carry. Stored and coded as its raw value.
// Holds like an enumeration: `PluginFormat::vst3`.

#include "platform/CaseWithRawValue.h"

#include <QHashFunctions>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <optional>

namespace orvane {

class PluginFormat : public platform::CaseWithRawValue<PluginFormat> {
public:
    enum Value : std::uint8_t { au, vst3, vst2 };
    // In this order wherever formats are sorted or listed.
    static constexpr std::array<Value, 3> allCases = {au, vst3, vst2};
    // fromRaw() accepts exactly these texts ("VST3" is none).
    static constexpr std::array<const char*, 3> rawValues = {"au", "vst3", "vst2"};

    constexpr PluginFormat(Value value = au) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // "AU", "VST3", "VST2".
    QString label() const;
    // Empty for au, "vst3-" and "vst2-".
    QString keyPrefix() const;
    // 0, 1, 2: the declaration order.
    int order() const { return value_; }

private:
    Value value_;
};

} // namespace orvane
