#pragma once
// The stored lists of favourite groups and of chains: a JSON array of records, each with its own
// toJson() and fromJson(). Read whole or not at all, so that the store can keep an unreadable
// list aside rather than half of it.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <optional>

namespace orvane {

class JsonRecordList {
public:
    JsonRecordList() = delete;

    // None for malformed JSON, anything but an array, or one element that does not decode.
    template <typename Record> static std::optional<QList<Record>> decode(const QByteArray& data) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(data, &error);
        if (error.error != QJsonParseError::NoError || !document.isArray())
            return std::nullopt;
        QList<Record> records;
        for (const QJsonValue& element : document.array()) {
            std::optional<Record> record = Record::fromJson(element);
            if (!record)
                return std::nullopt;
            records.append(std::move(*record));
        }
        return records;
    }

    template <typename Record>
    static QByteArray encode(const QList<Record>& records, QJsonDocument::JsonFormat format) {
        QJsonArray array;
        for (const Record& record : records)
            array.append(record.toJson());
        return QJsonDocument(array).toJson(format);
    }
};

} // namespace orvane
