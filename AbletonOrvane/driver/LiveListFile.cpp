/*
 * Reads and writes the JSON frame shared by the list files, leaving the records to the caller.
 * Reading checks the frame once and hands back the object, so callers can fetch further values
 * with optionalText.
 */
#include "AbletonOrvane/driver/LiveListFile.h"

#include <QJsonDocument>

namespace orvane::live {

namespace {

const QDateTime& referenceDate() {
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return date;
}

} // namespace

std::optional<LiveListFile::Read> LiveListFile::read(const QByteArray& bytes, QLatin1String listKey) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    QJsonObject object = document.object();
    const QJsonValue date = object.value(QLatin1String("date"));
    const QJsonValue list = object.value(listKey);
    if (!date.isDouble() || !list.isArray())
        return std::nullopt;
    // The date goes through milliseconds to keep fractions: 86400.5 becomes 86400500 ms, or 2
    // January 2001, 00:00:00.500 UTC.
    return Read{std::move(object), referenceDate().addMSecs(qint64(date.toDouble() * 1000.0)), list.toArray()};
}

QByteArray LiveListFile::written(QJsonObject object, const QDateTime& date) {
    object.insert(QStringLiteral("date"), double(referenceDate().msecsTo(date)) / 1000.0);
    // QJsonObject keeps its keys sorted.
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

bool LiveListFile::optionalText(const QJsonObject& object, QLatin1String key, std::optional<QString>& value) {
    const QJsonValue found = object.value(key);
    // Returns true without touching the value, so the caller's earlier content stays; false means
    // a wrong type.
    if (found.isUndefined() || found.isNull())
        return true;
    if (!found.isString())
        return false;
    value = found.toString();
    return true;
}

} // namespace orvane::live
