#pragma once
// The kind of channel variant that ends a plug-in's name, as far as the capture inside Logic
// cares: a Mono → Stéréo variant or a surround one is not offered on the stereo test track.

#include <QString>

namespace orvane::logic {

enum class ChannelVariantKind {
    none,
    monoToStereo, // "(m->s)"
    surround,     // a surround channel configuration such as "(5->6)"
};

// The kind given by the name's variant suffix; none without suffix.
ChannelVariantKind channelVariantKind(const QString& pluginName);

} // namespace orvane::logic
