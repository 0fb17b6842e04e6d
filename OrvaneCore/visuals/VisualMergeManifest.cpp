/*
 * Turns a merge manifest into JSON bytes and back. Reading is all or nothing: entries are added
 * one by one, but the first wrong value discards them all, and the caller gets an empty manifest
 * with no reason. Both directions repeat the same four key names, so a rename has to be made on
 * both sides.
 */
#include "OrvaneCore/visuals/VisualMergeManifest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace orvane {

namespace {

// An integral JSON number within the range a double holds exactly.
std::optional<qint64> integer(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // 1204.0 gives 1204, while 1204.5 and 1e300 give nothing. The range test also keeps the cast
    // below defined.
    if (!std::isfinite(number) || number != std::trunc(number) || std::fabs(number) > 9007199254740992.0)
        return std::nullopt;
    return qint64(number);
}

} // namespace

QByteArray VisualMergeManifest::toJson() const {
    QJsonObject processedObject;
    for (auto it = processed.cbegin(); it != processed.cend(); ++it)
        processedObject.insert(it.key(),
                               QJsonObject{{QStringLiteral("mtime"), it->mtime}, {QStringLiteral("size"), it->size}});
    QJsonObject originsObject;
    for (auto it = origins.cbegin(); it != origins.cend(); ++it)
        originsObject.insert(it.key(), *it);
    // QJsonObject keeps its keys sorted.
    return QJsonDocument(
               QJsonObject{{QStringLiteral("origins"), originsObject}, {QStringLiteral("processed"), processedObject}})
        .toJson(QJsonDocument::Indented);
}

VisualMergeManifest VisualMergeManifest::fromJson(const QByteArray& data) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    // Empty input is no valid JSON, so it ends here too.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    const QJsonObject root = document.object();
    const QJsonValue originsValue = root.value(QStringLiteral("origins"));
    const QJsonValue processedValue = root.value(QStringLiteral("processed"));
    // A missing key reads as undefined, which is no object, so having only one of the two maps is
    // not enough.
    if (!originsValue.isObject() || !processedValue.isObject())
        return {};
    VisualMergeManifest manifest;
    const QJsonObject originsObject = originsValue.toObject();
    for (auto it = originsObject.constBegin(); it != originsObject.constEnd(); ++it) {
        if (!it->isString())
            return {};
        manifest.origins.insert(it.key(), it->toString());
    }
    const QJsonObject processedObject = processedValue.toObject();
    for (auto it = processedObject.constBegin(); it != processedObject.constEnd(); ++it) {
        if (!it->isObject())
            return {};
        const QJsonObject stamp = it->toObject();
        const QJsonValue mtime = stamp.value(QStringLiteral("mtime"));
        // The size must be whole, while mtime may carry a fraction: a size of 10.5 drops the whole
        // manifest, an mtime of 10.5 is kept.
        const std::optional<qint64> size = integer(stamp.value(QStringLiteral("size")));
        if (!mtime.isDouble() || !size)
            return {};
        manifest.processed.insert(it.key(), VisualMergeStamp{*size, mtime.toDouble()});
    }
    return manifest;
}

} // namespace orvane
