#include "platform/Bundle.h"

#include "platform/LimitedFile.h"
#include "platform/PropertyListGuard.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <plist/plist.h>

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
        int32_t seconds = 0;
        int32_t microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        static const QDateTime referenceDate(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
        return QVariant(referenceDate.addMSecs(qint64(seconds) * 1000 + microseconds / 1000));
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t size = plist_array_get_size(node);
        for (uint32_t i = 0; i < size; ++i) {
            auto item = toVariant(plist_array_get_item(node, i), depth + 1);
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
        bool failed = false;
        while (iter) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iter, &key, &value);
            if (!key)
                break;
            const QString name = QString::fromUtf8(key);
            std::free(key);
            auto item = value ? toVariant(value, depth + 1) : std::nullopt;
            if (!item) {
                failed = true;
                break;
            }
            map.insert(name, std::move(*item));
        }
        std::free(iter);
        if (failed)
            return std::nullopt;
        return QVariant(map);
    }
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<QVariantMap> Bundle::parsePropertyList(const QByteArray& bytes, qint64 maxBytes) {
    if (bytes.isEmpty() || bytes.size() > maxBytes)
        return std::nullopt;
    // What a genuine list of that size holds once shared objects are copied: binary lists share
    // keys and codes, a few bytes per value.
    const quint64 maxNodes = quint64(maxBytes) / 4;
    if (!PropertyListGuard::allows(bytes, maxDepth, maxNodes))
        return std::nullopt;
    const auto length = static_cast<uint32_t>(bytes.size());
    plist_t raw = nullptr;
    plist_from_memory(bytes.constData(), length, &raw);
    PlistPtr root(raw);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT)
        return std::nullopt;
    auto value = toVariant(root.get(), 0);
    if (!value)
        return std::nullopt;
    return value->toMap();
}

std::optional<Bundle> Bundle::read(const QString& bundlePath, qint64 maxBytes) {
    if (bundlePath.isEmpty())
        return std::nullopt;
    auto bytes = LimitedFile::read(bundlePath + QStringLiteral("/Contents/Info.plist"), maxBytes);
    if (!bytes)
        return std::nullopt;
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
