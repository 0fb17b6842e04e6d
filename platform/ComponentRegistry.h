#pragma once
// The system's register of Audio Unit components: every component it knows, with its codes and
// its name, either of which may fail to be read for one component. The plug-in scanner takes a
// snapshot of it at every scan; LinuxComponentRegistry is the real one, FakeComponentRegistry
// the tests'.

#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <vector>

namespace orvane::platform {

class ComponentRegistry {
public:
    // The codes the component is registered under, each four characters in 32 bits.
    struct Description {
        quint32 type = 0;
        quint32 subtype = 0;
        quint32 manufacturer = 0;

        bool operator==(const Description&) const = default;
    };

    struct Component {
        std::optional<Description> description; // none when the registry cannot describe it
        std::optional<QString> name;            // none when it cannot give one

        bool operator==(const Component&) const = default;
    };

    virtual ~ComponentRegistry() = default;

    // Every component registered now, in the registry's order. Callable from any thread.
    virtual std::vector<Component> components() const = 0;

    static ComponentRegistry& shared();
    static std::unique_ptr<ComponentRegistry> makeShared();
};

} // namespace orvane::platform
