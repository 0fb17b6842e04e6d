#pragma once
// One request of the accessibility protocol as it travels: its number, its operation and the
// fields that operation takes (the others stay empty). A request of an operation this side does
// not know decodes with its fields skipped, and one with a field outside its defined values
// decodes whole, so that the server can refuse either and go on.

#include "platform/ax/Value.h"
#include "platform/ax/WireFormat.h"
#include "platform/ax/WireReader.h"
#include "platform/ax/WireWriter.h"

#include <QPointF>
#include <QStringList>

#include <optional>

namespace orvane::platform::ax {

struct WireRequest {
    quint64 id = 0;
    // The operation's number, which may be one WireFormat does not name.
    quint8 operation = 0;
    // The element asked (attribute, attributes, action names, perform, set attribute).
    quint64 element = 0;
    // The attribute or the action.
    QString name;
    QStringList names;
    // The names as a decoded request's frame held them, for the next request to compare with.
    QByteArray encodedNames;
    bool stopOnError = false;
    std::optional<Value> value;
    // A key event.
    quint16 keyCode = 0;
    quint64 flags = 0;
    bool down = false;
    // A mouse event.
    quint8 mouse = 0;
    QPointF point;
    bool frontmostOnly = false;

    // The operation is one this side knows, and its fields hold defined values (a mouse event's
    // kind one of InputReceiver::Mouse): anything else is refused before it reaches a receiver.
    bool known() const;
    // The whole frame; empty when it would pass the limits.
    QByteArray encode(const WireWriter::ElementId& elementId = {}) const;
    // The request of a frame's body; none when it does not decode. Names sent as those of
    // `previous` were (a snapshot asks the same eleven each time) are its very list, shared.
    static std::optional<WireRequest> decode(const QByteArray& body, const WireReader::ElementOf& element = {},
                                             const WireRequest* previous = nullptr);
};

} // namespace orvane::platform::ax
