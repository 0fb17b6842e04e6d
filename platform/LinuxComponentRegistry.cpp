#include "platform/LinuxComponentRegistry.h"

#include "platform/AppPaths.h"
#include "platform/ComponentBundles.h"
#include "platform/text/MacRomanEncoding.h"

#include <QVariant>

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

ComponentRegistry::Component component(const ComponentBundle::Component& entry) {
    ComponentRegistry::Component result;
    const auto type = code(entry.type);
    const auto subtype = code(entry.subtype);
    const auto manufacturer = code(entry.manufacturer);
    if (type && subtype && manufacturer)
        result.description = ComponentRegistry::Description{*type, *subtype, *manufacturer};
    result.name = entry.name;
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
    // The bundles are taken on this thread, which shares a scan's reads.
    std::vector<Component> result;
    for (const QString& folder : folders) {
        for (const QString& path : ComponentBundles::list(folder)) {
            const std::shared_ptr<const ComponentBundle> bundle = ComponentBundles::read(path);
            if (!bundle)
                continue;
            for (const ComponentBundle::Component& entry : bundle->components)
                result.push_back(component(entry));
        }
    }
    return result;
}

} // namespace orvane::platform
