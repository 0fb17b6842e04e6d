#pragma once
// The form Live's two list files share ("live-plugins.json", "live-natives.json"): one JSON object
// with its "date" in seconds since 2001-01-01 UTC and one array of records, written indented with
// sorted keys and read strictly, so that a file that breaks the form is unreadable as a whole.

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QLatin1String>
#include <QString>
#include <optional>

namespace orvane::live {

class LiveListFile {
public:
    LiveListFile() = delete;

    struct Read {
        QJsonObject object;
        QDateTime date;
        QJsonArray list;
    };

    // None unless the bytes are an object with a number "date" and an array under `listKey`.
    static std::optional<Read> read(const QByteArray& bytes, QLatin1String listKey);
    // The object with its "date", indented, keys sorted.
    static QByteArray written(QJsonObject object, const QDateTime& date);

    // A value that may be left out: absent or null is none; another type than text fails.
    static bool optionalText(const QJsonObject& object, QLatin1String key, std::optional<QString>& value);
};

} // namespace orvane::live
