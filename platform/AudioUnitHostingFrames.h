#pragma once
// The frames our simulated hosting service and the program exchange over their private socket:
// a 32-bit big-endian length, then a JSON object. Both sides cap and check every frame.

#include <QJsonObject>
#include <QtGlobal>

namespace orvane::platform {

class AudioUnitHostingFrames {
public:
    AudioUnitHostingFrames() = delete;

    static constexpr quint32 requestLimit = 1u << 20; // program to service
    static constexpr quint32 replyLimit = 64u << 20;  // service to program (views as PNG)

    enum class Read { frame, closed, tooLarge, malformed };

    // Blocks for one frame. A frame above `limit` is read past when `discardTooLarge`, so the
    // stream stays usable; otherwise the stream is left where it is.
    static Read read(int fd, quint32 limit, bool discardTooLarge, QJsonObject& object);
    // False when the peer is gone. Callers on several threads serialise their writes.
    static bool write(int fd, const QJsonObject& object);
};

} // namespace orvane::platform
