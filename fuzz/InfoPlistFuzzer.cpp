// An Info.plist from a hostile plug-in folder: the one-pass XML reader (which must read what
// libplist reads), the guard, libplist, the old-style text reader, the conversion to Qt values and
// the scanner's records, as a scan takes them.

#include "OrvaneCore/library/PluginScanner.h"
#include "platform/Bundle.h"
#include "platform/ComponentBundles.h"
#include "platform/PlainPropertyList.h"
#include "platform/fakes/FakeComponentRegistry.h"

#include <cstddef>
#include <cstdint>

using namespace orvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto info = platform::Bundle::parsePropertyList(bytes, platform::ComponentBundles::maxInfoPlistBytes);
    // At the depth Bundle reads to.
    if (const auto onePass = platform::PlainPropertyList::readXml(bytes, 32)) {
        if (onePass != platform::Bundle::parsePropertyListWithLibplist(bytes))
            __builtin_trap();
    }
    if (!info)
        return 0;
    static const RegisteredComponents registered = [] {
        platform::FakeComponentRegistry registry;
        registry.add(u"aumu", u"old1", u"Mkr1", QStringLiteral("Maker: Fuzz"));
        return RegisteredComponents(registry);
    }();
    const std::vector<AudioPlugin> plugins =
        PluginScanner::plugins(platform::ComponentBundle::of(*info), QUrl::fromLocalFile("/Fuzz/Fuzz.component"),
                               PluginLocation::user, registered);
    for (const AudioPlugin& plugin : plugins) {
        // What the library derives from every record.
        (void)plugin.componentKey();
        (void)plugin.familyKey();
        (void)plugin.variantLabel();
    }
    return 0;
}
