/*
 * Lists the components declared by the bundles of the given folders, or of the system folder and
 * then the user folder. Nothing is kept between calls, bundles that cannot be read are skipped,
 * and a component found in two bundles is listed twice.
 */
#include "platform/LinuxComponentRegistry.h"

#include "platform/AppPaths.h"
#include "platform/ComponentBundles.h"

namespace orvane::platform {

LinuxComponentRegistry::LinuxComponentRegistry(QStringList folders) : folders_(std::move(folders)) {}

std::vector<ComponentRegistry::Component> LinuxComponentRegistry::components() const {
    QStringList folders;
    // An empty list given to the constructor still counts as given: it yields no components rather
    // than the default folders.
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
                result.push_back({entry.description, entry.name});
        }
    }
    return result;
}

} // namespace orvane::platform
