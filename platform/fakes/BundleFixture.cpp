/*
 * Writes the Info.plist of an application bundle from a QVariantMap, as binary, XML or OpenStep
 * text. Binary and XML go through a libplist node tree, built by recursion and serialised by the
 * library. OpenStep text is put together here by a second recursion, with its own quoting rules. A
 * caller can build a basic dictionary, add keys to it and then write it below a bundle path, or
 * take the bytes alone.
 */
#include "platform/fakes/BundleFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <plist/plist.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace orvane::platform {

namespace {

plist_t toPlist(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return plist_new_bool(value.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
        return plist_new_uint(static_cast<uint64_t>(value.toLongLong()));
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return plist_new_uint(value.toULongLong());
    case QMetaType::Double:
        return plist_new_real(value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return plist_new_data(bytes.constData(), uint64_t(bytes.size()));
    }
    case QMetaType::QDateTime: {
        // Property list dates count from the start of 2001 in UTC, not from 1970.
        static const QDateTime referenceDate(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
        const qint64 ms = referenceDate.msecsTo(value.toDateTime());
        // Split into whole seconds and microseconds: 60250 ms after the reference gives 60 and
        // 250000.
        return plist_new_date(int32_t(ms / 1000), int32_t((ms % 1000) * 1000));
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        // Appending hands each child node to its container, so freeing the root later frees the
        // whole tree.
        plist_t array = plist_new_array();
        for (const QVariant& item : value.toList())
            plist_array_append_item(array, toPlist(item));
        return array;
    }
    case QMetaType::QVariantMap: {
        plist_t dict = plist_new_dict();
        const QVariantMap map = value.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            plist_dict_set_item(dict, it.key().toUtf8().constData(), toPlist(it.value()));
        return dict;
    }
    default:
        return plist_new_string(value.toString().toUtf8().constData());
    }
}

QByteArray openStepString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // Without quotes, "//" and "/*" would open comments.
    const bool bare = !utf8.isEmpty() && !utf8.contains("//") && !utf8.contains("/*") &&
                      std::all_of(utf8.begin(), utf8.end(), [](char c) {
                          return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                 (c != 0 && std::strchr("_$/:.-", c));
                      });
    if (bare)
        return utf8;
    QByteArray quoted = "\"";
    for (const char c : utf8) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        if (c == '\n')
            quoted += "\\n";
        else if (uchar(c) < 0x20)
            quoted += '\\' + QByteArray::number(uchar(c), 8).rightJustified(3, '0');
        else
            quoted += c;
    }
    return quoted + '"';
}

QByteArray openStepText(const QVariant& value, int indent) {
    const QByteArray inner(indent + 4, ' ');
    switch (value.typeId()) {
    case QMetaType::Bool:
        // The format has no boolean type, so true and false become the strings 1 and 0.
        return value.toBool() ? "1" : "0";
    case QMetaType::QByteArray:
        return '<' + value.toByteArray().toHex() + '>';
    case QMetaType::QDateTime:
        return openStepString(value.toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000")));
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        // Items are indented four deeper than the bracket that closes them. Each ends with a
        // comma, the last one too, which the format allows.
        QByteArray text = "(\n";
        for (const QVariant& item : value.toList())
            text += inner + openStepText(item, indent + 4) + ",\n";
        return text + QByteArray(indent, ' ') + ')';
    }
    case QMetaType::QVariantMap: {
        QByteArray text = "{\n";
        // QVariantMap iterates in key order, so equal dictionaries give equal text.
        const QVariantMap map = value.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            text += inner + openStepString(it.key()) + " = " + openStepText(it.value(), indent + 4) + ";\n";
        return text + QByteArray(indent, ' ') + '}';
    }
    default:
        // Numbers end here as well and lose their type: 42 is written just like the string "42".
        return openStepString(value.toString());
    }
}

} // namespace

QByteArray BundleFixture::propertyList(const QVariantMap& dictionary, Format format) {
    if (format == Format::openStep)
        return openStepText(dictionary, 0) + '\n';
    plist_t root = toPlist(dictionary);
    char* bytes = nullptr;
    uint32_t length = 0;
    if (format == Format::binary)
        plist_to_bin(root, &bytes, &length);
    else
        plist_to_xml(root, &bytes, &length);
    // The bytes are copied first, because the library's buffer and the node tree are separate
    // allocations and both are released before returning.
    QByteArray result(bytes, qsizetype(length));
    std::free(bytes);
    plist_free(root);
    return result;
}

bool BundleFixture::write(const QString& bundlePath, const QVariantMap& info, Format format) {
    // Creates Contents on the way to MacOS, which the file below needs; directories that already
    // exist are no failure.
    if (!QDir().mkpath(bundlePath + QStringLiteral("/Contents/MacOS")))
        return false;
    QFile file(bundlePath + QStringLiteral("/Contents/Info.plist"));
    const QByteArray bytes = propertyList(info, format);
    // An earlier Info.plist is replaced whole, and a short write counts as failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QVariantMap BundleFixture::info(const QString& bundleIdentifier, const QString& version, const QString& build) {
    QVariantMap info{{QStringLiteral("CFBundleIdentifier"), bundleIdentifier},
                     {QStringLiteral("CFBundlePackageType"), QStringLiteral("APPL")}};
    // An empty version or build leaves its key out altogether, so a bundle lacking either can be
    // made.
    if (!version.isEmpty())
        info.insert(QStringLiteral("CFBundleShortVersionString"), version);
    if (!build.isEmpty())
        info.insert(QStringLiteral("CFBundleVersion"), build);
    return info;
}

} // namespace orvane::platform
