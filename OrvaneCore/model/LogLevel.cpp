/*
 * Turns a level into its fixed text by using the enum value as a table index, so the table must
 * follow the enumerators' order: warning is 2 and gives "warning".
 */
#include "OrvaneCore/model/LogLevel.h"

#include "OrvaneCore/model/CaseWithRawValue.h"

namespace orvane {

namespace {

constexpr std::array<const char*, LogLevel::allCases.size()> rawValues = {"info", "success", "warning", "error"};

} // namespace

QString LogLevel::rawValue() const {
    return QString::fromLatin1(rawValues[value_]);
}

std::optional<LogLevel> LogLevel::fromRaw(QStringView text) {
    return caseWithRawValue<LogLevel>(text);
}

} // namespace orvane
