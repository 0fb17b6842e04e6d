/*
 * Supplies the shared login item service, an XDG autostart entry for the running executable.
 */
#include "platform/LoginItemService.h"

#include "platform/SharedInstance.h"
#include "platform/XdgAutostartLoginItem.h"

#include <QCoreApplication>

namespace orvane::platform {

LoginItemService& LoginItemService::shared() {
    return SharedInstance<LoginItemService>::get();
}

// Reads the application's domain, name and file path at the moment of the call, so the application
// object must exist and its names be set beforehand. Domain "sample" and name "Hub" give the
// identifier "sample.Hub".
std::unique_ptr<LoginItemService> LoginItemService::makeShared() {
    // The running program's own entry, named after its bundle identifier.
    const QString identifier =
        QCoreApplication::organizationDomain().isEmpty()
            ? QCoreApplication::applicationName()
            : QCoreApplication::organizationDomain() + u'.' + QCoreApplication::applicationName();
    return std::make_unique<XdgAutostartLoginItem>(XdgAutostartLoginItem::defaultFolder(), identifier,
                                                   QCoreApplication::applicationName(),
                                                   QCoreApplication::applicationFilePath());
}

} // namespace orvane::platform
