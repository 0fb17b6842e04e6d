#include "platform/LinuxComponentRegistry.h"

#include "platform/AppPaths.h"
#include "platform/ComponentBundles.h"
#include "platform/SpreadWork.h"
#include "platform/text/MacRomanEncoding.h"

#include <QVariantList>
#include <QVariantMap>

#include <iterator>
#include <limits>

namespace orvane::platform {

namespace {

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

ComponentRegistry::Component component(const QVariantMap& entry) {
    ComponentRegistry::Component result;
    const auto type = code(entry.value(QStringLiteral("type")));
    const auto subtype = code(entry.value(QStringLiteral("subtype")));
    const auto manufacturer = code(entry.value(QStringLiteral("manufacturer")));
    if (type && subtype && manufacturer)
        result.description = ComponentRegistry::Description{*type, *subtype, *manufacturer};
    const QVariant name = entry.value(QStringLiteral("name"));
    if (name.typeId() == QMetaType::QString)
        result.name = name.toString();
    return result;
}

} // namespace

LinuxComponentRegistry::LinuxComponentRegistry(QStringList folders) : folders_(std::move(folders)) {}

std::vector<ComponentRegistry::Component> LinuxComponentRegistry::components() const {
    QStringList folders;
    if (folders_) {
        folders = *folders_;
    } else {
        const AppPaths& paths = AppPaths::shared();
        folders = {ComponentBundles::systemFolder(paths), ComponentBundles::userFolder(paths)};
    }
    // The bundles are taken on this thread, which shares a scan's reads; their lists are read on several.
    std::vector<std::optional<Bundle>> bundles;
    for (const QString& folder : folders) {
        for (const QString& path : ComponentBundles::list(folder))
            bundles.push_back(ComponentBundles::read(path));
    }
    std::vector<std::vector<Component>> found(bundles.size());
    SpreadWork::forEach(bundles.size(), 64, [&](std::size_t i) {
        if (!bundles[i])
            return;
        const QVariant list = bundles[i]->info.value(QStringLiteral("AudioComponents"));
        if (list.typeId() != QMetaType::QVariantList)
            return;
        for (const QVariant& entry : list.toList()) {
            if (entry.typeId() == QMetaType::QVariantMap)
                found[i].push_back(component(entry.toMap()));
        }
    });
    std::vector<Component> result;
    for (std::vector<Component>& components : found)
        std::move(components.begin(), components.end(), std::back_inserter(result));
    return result;
}

} // namespace orvane::platform
