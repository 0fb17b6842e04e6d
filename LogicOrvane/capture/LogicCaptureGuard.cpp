/*
 * Answers the driver from the two records it refers to, and judges variants by the plug-in name
 * alone.
 */
#include "LogicOrvane/capture/LogicCaptureGuard.h"

#include "LogicOrvane/capture/ChannelVariantKind.h"

namespace orvane::logic {

LogicCaptureGuard::LogicCaptureGuard(CaptureTestTrack& testTrack, LegacyMenuDumpOnce& legacyMenuDump)
    : testTrack_(testTrack), legacyMenuDump_(legacyMenuDump) {}

LogicCaptureGuard& LogicCaptureGuard::shared() {
    // The guard only holds references. Both records are created first, as its arguments, and are
    // therefore destroyed after it.
    static LogicCaptureGuard instance(CaptureTestTrack::shared(), LegacyMenuDumpOnce::shared());
    return instance;
}

bool LogicCaptureGuard::isUnofferedVariant(const QString& pluginName) const {
    return channelVariantKind(pluginName) != ChannelVariantKind::none;
}

bool LogicCaptureGuard::isSurroundVariant(const QString& pluginName) const {
    return channelVariantKind(pluginName) == ChannelVariantKind::surround;
}

} // namespace orvane::logic
