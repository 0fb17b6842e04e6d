/*
 * Converts a saved profile to compact JSON and back. encoded() and decode() must agree on the four
 * key names and on the reference date. decode() checks every field before it builds the profile,
 * then adds the licences one by one, and any failure gives no profile at all.
 */
#include "OrvaneCore/uad/UADSavedProfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <cmath>

namespace orvane {

namespace {

// 2001-01-01 00:00:00 UTC, the reference date of the stored dates.
constexpr qint64 referenceMSecsSinceEpoch = 978307200000;

double referenceSeconds(const QDateTime& date) {
    // Dividing by 1000.0 keeps the milliseconds as a fraction: 1500 ms after the reference date is
    // stored as 1.5.
    return double(date.toMSecsSinceEpoch() - referenceMSecsSinceEpoch) / 1000.0;
}

std::optional<QDateTime> fromReferenceSeconds(const QJsonValue& value) {
    // Beyond this no date can be held; a finite bound also keeps the conversion defined.
    constexpr double limit = 1e13;
    if (!value.isDouble() || !std::isfinite(value.toDouble()) || std::abs(value.toDouble()) > limit)
        return std::nullopt;
    // Rounding rather than truncating recovers the exact millisecond when the stored fraction has
    // no exact binary form.
    const qint64 msecs = std::llround(value.toDouble() * 1000.0) + referenceMSecsSinceEpoch;
    return QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc());
}

} // namespace

QByteArray UADSavedProfile::encoded() const {
    QJsonArray licenseArray;
    for (const UADLicense& license : licenses)
        licenseArray.append(license.json());
    const QJsonObject object{{QStringLiteral("path"), path},
                             {QStringLiteral("fileDate"), referenceSeconds(fileDate)},
                             {QStringLiteral("importDate"), referenceSeconds(importDate)},
                             {QStringLiteral("licenses"), licenseArray}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<UADSavedProfile> UADSavedProfile::decode(const QByteArray& data) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue path = object.value(QLatin1String("path"));
    const auto fileDate = fromReferenceSeconds(object.value(QLatin1String("fileDate")));
    const auto importDate = fromReferenceSeconds(object.value(QLatin1String("importDate")));
    const QJsonValue licenseArray = object.value(QLatin1String("licenses"));
    // A missing key yields an undefined value, which fails these same tests. An empty licence
    // array is accepted.
    if (!path.isString() || !fileDate || !importDate || !licenseArray.isArray())
        return std::nullopt;
    UADSavedProfile profile{path.toString(), *fileDate, *importDate, {}};
    for (const QJsonValue& value : licenseArray.toArray()) {
        const std::optional<UADLicense> license = UADLicense::fromJson(value);
        // One unreadable licence rejects the whole profile, so a shortened list is not mistaken
        // for the full one.
        if (!license)
            return std::nullopt;
        profile.licenses.append(*license);
    }
    return profile;
}

} // namespace orvane
