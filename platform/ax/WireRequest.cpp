/*
 * Encodes requests into frames and decodes them from frame bodies, with one switch on each side
 * that must list the same fields in the same order. Each request starts with its number and
 * operation, so a request with an unknown operation can still be identified. The names of an
 * Attributes request get a shortcut at both ends: the encoder keeps the last list's bytes per
 * thread, and the decoder reuses the previous request's list when the bytes match.
 */
#include "platform/ax/WireRequest.h"

#include "platform/InputReceiver.h"

namespace orvane::platform::ax {

using Operation = WireFormat::Operation;

namespace {

// A range test, which holds because the operations are numbered 1 to 8 without a gap; 0 and 9 are
// unknown.
bool knownOperation(quint8 operation) {
    return operation >= quint8(Operation::Hello) && operation <= quint8(Operation::MouseEvent);
}

} // namespace

bool WireRequest::known() const {
    if (!knownOperation(operation))
        return false;
    return Operation(operation) != Operation::MouseEvent || InputReceiver::known(InputReceiver::Mouse(mouse));
}

QByteArray WireRequest::encode(const WireWriter::ElementId& elementId) const {
    WireWriter writer(elementId);
    writer.u64(id);
    writer.u8(operation);
    // An unknown operation matches no case and is sent as its number and operation alone.
    switch (Operation(operation)) {
    case Operation::Hello:
        break;
    case Operation::Attribute:
    case Operation::Perform:
        writer.u64(element);
        writer.string(name);
        break;
    case Operation::Attributes: {
        writer.u64(element);
        writer.u8(stopOnError ? 1 : 0);
        // A snapshot sends the same eleven names each time: the last list's encoding is kept on
        // each thread while that list is asked again.
        thread_local struct {
            QStringList names;
            QByteArray encoded;
        } last;
        // The kept copy of the list holds a reference to its data, so the caller's next change
        // detaches and no longer counts as shared. The test for empty bytes forces an encoding on
        // a thread's first use, even for an empty list, and again after a failed one.
        if (!names.isSharedWith(last.names) || names.size() != last.names.size() || last.encoded.isEmpty()) {
            WireWriter list;
            list.u32(quint32(names.size()));
            for (const QString& attribute : names)
                list.string(attribute);
            last.names = names;
            // Empty past the limit, and so the frame fails as well.
            last.encoded = list.frame();
        }
        writer.frameBody(last.encoded);
        break;
    }
    case Operation::ActionNames:
        writer.u64(element);
        break;
    case Operation::SetAttribute:
        writer.u64(element);
        writer.string(name);
        // A request without a value is sent as an empty list, so it decodes with a value rather
        // than none.
        writer.value(value.value_or(Value::List{}));
        break;
    case Operation::KeyEvent:
        writer.u16(keyCode);
        writer.u64(flags);
        writer.u8(down ? 1 : 0);
        break;
    case Operation::MouseEvent:
        writer.u8(mouse);
        writer.f64(point.x());
        writer.f64(point.y());
        writer.u8(frontmostOnly ? 1 : 0);
        break;
    }
    return writer.frame();
}

std::optional<WireRequest> WireRequest::decode(const QByteArray& body, const WireReader::ElementOf& element,
                                               const WireRequest* previous) {
    WireReader reader(body.constData(), body.size(), element);
    WireRequest request;
    const auto id = reader.u64();
    const auto operation = reader.u8();
    if (!id || !operation)
        return std::nullopt;
    request.id = *id;
    request.operation = *operation;
    // Returned before the check for leftover bytes, since the layout of an unknown operation's
    // fields cannot be known here.
    if (!knownOperation(request.operation))
        return request;
    switch (Operation(request.operation)) {
    case Operation::Hello:
        break;
    case Operation::Attribute:
    case Operation::Perform:
        request.element = reader.u64().value_or(0);
        request.name = reader.string().value_or(QString());
        break;
    case Operation::Attributes: {
        request.element = reader.u64().value_or(0);
        request.stopOnError = reader.boolean().value_or(false);
        // Bounds both the loop and the later reserve: a body of 40 bytes allows at most 10 names.
        const auto count = reader.u32();
        // Each name takes four bytes at least.
        if (!count || *count > quint32(body.size() / 4))
            return std::nullopt;
        // The names as they came; the previous request's list whole when they are its very bytes,
        // so that its names stay resolved.
        const char* begin = nullptr;
        const char* end = nullptr;
        // This pass marks the span of the names, from the first one's length prefix to the last
        // one's end. For "ab" and "c" that is 4 + 2 + 4 + 1 = 11 bytes. With no names both
        // pointers stay null and the span is empty.
        for (quint32 i = 0; i < *count && reader.ok(); ++i) {
            if (const auto name = reader.view()) {
                begin = begin ? begin : name->data() - sizeof(quint32);
                end = name->data() + name->size();
            }
        }
        if (!reader.ok())
            return std::nullopt;
        const QByteArrayView encoded(begin, end - begin);
        if (previous && previous->names.size() == qsizetype(*count) && previous->encodedNames == encoded) {
            request.names = previous->names;
            request.encodedNames = previous->encodedNames;
            // Leaves the switch, so the check for leftover bytes still applies.
            break;
        }
        // Copied, as the view points into the body while the request may outlive it.
        request.encodedNames = encoded.toByteArray();
        // The second pass covers bytes the first has already checked, so its reads stay within
        // bounds.
        WireReader names(begin, end - begin);
        request.names.reserve(*count);
        for (quint32 i = 0; i < *count; ++i)
            request.names.append(QString::fromUtf8(names.view().value_or(QByteArrayView())));
        break;
    }
    case Operation::ActionNames:
        request.element = reader.u64().value_or(0);
        break;
    case Operation::SetAttribute:
        request.element = reader.u64().value_or(0);
        request.name = reader.string().value_or(QString());
        request.value = reader.value();
        break;
    case Operation::KeyEvent:
        request.keyCode = reader.u16().value_or(0);
        request.flags = reader.u64().value_or(0);
        request.down = reader.boolean().value_or(false);
        break;
    case Operation::MouseEvent:
        // Kept as a raw number even when undefined, so that known() can refuse it later.
        request.mouse = reader.u8().value_or(0);
        request.point.setX(reader.f64().value_or(0));
        request.point.setY(reader.f64().value_or(0));
        request.frontmostOnly = reader.boolean().value_or(false);
        break;
    }
    if (!reader.atEnd())
        return std::nullopt;
    return request;
}

} // namespace orvane::platform::ax
