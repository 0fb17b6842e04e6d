/*
 * Looks up a format's label and key prefix in one constant table, indexed by the raw enum value.
 */
#include "OrvaneCore/model/PluginFormat.h"

namespace orvane {

namespace {

struct Wording {
    const char* label;
    const char* keyPrefix;
};

// Rows stand in the declaration order of Value; the size is checked, the order is not.
constexpr std::array<Wording, PluginFormat::allCases.size()> wordings = {{
    {"AU", ""},
    {"VST3", "vst3-"},
    {"VST2", "vst2-"},
}};

} // namespace

QString PluginFormat::label() const {
    return QString::fromLatin1(wordings[value_].label);
}

QString PluginFormat::keyPrefix() const {
    return QString::fromLatin1(wordings[value_].keyPrefix);
}

} // namespace orvane
