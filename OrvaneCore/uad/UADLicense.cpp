/*
 * Turns the free-text status of a licence line into a state, and converts the line to and from
 * JSON. The status is stored as written and the state is worked out again when asked for, so a
 * change to the phrases also affects profiles already saved.
 */
#include "OrvaneCore/uad/UADLicense.h"

#include "platform/text/TextTrimming.h"

#include <array>
#include <utility>

namespace orvane {

UADLicense::Classification UADLicense::classify(QStringView status) {
    // Whole lower-case phrases, tested in this order; the first that begins the status decides.
    static const std::array<std::pair<QString, State>, 8> prefixes = {{
        {QStringLiteral("authorized"), State::authorized},
        {QStringLiteral("demo active"), State::demo},
        {QStringLiteral("demo running"), State::demo},
        {QStringLiteral("demo in progress"), State::demo},
        {QStringLiteral("demo not started"), State::notAuthorized},
        {QStringLiteral("demo expired"), State::notAuthorized},
        {QStringLiteral("not authorized"), State::notAuthorized},
        {QStringLiteral("unauthorized"), State::notAuthorized},
    }};
    const QString text = platform::TextTrimming::trimSpacesAndTabs(status).toLower();
    // Only the beginning counts, so "Authorized for 2 devices" is authorised, while "unauthorized"
    // cannot be taken for "authorized".
    for (const auto& [prefix, state] : prefixes) {
        if (text.startsWith(prefix))
            return {state, true};
    }
    return {State::notAuthorized, false};
}

QJsonObject UADLicense::json() const {
    return {{QStringLiteral("name"), name}, {QStringLiteral("status"), status}};
}

std::optional<UADLicense> UADLicense::fromJson(const QJsonValue& value) {
    // Indexing a value that is no object gives an undefined value in Qt, so both reads may precede
    // the isObject() check.
    const QJsonValue name = value[QLatin1String("name")];
    const QJsonValue status = value[QLatin1String("status")];
    if (!value.isObject() || !name.isString() || !status.isString())
        return std::nullopt;
    return UADLicense{name.toString(), status.toString()};
}

} // namespace orvane
