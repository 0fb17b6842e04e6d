#pragma once
// The component registry of this platform: what macOS would have registered from the
// "AudioComponents" lists of the bundles in the two Components folders, read afresh at every
// enumeration. The folders follow AppPaths::shared() at each call unless given.

#include "platform/ComponentRegistry.h"

#include <QStringList>
#include <optional>

namespace orvane::platform {

class LinuxComponentRegistry : public ComponentRegistry {
public:
    LinuxComponentRegistry() = default;
    // Reads the bundles of these folders, in this order, instead.
    explicit LinuxComponentRegistry(QStringList folders);

    // The components of each folder's bundles in listing order, each bundle's in list order. A
    // code that is not four characters (or a 32-bit number) leaves the component without a
    // description, a name that is not a string leaves it without a name.
    std::vector<Component> components() const override;

private:
    std::optional<QStringList> folders_;
};

} // namespace orvane::platform
