#include "OrvaneCore/library/PluginLibrary.h"

#include "OrvaneCore/library/HiddenItemsStore.h"
#include "OrvaneCore/library/PluginTypeOverrideStore.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/Orvane.h"

#include <algorithm>

namespace orvane {

QList<AudioPlugin> PluginLibrary::plugins() const {
    const QList<NativeOptionalCategory> categories = optionalCategories();
    const QHash<QString, PluginType>& overrides = typeOverrides_.overrides();
    const std::shared_ptr<DAWDriver> driver = Orvane::driver();
    // Records are large: where every one is offered as stored, the stored list is shared.
    const auto asStored = [&](const AudioPlugin& plugin) {
        if (!isShown(plugin, categories) || !driver->canInsert(plugin))
            return false;
        if (overrides.isEmpty())
            return true;
        const auto found = overrides.constFind(plugin.componentKey());
        return (found != overrides.cend() ? std::optional<PluginType>(*found) : std::nullopt) == plugin.typeOverride;
    };
    if (std::all_of(scannedPlugins_.cbegin(), scannedPlugins_.cend(), asStored))
        return scannedPlugins_;
    QList<AudioPlugin> shown;
    std::copy_if(scannedPlugins_.cbegin(), scannedPlugins_.cend(), std::back_inserter(shown),
                 [&](const AudioPlugin& plugin) { return isShown(plugin, categories); });
    return supportedByDriver(applyingTypeOverrides(std::move(shown)));
}

QList<AudioPlugin> PluginLibrary::visiblePlugins() const {
    return visibleAmong(plugins());
}

QList<AudioPlugin> PluginLibrary::visibleAmong(const QList<AudioPlugin>& offered) const {
    if (hiddenItems_.isEmpty())
        return offered;
    const auto hidden = [&](const AudioPlugin& plugin) { return bool(hiddenItems_.hiddenReason(plugin)); };
    const auto firstHidden = std::find_if(offered.cbegin(), offered.cend(), hidden);
    if (firstHidden == offered.cend())
        return offered;
    QList<AudioPlugin> visible;
    visible.reserve(offered.size());
    std::copy(offered.cbegin(), firstHidden, std::back_inserter(visible));
    std::remove_copy_if(firstHidden + 1, offered.cend(), std::back_inserter(visible), hidden);
    return visible;
}

QList<AudioPlugin> PluginLibrary::listedPlugins() const {
    return showHidden_ ? plugins() : visiblePlugins();
}

QList<AudioPlugin> PluginLibrary::thirdPartyPlugins() const {
    QList<AudioPlugin> thirdParty;
    std::copy_if(scannedPlugins_.cbegin(), scannedPlugins_.cend(), std::back_inserter(thirdParty),
                 [](const AudioPlugin& plugin) { return !plugin.isNativeDAWPlugin; });
    return supportedByDriver(applyingTypeOverrides(std::move(thirdParty)));
}

QList<AudioPlugin> PluginLibrary::shownNativePlugins() const {
    const QList<NativeOptionalCategory> categories = optionalCategories();
    QList<AudioPlugin> natives;
    std::copy_if(scannedPlugins_.cbegin(), scannedPlugins_.cend(), std::back_inserter(natives),
                 [&](const AudioPlugin& plugin) {
                     return plugin.isNativeDAWPlugin && (categories.isEmpty() || isShown(plugin, categories));
                 });
    return applyingTypeOverrides(std::move(natives));
}

QList<AudioPlugin> PluginLibrary::applyingTypeOverrides(QList<AudioPlugin> plugins) const {
    const QHash<QString, PluginType>& overrides = typeOverrides_.overrides();
    if (overrides.isEmpty())
        return plugins;
    for (AudioPlugin& plugin : plugins) {
        const auto found = overrides.constFind(plugin.componentKey());
        plugin.typeOverride = found != overrides.cend() ? std::optional<PluginType>(*found) : std::nullopt;
    }
    return plugins;
}

QList<AudioPlugin> PluginLibrary::supportedByDriver(const QList<AudioPlugin>& plugins) const {
    const std::shared_ptr<DAWDriver> driver = Orvane::driver();
    QList<AudioPlugin> supported;
    std::copy_if(plugins.cbegin(), plugins.cend(), std::back_inserter(supported),
                 [&](const AudioPlugin& plugin) { return driver->canInsert(plugin); });
    return supported;
}

std::optional<AudioPlugin> PluginLibrary::plugin(const QString& componentKey) const {
    const auto found = std::find_if(scannedPlugins_.cbegin(), scannedPlugins_.cend(),
                                    [&](const AudioPlugin& plugin) { return plugin.componentKey() == componentKey; });
    if (found == scannedPlugins_.cend())
        return std::nullopt;
    return applyingTypeOverrides({*found}).first();
}

} // namespace orvane
