/*
 * Flattens a parsed property list into a ComponentBundle. of() copies the bundle's strings, then
 * walks the "AudioComponents" list, keeping raw values beside the codes decoded from them. Values
 * of an unexpected type do not stop the work: they become none, or the entry is skipped, and the
 * two flags record what the list looked like.
 */
#include "platform/ComponentBundle.h"

#include "platform/text/MacRomanEncoding.h"

#include <QVariantList>

#include <limits>

namespace orvane::platform {

namespace {

std::optional<QString> stringValue(const QVariantMap& map, const QString& key) {
    const auto found = map.constFind(key);
    if (found == map.constEnd() || found->typeId() != QMetaType::QString)
        return std::nullopt;
    return found->toString();
}

QVariant valueOf(const QVariantMap& map, const QString& key) {
    const auto found = map.constFind(key);
    return found == map.constEnd() ? QVariant() : *found;
}

// Accepts text or a 64-bit integer only; a variant of another type, an invalid one included, gives
// none. The range check comes before the narrowing, which would otherwise wrap: 4294967295 is
// kept, while -1 and 4294967296 give none.
std::optional<quint32> code(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QString:
        return MacRomanEncoding::fourCharCode(value.toString());
    case QMetaType::LongLong: {
        const qint64 number = value.toLongLong();
        if (number < 0 || number > std::numeric_limits<quint32>::max())
            return std::nullopt;
        return quint32(number);
    }
    default:
        return std::nullopt;
    }
}

} // namespace

ComponentBundle ComponentBundle::of(const QVariantMap& info) {
    ComponentBundle bundle;
    bundle.name = stringValue(info, QStringLiteral("CFBundleName"));
    bundle.identifier = stringValue(info, QStringLiteral("CFBundleIdentifier"));
    bundle.shortVersion = stringValue(info, QStringLiteral("CFBundleShortVersionString"));
    bundle.version = stringValue(info, QStringLiteral("CFBundleVersion"));
    const auto list = info.constFind(QStringLiteral("AudioComponents"));
    if (list == info.constEnd() || list->typeId() != QMetaType::QVariantList)
        return bundle;
    bundle.hasComponentList = true;
    // Borrows the list inside the variant instead of copying it. The cast is valid only because
    // the exact type was checked above, and the same holds for the map cast in the loop.
    const QVariantList& entries = *static_cast<const QVariantList*>(list->constData());
    bundle.components.reserve(std::size_t(entries.size()));
    for (const QVariant& entry : entries) {
        if (entry.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap& component = *static_cast<const QVariantMap*>(entry.constData());
        bundle.components.push_back({
            .type = valueOf(component, QStringLiteral("type")),
            .subtype = valueOf(component, QStringLiteral("subtype")),
            .manufacturer = valueOf(component, QStringLiteral("manufacturer")),
            .version = valueOf(component, QStringLiteral("version")),
            .tags = valueOf(component, QStringLiteral("tags")),
            .name = stringValue(component, QStringLiteral("name")),
            .description = std::nullopt,
        });
        Component& made = bundle.components.back();
        const auto type = code(made.type);
        const auto subtype = code(made.subtype);
        const auto manufacturer = code(made.manufacturer);
        if (type && subtype && manufacturer)
            made.description = ComponentRegistry::Description{*type, *subtype, *manufacturer};
    }
    // Skipped entries show up as a difference in size: three entries with one string among them
    // leave two components, so this is false. An empty list also gives false, though
    // hasComponentList is true.
    bundle.componentsOnly = !entries.isEmpty() && bundle.components.size() == std::size_t(entries.size());
    return bundle;
}

} // namespace orvane::platform
