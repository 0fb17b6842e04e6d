/*
 * Turns a reply into a frame and back: number, error code, then a byte that says which body
 * follows.
 */
#include "platform/ax/WireReply.h"

namespace orvane::platform::ax {

using Body = WireFormat::Body;

QByteArray WireReply::encode(const WireWriter::ElementId& elementId) const {
    WireWriter writer(elementId);
    writer.u64(id);
    writer.i32(code(error));
    // The body byte names one kind, so a hello wins when a value is set too.
    if (hello) {
        writer.u8(quint8(Body::Hello));
        writer.u32(hello->version);
        writer.i32(hello->pid);
        writer.bytes(hello->nonce);
        writer.u64(hello->application);
    } else if (value) {
        writer.u8(quint8(Body::Value));
        writer.value(*value);
    } else {
        writer.u8(quint8(Body::None));
    }
    return writer.frame();
}

std::optional<WireReply> WireReply::decode(const QByteArray& body, const WireReader::ElementOf& element) {
    WireReader reader(body.constData(), body.size(), element);
    WireReply reply;
    // Missing fields become defaults unchecked, because the failed reader makes atEnd false below
    // and the reply is dropped. A missing body byte reads as 0xff, which is no Body, and is
    // refused at once.
    reply.id = reader.u64().value_or(0);
    reply.error = Error(reader.i32().value_or(0));
    switch (Body(reader.u8().value_or(0xff))) {
    case Body::None:
        break;
    case Body::Value:
        reply.value = reader.value();
        break;
    case Body::Hello: {
        Hello hello;
        hello.version = reader.u32().value_or(0);
        hello.pid = reader.i32().value_or(0);
        hello.nonce = reader.bytes().value_or(QByteArray());
        hello.application = reader.u64().value_or(0);
        reply.hello = hello;
        break;
    }
    default:
        return std::nullopt;
    }
    // Bytes left over after the body refuse the reply as well.
    if (!reader.atEnd())
        return std::nullopt;
    return reply;
}

} // namespace orvane::platform::ax
