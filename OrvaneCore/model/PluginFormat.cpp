#include "OrvaneCore/model/PluginFormat.h"

#include "OrvaneCore/model/CaseWithRawValue.h"

namespace orvane {

namespace {

struct Wording {
    const char* rawValue;
    const char* label;
    const char* keyPrefix;
};

constexpr std::array<Wording, PluginFormat::allCases.size()> wordings = {{
    {"au", "AU", ""},
    {"vst3", "VST3", "vst3-"},
    {"vst2", "VST2", "vst2-"},
}};

} // namespace

QString PluginFormat::rawValue() const {
    return QString::fromLatin1(wordings[value_].rawValue);
}

std::optional<PluginFormat> PluginFormat::fromRaw(QStringView text) {
    return caseWithRawValue<PluginFormat>(text);
}

QString PluginFormat::label() const {
    return QString::fromLatin1(wordings[value_].label);
}

QString PluginFormat::keyPrefix() const {
    return QString::fromLatin1(wordings[value_].keyPrefix);
}

} // namespace orvane
