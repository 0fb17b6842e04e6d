#pragma once
// What a simulated application does with the input posted to it (InputSynth): key events sent
// to its process and mouse events at a point of the screen. Called on the poster's thread in
// process, or on its server's thread; it records the event and returns, never waiting for the
// event's effect, so that a post is received before any later request.

#include <QPointF>
#include <QtGlobal>

namespace orvane::platform {

class InputReceiver {
public:
    enum class Mouse : quint8 { LeftDown = 1, LeftUp = 2, Moved = 3 };
    // A receiver takes no event of another kind (a value a post or a peer made up).
    static constexpr bool known(Mouse kind) { return kind >= Mouse::LeftDown && kind <= Mouse::Moved; }

    virtual ~InputReceiver() = default;

    // `flags` carry the modifiers with the platform's masks (MacKeyCodes).
    virtual void receiveKey(quint16 keyCode, quint64 flags, bool down) = 0;
    // Takes the event and answers true when one of its windows holds `point` (global, y
    // downwards); with `frontmostOnly`, only while it is the frontmost application.
    virtual bool offerMouse(Mouse kind, QPointF point, bool frontmostOnly) = 0;
};

} // namespace orvane::platform
