#include "platform/JsonUserDefaults.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtDebug>
#include <cmath>

namespace orvane::platform {

namespace {

constexpr qint64 maxFileSize = 64 * 1024 * 1024;

const QString typeKey = QStringLiteral("type");
const QString valueKey = QStringLiteral("value");

QString typeName(UserDefaults::Type type) {
    switch (type) {
    case UserDefaults::Type::Boolean:
        return QStringLiteral("boolean");
    case UserDefaults::Type::Integer:
        return QStringLiteral("integer");
    case UserDefaults::Type::Double:
        return QStringLiteral("double");
    case UserDefaults::Type::String:
        return QStringLiteral("string");
    case UserDefaults::Type::Data:
        return QStringLiteral("data");
    case UserDefaults::Type::Date:
        return QStringLiteral("date");
    case UserDefaults::Type::Array:
        return QStringLiteral("array");
    case UserDefaults::Type::Dictionary:
        return QStringLiteral("dictionary");
    }
    return {};
}

QJsonValue encodeValue(const QVariant& value) {
    auto type = UserDefaults::typeOfValue(value);
    QJsonValue encoded;
    switch (*type) {
    case UserDefaults::Type::Boolean:
        encoded = value.toBool();
        break;
    case UserDefaults::Type::Integer:
        encoded = value.toLongLong();
        break;
    case UserDefaults::Type::Double: {
        double d = value.toDouble();
        // JSON has no infinities nor NaN: those are written as text.
        encoded = std::isfinite(d) ? QJsonValue(d) : QJsonValue(QString::number(d));
        break;
    }
    case UserDefaults::Type::String:
        encoded = value.toString();
        break;
    case UserDefaults::Type::Data:
        encoded = QString::fromLatin1(value.toByteArray().toBase64());
        break;
    case UserDefaults::Type::Date:
        encoded = value.toDateTime().toUTC().toString(Qt::ISODateWithMs);
        break;
    case UserDefaults::Type::Array: {
        QJsonArray array;
        for (const QVariant& element : value.toList())
            array.append(encodeValue(element));
        encoded = array;
        break;
    }
    case UserDefaults::Type::Dictionary: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            object.insert(it.key(), encodeValue(it.value()));
        encoded = object;
        break;
    }
    }
    return QJsonObject{{typeKey, typeName(*type)}, {valueKey, encoded}};
}

std::optional<QVariant> decodeValue(const QJsonValue& json) {
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    const QString type = object.value(typeKey).toString();
    const QJsonValue value = object.value(valueKey);
    if (type == QLatin1String("boolean") && value.isBool())
        return QVariant(value.toBool());
    if (type == QLatin1String("integer")) {
        QVariant integer = value.toVariant();
        if (integer.typeId() != QMetaType::LongLong)
            return std::nullopt;
        return integer;
    }
    if (type == QLatin1String("double")) {
        if (value.isDouble())
            return QVariant(value.toDouble());
        bool ok = false;
        double d = value.toString().toDouble(&ok);
        if (value.isString() && ok)
            return QVariant(d);
        return std::nullopt;
    }
    if (type == QLatin1String("string") && value.isString())
        return QVariant(value.toString());
    if (type == QLatin1String("data") && value.isString()) {
        auto decoded =
            QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        return QVariant(*decoded);
    }
    if (type == QLatin1String("date") && value.isString()) {
        QDateTime date = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
        if (!date.isValid())
            return std::nullopt;
        return QVariant(date.toUTC());
    }
    if (type == QLatin1String("array") && value.isArray()) {
        QVariantList list;
        for (const QJsonValue& element : value.toArray()) {
            auto decoded = decodeValue(element);
            if (!decoded)
                return std::nullopt;
            list.append(*decoded);
        }
        return QVariant(list);
    }
    if (type == QLatin1String("dictionary") && value.isObject()) {
        QVariantMap map;
        const QJsonObject members = value.toObject();
        for (auto it = members.begin(); it != members.end(); ++it) {
            auto decoded = decodeValue(it.value());
            if (!decoded)
                return std::nullopt;
            map.insert(it.key(), *decoded);
        }
        return QVariant(map);
    }
    return std::nullopt;
}

QString configHome() {
    QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

} // namespace

JsonUserDefaults::JsonUserDefaults(const QString& path) : path_(path) {
    QFileInfo info(path);
    if (!info.exists())
        return;
    QFile file(path);
    std::optional<QVariantMap> values;
    if (info.isFile() && info.size() <= maxFileSize && file.open(QIODevice::ReadOnly))
        values = decode(file.readAll());
    file.close();
    if (values) {
        load(*values);
        return;
    }
    // Keep what we could not read for the user; start empty.
    QString aside = path + QStringLiteral(".unreadable-") +
                    QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".unreadable-") + QString::number(n);
    if (QFile::rename(path, aside)) {
        setAsidePath_ = aside;
    } else {
        keepsFile_ = true;
        qWarning("Orvane: cannot set aside the unreadable settings file %s", qPrintable(path));
    }
}

QString JsonUserDefaults::pathForDomain(const QString& domain) {
    return configHome() + QStringLiteral("/Orvane/") + domain + QStringLiteral(".json");
}

QByteArray JsonUserDefaults::encode(const QVariantMap& values) {
    QJsonObject root;
    for (auto it = values.begin(); it != values.end(); ++it)
        root.insert(it.key(), encodeValue(it.value()));
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<QVariantMap> JsonUserDefaults::decode(const QByteArray& bytes) {
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    QVariantMap values;
    const QJsonObject root = document.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        auto decoded = decodeValue(it.value());
        if (!decoded)
            return std::nullopt;
        values.insert(it.key(), *decoded);
    }
    return values;
}

void JsonUserDefaults::persist(const QVariantMap& values) {
    if (keepsFile_)
        return;
    QDir().mkpath(QFileInfo(path_).absolutePath());
    if (auto error = AtomicFile::write(path_, encode(values)))
        qWarning("Orvane: cannot write the settings file %s: %s", qPrintable(path_), qPrintable(*error));
}

} // namespace orvane::platform
