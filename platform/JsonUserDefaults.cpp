/*
 * Stores user defaults as a JSON file in which each value is an object holding its type and its
 * content. Construction loads the file, starts from a seed when there is none, or moves an
 * unreadable file aside. Saving goes through encode() and an atomic write; loading goes through a
 * size-limited read and decode(). Both directions work value by value, so one bad entry is dropped
 * and counted while the others survive. keeps() runs the same encoding to tell beforehand whether
 * a value would be stored whole.
 */
#include "platform/JsonUserDefaults.h"

#include "platform/AtomicFile.h"
#include "platform/LimitedFile.h"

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

// These words are part of the file format: decodeValue() compares against the same ones, so
// renaming one here alone would make values saved under it unreadable.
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

// Collections nested deeper than this are neither written nor read: Qt's JSON parser refuses a
// whole document past 1024 levels, and each of ours takes two.
constexpr int maxDepth = 64;

// The instants an ISO 8601 text in UTC can hold: the years 1 to 9999.
bool isWritableDate(const QDateTime& date) {
    // The year is taken in UTC because that is how the date is written: half past midnight on the
    // first day of year 1 at +01:00 falls before year 1 in UTC and is refused.
    const int year = date.toUTC().date().year();
    return date.isValid() && year >= 1 && year <= 9999;
}

// None for a value that would not read back (a date past the years 1 to 9999, too deep a
// collection); elements and entries of that kind are left out of their collection, counted in
// `dropped`.
std::optional<QJsonValue> encodeValue(const QVariant& value, int depth, qsizetype& dropped) {
    // The type found here picks the encoding below; a variant that matches none of the types
    // cannot be stored.
    auto type = UserDefaults::typeOfValue(value);
    if (!type)
        return std::nullopt;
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
    case UserDefaults::Type::Date: {
        const QDateTime date = value.toDateTime();
        if (!isWritableDate(date))
            return std::nullopt;
        encoded = date.toUTC().toString(Qt::ISODateWithMs);
        break;
    }
    case UserDefaults::Type::Array: {
        // A top-level value has depth 0, so collections are accepted at depths 0 to 63, 64 inside
        // one another, and a 65th is left out.
        if (depth >= maxDepth)
            return std::nullopt;
        QJsonArray array;
        for (const QVariant& element : value.toList()) {
            // An element left out leaves no gap: the ones after it move up, so a list of three
            // with a bad second element is stored as two.
            if (auto item = encodeValue(element, depth + 1, dropped))
                array.append(*item);
            else
                ++dropped;
        }
        encoded = array;
        break;
    }
    case UserDefaults::Type::Dictionary: {
        if (depth >= maxDepth)
            return std::nullopt;
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (auto item = encodeValue(it.value(), depth + 1, dropped))
                object.insert(it.key(), *item);
            else
                ++dropped;
        }
        encoded = object;
        break;
    }
    }
    // The integer 42 becomes {"type": "integer", "value": 42}. The type has to be written because
    // JSON alone cannot tell a date or data from a string, nor the double 2.0 from the integer 2.
    return QJsonObject{{typeKey, typeName(*type)}, {valueKey, encoded}};
}

// None for a value that cannot be read; within a collection such values are left out, counted
// in `dropped`, and the rest is kept.
std::optional<QVariant> decodeValue(const QJsonValue& json, int depth, qsizetype& dropped) {
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    const QString type = object.value(typeKey).toString();
    const QJsonValue value = object.value(valueKey);
    if (type == QLatin1String("boolean") && value.isBool())
        return QVariant(value.toBool());
    if (type == QLatin1String("integer")) {
        QVariant integer = value.toVariant();
        // Qt gives a LongLong only for a whole number that fits 64 bits; 1.5 or 1e30 arrives as a
        // double and is refused rather than rounded.
        if (integer.typeId() != QMetaType::LongLong)
            return std::nullopt;
        return integer;
    }
    if (type == QLatin1String("double")) {
        // A whole number passes this test too, so a double saved as 2 comes back as a double.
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
        // Without the abort option, Qt would skip invalid characters and return other bytes than
        // those saved.
        auto decoded =
            QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        return QVariant(*decoded);
    }
    if (type == QLatin1String("date") && value.isString()) {
        QDateTime date = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
        // A valid date may still lie past 9999 once in UTC ("9999-12-31T23:30:00-01:00").
        if (!isWritableDate(date))
            return std::nullopt;
        return QVariant(date.toUTC());
    }
    if (type == QLatin1String("array") && value.isArray() && depth < maxDepth) {
        QVariantList list;
        for (const QJsonValue& element : value.toArray()) {
            if (auto decoded = decodeValue(element, depth + 1, dropped))
                list.append(*decoded);
            else
                ++dropped;
        }
        return QVariant(list);
    }
    if (type == QLatin1String("dictionary") && value.isObject() && depth < maxDepth) {
        QVariantMap map;
        const QJsonObject members = value.toObject();
        for (auto it = members.begin(); it != members.end(); ++it) {
            if (auto decoded = decodeValue(it.value(), depth + 1, dropped))
                map.insert(it.key(), *decoded);
            else
                ++dropped;
        }
        return QVariant(map);
    }
    // Unknown type names end here, as do values whose JSON kind does not match their type and
    // collections nested too deep.
    return std::nullopt;
}

// The values of a settings file, none when it cannot be read or understood.
std::optional<QVariantMap> readFile(const QString& path) {
    qsizetype dropped = 0;
    std::optional<QVariantMap> values;
    if (const auto bytes = LimitedFile::read(path, maxFileSize))
        values = JsonUserDefaults::decode(*bytes, &dropped);
    if (values && dropped > 0)
        qWarning("Orvane: %lld unreadable values left out of the settings file %s", qint64(dropped), qPrintable(path));
    return values;
}

QString configHome() {
    QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The XDG rules have a relative path ignored, so it falls back to ~/.config just as an empty
    // one does.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

} // namespace

// An absent file is filled from the seed, if one is given and readable; a readable file is loaded;
// any other is renamed so that the next save cannot overwrite it.
JsonUserDefaults::JsonUserDefaults(const QString& path, const QString& seedPath) : path_(path) {
    QFileInfo info(path);
    AtomicFile::removeStaleTemporaries(info.absolutePath());
    if (!info.exists()) {
        if (const auto values = seedPath.isEmpty() ? std::nullopt : readFile(seedPath)) {
            load(*values);
            // Saved at once, so that later starts find the file and no longer consult the seed.
            JsonUserDefaults::persist(*values);
        }
        return;
    }
    if (const auto values = readFile(path)) {
        load(*values);
        return;
    }
    // Keep what we could not read for the user; start empty.
    QString aside = path + QStringLiteral(".unreadable-") +
                    QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // When the dated name is taken, a number replaces the date: ".unreadable-2", then
    // ".unreadable-3", up to the first free name.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".unreadable-") + QString::number(n);
    if (QFile::rename(path, aside)) {
        setAsidePath_ = aside;
    } else {
        // The unreadable file is still in place, so persist() writes nothing for the rest of this
        // object's life; otherwise the first save would destroy it.
        keepsFile_ = true;
        qWarning("Orvane: cannot set aside the unreadable settings file %s", qPrintable(path));
    }
}

// The domain is inserted as given: "editor" leads to ~/.config/Orvane/editor.json when
// XDG_CONFIG_HOME is not set.
QString JsonUserDefaults::pathForDomain(const QString& domain) {
    return configHome() + QStringLiteral("/Orvane/") + domain + QStringLiteral(".json");
}

// Encoding does not fail as a whole: a value that cannot be stored is left out and counted in
// `dropped`, which may be null.
QByteArray JsonUserDefaults::encode(const QVariantMap& values, qsizetype* dropped) {
    qsizetype left = 0;
    QJsonObject root;
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (auto encoded = encodeValue(it.value(), 0, left))
            root.insert(it.key(), *encoded);
        else
            ++left;
    }
    if (dropped)
        *dropped = left;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<QVariantMap> JsonUserDefaults::decode(const QByteArray& bytes, qsizetype* dropped) {
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Only a broken document, or one whose root is not an object, gives none, and `dropped` is
    // then left untouched. An empty object is valid and gives an empty map.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    qsizetype left = 0;
    QVariantMap values;
    const QJsonObject root = document.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (auto decoded = decodeValue(it.value(), 0, left))
            values.insert(it.key(), *decoded);
        else
            ++left;
    }
    if (dropped)
        *dropped = left;
    return values;
}

bool JsonUserDefaults::keeps(const QVariant& stored) const {
    qsizetype dropped = 0;
    // The count matters as much as the result: a list holding 1 and a date in the year 10000 does
    // encode, but loses the date, so the answer is false.
    return encodeValue(stored, 0, dropped) && dropped == 0;
}

void JsonUserDefaults::persist(const QVariantMap& values) {
    if (keepsFile_)
        return;
    // The folder may not exist before the first save. The result is not tested here; a folder that
    // could not be made shows up as a failed write, which is logged and not reported to the
    // caller.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    // Every value was kept when set or read back at load, so none is left out.
    if (auto error = AtomicFile::write(path_, encode(values)))
        qWarning("Orvane: cannot write the settings file %s: %s", qPrintable(path_), qPrintable(*error));
}

} // namespace orvane::platform
