#include "OrvaneCore/model/PluginLocation.h"

#include "OrvaneCore/model/CaseWithRawValue.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/Orvane.h"

namespace orvane {

namespace {

constexpr std::array<const char*, PluginLocation::allCases.size()> rawValues = {"system", "user", "dawNative"};

} // namespace

QString PluginLocation::rawValue() const {
    return QString::fromLatin1(rawValues[value_]);
}

std::optional<PluginLocation> PluginLocation::fromRaw(QStringView text) {
    return caseWithRawValue<PluginLocation>(text);
}

QString PluginLocation::label() const {
    switch (value_) {
    case system:
        return QString::fromUtf8("Système");
    case user:
        return QStringLiteral("Utilisateur");
    case dawNative:
        break;
    }
    return Orvane::driver()->displayName();
}

} // namespace orvane
