/*
 * Sorts a plug-in name into a channel variant kind by the code PluginVariant reads from it.
 */
#include "LogicOrvane/capture/ChannelVariantKind.h"

#include "LogicOrvane/driver/LogicNames.h"
#include "OrvaneCore/model/PluginVariant.h"

namespace orvane::logic {

ChannelVariantKind channelVariantKind(const QString& pluginName) {
    const auto code = PluginVariant::parse(pluginName).code;
    if (!code)
        return ChannelVariantKind::none;
    if (*code == QStringLiteral("m->s"))
        return ChannelVariantKind::monoToStereo;
    if (isSurroundChannelConfig(*code))
        return ChannelVariantKind::surround;
    // A code that is neither of the two above counts as none, like a name without a code.
    return ChannelVariantKind::none;
}

} // namespace orvane::logic
