#include "platform/Bundle.h"

#include "platform/LimitedFile.h"
#include "platform/OpenStepPropertyList.h"
#include "platform/PlainPropertyList.h"
#include "platform/PropertyListGuard.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <plist/plist.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace orvane::platform {

namespace {

// Info dictionaries are shallow; anything deeper is not one.
constexpr int maxDepth = 32;

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<std::remove_pointer_t<plist_t>, PlistFree>;

// A date as libplist holds it: seconds since 2001 in a double. Read through the binary writer,
// because libplist's own getter converts to 32 bits, undefined past 1901 to 2069.
std::optional<QDateTime> dateValue(plist_t node) {
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(node, &bytes, &length);
    const std::unique_ptr<char, decltype(&plist_to_bin_free)> owned(bytes, &plist_to_bin_free);
    // "bplist00", then the one object: a date marker and a big-endian double.
    constexpr uint32_t at = 8;
    if (!bytes || length < at + 9 || uchar(bytes[at]) != 0x33)
        return std::nullopt;
    quint64 bits = 0;
    for (uint32_t i = 1; i <= 8; ++i)
        bits = (bits << 8) | uchar(bytes[at + i]);
    double seconds = 0;
    std::memcpy(&seconds, &bits, sizeof seconds);
    static const QDateTime referenceDate(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    static const double first = double(referenceDate.secsTo(QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC)));
    static const double last = double(referenceDate.secsTo(QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC)));
    // Also false for NaN.
    if (!(seconds >= first && seconds < last))
        return std::nullopt;
    return referenceDate.addMSecs(qint64(std::floor(seconds * 1000)));
}

// Arrays and dictionaries are walked with their iterators: reaching an element by its index
// walks the list from its start (libplist builds binary arrays without an index).
std::optional<QVariant> toVariant(plist_t node, int depth) {
    if (depth > maxDepth)
        return std::nullopt;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return QVariant(value != 0);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // Binary property lists store negative integers as their 64-bit two's complement.
        return QVariant(static_cast<qint64>(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return QVariant(value);
    }
    case PLIST_STRING: {
        uint64_t length = 0;
        const char* value = plist_get_string_ptr(node, &length);
        return QVariant(QString::fromUtf8(value, static_cast<qsizetype>(length)));
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* value = plist_get_data_ptr(node, &length);
        return QVariant(QByteArray(value, static_cast<qsizetype>(length)));
    }
    case PLIST_DATE: {
        const std::optional<QDateTime> date = dateValue(node);
        if (!date)
            return std::nullopt;
        return QVariant(*date);
    }
    case PLIST_ARRAY: {
        QVariantList list;
        list.reserve(plist_array_get_size(node));
        plist_array_iter iter = nullptr;
        plist_array_new_iter(node, &iter);
        const std::unique_ptr<void, decltype(&std::free)> owned(iter, &std::free);
        for (;;) {
            plist_t element = nullptr;
            plist_array_next_item(node, iter, &element);
            if (!element)
                break;
            auto item = toVariant(element, depth + 1);
            if (!item)
                return std::nullopt;
            list.append(std::move(*item));
        }
        return QVariant(list);
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        const std::unique_ptr<void, decltype(&std::free)> owned(iter, &std::free);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iter, &key, &value);
            if (!key)
                break;
            const QString name = QString::fromUtf8(key);
            std::free(key);
            auto item = value ? toVariant(value, depth + 1) : std::nullopt;
            if (!item)
                return std::nullopt;
            map.insert(name, std::move(*item));
        }
        return QVariant(map);
    }
    default:
        return std::nullopt;
    }
}

// The text of an XML list in UTF-8: a UTF-8 byte order mark skipped, UTF-16 and UTF-32 (known by
// their mark) converted. None when the text does not decode or grows past `maxBytes`.
std::optional<QByteArray> utf8Text(const QByteArray& bytes, qint64 maxBytes) {
    struct Mark {
        QByteArrayView bytes;
        QStringConverter::Encoding encoding;
    };
    // UTF-32 first: its little-endian mark begins with UTF-16's.
    static const Mark marks[] = {
        {QByteArrayView("\xFF\xFE\x00\x00", 4), QStringConverter::Utf32LE},
        {QByteArrayView("\x00\x00\xFE\xFF", 4), QStringConverter::Utf32BE},
        {QByteArrayView("\xFF\xFE", 2), QStringConverter::Utf16LE},
        {QByteArrayView("\xFE\xFF", 2), QStringConverter::Utf16BE},
    };
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return bytes.sliced(3);
    for (const Mark& mark : marks) {
        if (!bytes.startsWith(mark.bytes))
            continue;
        QStringDecoder decoder(mark.encoding, QStringConverter::Flag::Stateless);
        const QString text = decoder.decode(QByteArrayView(bytes).sliced(mark.bytes.size()));
        if (decoder.hasError())
            return std::nullopt;
        QByteArray utf8 = text.toUtf8();
        if (utf8.size() > maxBytes)
            return std::nullopt;
        return utf8;
    }
    return bytes;
}

// `onePass`: plain lists are read by PlainPropertyList, the rest by libplist. Old-style text lists,
// which libplist does not read, are read by OpenStepPropertyList either way.
std::optional<QVariantMap> parse(const QByteArray& original, qint64 maxBytes, bool onePass) {
    if (original.isEmpty() || original.size() > maxBytes)
        return std::nullopt;
    const bool binary = plist_is_binary(original.constData(), uint32_t(original.size()));
    const std::optional<QByteArray> bytes = binary ? std::optional(original) : utf8Text(original, maxBytes);
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    // What a genuine list of that size holds once shared objects are copied: binary lists share
    // keys and codes, a few bytes per value. Texts are copied a few times on the way (libplist,
    // then QString), so what they expand to stays a small multiple of the cap.
    const PropertyListGuard::Limits limits{
        .maxDepth = maxDepth,
        .maxValues = quint64(maxBytes) / 4,
        .maxExpandedBytes = quint64(maxBytes) * 4,
    };
    if (!binary && OpenStepPropertyList::isOpenStep(*bytes))
        return OpenStepPropertyList::read(*bytes, limits);
    // What it reads of XML stays within the guard's limits below, which it holds to more strictly.
    if (onePass && !binary) {
        if (auto info = PlainPropertyList::readXml(*bytes, maxDepth))
            return info;
    }
    if (!PropertyListGuard::allows(*bytes, limits))
        return std::nullopt;
    if (onePass && binary) {
        if (auto info = PlainPropertyList::readBinary(*bytes, maxDepth))
            return info;
    }
    const auto length = static_cast<uint32_t>(bytes->size());
    plist_t raw = nullptr;
    plist_from_memory(bytes->constData(), length, &raw);
    PlistPtr root(raw);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT)
        return std::nullopt;
    auto value = toVariant(root.get(), 0);
    if (!value)
        return std::nullopt;
    return value->toMap();
}

} // namespace

std::optional<QVariantMap> Bundle::parsePropertyList(const QByteArray& bytes, qint64 maxBytes) {
    return parse(bytes, maxBytes, true);
}

std::optional<QVariantMap> Bundle::parsePropertyListWithLibplist(const QByteArray& bytes, qint64 maxBytes) {
    return parse(bytes, maxBytes, false);
}

std::optional<Bundle> Bundle::read(const QString& bundlePath, qint64 maxBytes, qint64* infoPlistBytes) {
    if (bundlePath.isEmpty())
        return std::nullopt;
    auto bytes = LimitedFile::read(bundlePath + QStringLiteral("/Contents/Info.plist"), maxBytes);
    if (!bytes)
        return std::nullopt;
    if (infoPlistBytes)
        *infoPlistBytes = bytes->size();
    auto info = parsePropertyList(*bytes, maxBytes);
    if (!info)
        return std::nullopt;
    return Bundle{bundlePath, std::move(*info)};
}

bool Bundle::isPlainName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

QString Bundle::bundlePathOfExecutable(const QString& executablePath) {
    const QString macOS = QFileInfo(executablePath).path();
    if (!macOS.endsWith(QLatin1String(".app/Contents/MacOS")))
        return {};
    return macOS.chopped(int(std::strlen("/Contents/MacOS")));
}

std::optional<QString> Bundle::string(const QString& key) const {
    const auto it = info.constFind(key);
    if (it == info.constEnd() || it->typeId() != QMetaType::QString)
        return std::nullopt;
    return it->toString();
}

QString Bundle::bundleIdentifier() const {
    return string(QStringLiteral("CFBundleIdentifier")).value_or(QString());
}

QString Bundle::name() const {
    const QString name = string(QStringLiteral("CFBundleName")).value_or(QString());
    return name.isEmpty() ? QFileInfo(QDir::cleanPath(path)).completeBaseName() : name;
}

QString Bundle::executablePath() const {
    const QString executable = string(QStringLiteral("CFBundleExecutable")).value_or(QString());
    if (!isPlainName(executable))
        return {};
    return QDir::cleanPath(path) + QStringLiteral("/Contents/MacOS/") + executable;
}

std::optional<QString> Bundle::resourcePath(const QString& name, const QString& extension,
                                            const QString& localization) const {
    const QString fileName = extension.isEmpty() ? name : name + QLatin1Char('.') + extension;
    const QString folder = localization.isEmpty() ? QString() : localization + QStringLiteral(".lproj");
    if (!isPlainName(name) || !isPlainName(fileName) || (!folder.isEmpty() && !isPlainName(folder)))
        return std::nullopt;
    QString resource = QDir::cleanPath(path) + QStringLiteral("/Contents/Resources/");
    if (!folder.isEmpty())
        resource += folder + QLatin1Char('/');
    resource += fileName;
    const QFileInfo info(resource);
    if (!info.isFile())
        return std::nullopt;
    return resource;
}

} // namespace orvane::platform
