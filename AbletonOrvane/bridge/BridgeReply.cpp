/*
 * Turns a JSON object already parsed into typed optional values. The readers by key look the value
 * up, test its JSON type and convert it after that, so a wrong type never shows as Qt's default 0,
 * false or empty string. The envelope tests further down go through the same readers, which leave
 * object_ unchanged, and nested objects come back as replies with the same readers. The refusal
 * texts at the end depend on no reply; callers pass them the version to show.
 */
#include "AbletonOrvane/bridge/BridgeReply.h"

#include <QJsonArray>
#include <QJsonValue>
#include <cmath>

namespace orvane::live {

namespace {

// Compared whole and case-sensitively with the reply's "error", so one changed letter here stops
// both old-script tests from matching.
const QString unknownCommand = QStringLiteral("commande inconnue");

} // namespace

// QJsonObject::value answers Undefined for a missing key, so this one type test covers absent,
// null and wrongly typed values alike; the other readers rely on the same.
std::optional<bool> BridgeReply::boolean(const QString& key) const {
    const QJsonValue value = object_.value(key);
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

std::optional<QString> BridgeReply::string(const QString& key) const {
    const QJsonValue value = object_.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// The value passes through a double, so integers beyond 2^53 may be rounded: 9007199254740993
// reads as 9007199254740992. The range test must stay before the cast, which is undefined for a
// double outside qint64: 1e19 has no fraction but is refused there.
std::optional<qint64> BridgeReply::integer(const QString& key) const {
    const QJsonValue value = object_.value(key);
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // 2^63 itself is out of range; every double below it converts exactly.
    if (!std::isfinite(number) || std::trunc(number) != number || number < -9223372036854775808.0 ||
        number >= 9223372036854775808.0)
        return std::nullopt;
    return qint64(number);
}

std::optional<double> BridgeReply::number(const QString& key) const {
    const QJsonValue value = object_.value(key);
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

std::optional<BridgeReply> BridgeReply::object(const QString& key) const {
    const QJsonValue value = object_.value(key);
    if (!value.isObject())
        return std::nullopt;
    return BridgeReply(value.toObject());
}

// An empty array gives an empty list, which callers can tell from an absent one.
std::optional<QStringList> BridgeReply::strings(const QString& key) const {
    const QJsonValue value = object_.value(key);
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray array = value.toArray();
    QStringList result;
    result.reserve(array.size());
    for (const QJsonValue& element : array) {
        if (!element.isString())
            return std::nullopt;
        result << element.toString();
    }
    return result;
}

std::optional<std::vector<BridgeReply>> BridgeReply::objects(const QString& key) const {
    const QJsonValue value = object_.value(key);
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray array = value.toArray();
    std::vector<BridgeReply> result;
    result.reserve(size_t(array.size()));
    for (const QJsonValue& element : array) {
        if (!element.isObject())
            return std::nullopt;
        result.emplace_back(element.toObject());
    }
    return result;
}

// An optional holding nothing never equals true, so a missing or non-boolean "ok" counts as
// failure.
bool BridgeReply::isSuccess() const {
    return boolean(QStringLiteral("ok")) == true;
}

QString BridgeReply::errorText() const {
    return string(QStringLiteral("error"), QStringLiteral("erreur inconnue"));
}

QString BridgeReply::scriptVersion() const {
    return string(QStringLiteral("script_version"), QStringLiteral("?"));
}

// An empty optional does not equal false either: a reply without "ok" fails this test, though
// isSuccess also refuses it.
bool BridgeReply::isUnknownCommandAnswer() const {
    return boolean(QStringLiteral("ok")) == false && errorCode() == QStringLiteral("bad_request") &&
           saysUnknownCommand();
}

bool BridgeReply::saysUnknownCommand() const {
    return string(QStringLiteral("error")) == unknownCommand;
}

QString BridgeReply::pluginListTooOld(const QString& version) {
    return QStringLiteral("le Remote Script installé (%1) ne connaît pas plugin_list (version 0.4.0 requise) : "
                          "quittez et relancez Live")
        .arg(version);
}

QString BridgeReply::nativeListTooOld(const QString& version) {
    return QStringLiteral("le Remote Script installé (%1) ne fournit pas la liste des appareils natifs (version 0.6.0 "
                          "requise) : quittez et relancez Live")
        .arg(version);
}

QString BridgeReply::nativeDevicesTooOld(const QString& version) {
    return QStringLiteral(
               "le Remote Script installé (%1) ne connaît pas les appareils natifs (version 0.6.0 requise) : "
               "quittez et relancez Live")
        .arg(version);
}

QString BridgeReply::captureTracksTooOld() {
    return QStringLiteral("Remote Script antérieur à 0.4.1, quittez et relancez Live.");
}

} // namespace orvane::live
