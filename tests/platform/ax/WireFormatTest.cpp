/*
 * Encodes replies and requests into frames, decodes them again and compares, then feeds the
 * decoder bytes that no encoder here would write. A frame is a four-byte little-endian length
 * followed by the body; encoding gives the whole frame, decoding takes the body alone, so nearly
 * every test cuts the prefix off in between. Limits on frame size and list depth hold on both
 * sides: encoding past them gives an empty array, decoding gives nullopt. The last test watches
 * the process's address space to see that announced list sizes are not taken at their word.
 */
#include "platform/ax/WireFormat.h"
#include "platform/ax/WireReader.h"
#include "platform/ax/WireReply.h"
#include "platform/ax/WireRequest.h"
#include "platform/ax/WireWriter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>

#include <cmath>
#include <functional>

using namespace orvane::platform::ax;

namespace {

// Drops the length prefix, which the receiver reads first to know how many bytes to wait for.
QByteArray bodyOf(const QByteArray& frame) {
    return frame.mid(4);
}

// Wraps the number 7 in the given count of lists: depth 0 gives 7, depth 2 gives [[7]].
Value nested(int depth) {
    Value value = Value::integer(7);
    for (int i = 0; i < depth; ++i)
        value = Value(Value::List{value});
    return value;
}

// A reply body holding `value` as written by hand: id 1, Success, a value body.
QByteArray replyBody(const QByteArray& encodedValue) {
    // The value is appended as raw bytes, so malformed ones can follow a correct beginning. The
    // length is computed before that, but it goes away with the prefix.
    WireWriter writer;
    writer.u64(1);
    writer.i32(0);
    writer.u8(quint8(WireFormat::Body::Value));
    return bodyOf(writer.frame()) + encodedValue;
}

TEST(WireFormatTest, EveryKindOfValueComesBackAsItWasSent) {
    const Value values[] = {
        Value("Égaliseur « Channel EQ »"),
        Value(""),
        Value::integer(-42),
        Value::integer(std::numeric_limits<qint64>::min()),
        Value::real(0.5),
        Value::boolean(true),
        Value::boolean(false),
        Value::point({-1.5, 2}),
        Value::size({300, 22}),
        Value::rect({1, 2, 3, 4}),
        Value::range({5, 6}),
        Value::error(Error::AttributeUnsupported),
        Value::error(Error(-1)),
        Value::url(QUrl("file:///Applications/Logic%20Pro.app")),
        Value(Value::List{}),
        Value(Value::List{"a", Value::List{Value::integer(1), Value::error(Error::NoValue)}}),
        nested(WireFormat::maxDepth),
    };
    for (const Value& value : values) {
        WireReply reply;
        reply.id = 99;
        reply.value = value;
        const QByteArray frame = reply.encode();
        ASSERT_FALSE(frame.isEmpty());
        // The length counts the body only, not its own four bytes.
        EXPECT_EQ(qFromLittleEndian<quint32>(frame.constData()), quint32(frame.size() - 4));
        const auto decoded = WireReply::decode(bodyOf(frame));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->id, 99u);
        EXPECT_EQ(decoded->value, value);
    }
    WireReply reply;
    // NaN is not equal to itself, so it cannot stand in the table above, where values are compared
    // with ==.
    reply.value = Value::real(std::nan(""));
    EXPECT_TRUE(std::isnan(*WireReply::decode(bodyOf(reply.encode()))->value->asReal()));
}

TEST(WireFormatTest, ElementsTravelAsTheNumbersEachSideGivesThem) {
    // Numbers stand for elements; the receiving side turns them into its own elements.
    WireReply reply;
    reply.value = Value(Value::List{Element(), Element()});
    int numbered = 0;
    // The first element met gets 10 and the second 20, so the numbers seen by the decoder show
    // that the elements travel in list order.
    const QByteArray frame = reply.encode([&](const Element&) { return quint64(++numbered * 10); });
    std::vector<quint64> seen;
    const auto decoded = WireReply::decode(bodyOf(frame), [&](quint64 id) {
        seen.push_back(id);
        return Element();
    });
    ASSERT_TRUE(decoded);
    EXPECT_EQ(seen, (std::vector<quint64>{10, 20}));
    EXPECT_EQ(decoded->value->asList()->size(), 2u);
}

TEST(WireFormatTest, RequestsOfEveryOperationDecodeToWhatWasSent) {
    WireRequest attributes;
    attributes.id = 7;
    attributes.operation = quint8(WireFormat::Operation::Attributes);
    attributes.element = 12;
    attributes.names = QStringList{"AXRole", "AXTitle"};
    attributes.stopOnError = true;
    WireRequest set;
    set.operation = quint8(WireFormat::Operation::SetAttribute);
    set.element = 3;
    set.name = "AXMain";
    set.value = Value::boolean(true);
    WireRequest key;
    key.operation = quint8(WireFormat::Operation::KeyEvent);
    key.keyCode = 6;
    key.flags = 0x100000;
    key.down = true;
    WireRequest mouse;
    mouse.operation = quint8(WireFormat::Operation::MouseEvent);
    mouse.mouse = 2;
    mouse.point = {10.5, -3};
    mouse.frontmostOnly = true;
    // Every field is compared for every operation: those an operation does not carry must come
    // back with their default, not with leftovers of another.
    for (const WireRequest& request : {attributes, set, key, mouse}) {
        const auto decoded = WireRequest::decode(bodyOf(request.encode()));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->id, request.id);
        EXPECT_EQ(decoded->operation, request.operation);
        EXPECT_EQ(decoded->element, request.element);
        EXPECT_EQ(decoded->names, request.names);
        EXPECT_EQ(decoded->name, request.name);
        EXPECT_EQ(decoded->stopOnError, request.stopOnError);
        EXPECT_EQ(decoded->value, request.value);
        EXPECT_EQ(decoded->keyCode, request.keyCode);
        EXPECT_EQ(decoded->flags, request.flags);
        EXPECT_EQ(decoded->down, request.down);
        EXPECT_EQ(decoded->mouse, request.mouse);
        EXPECT_EQ(decoded->point, request.point);
        EXPECT_EQ(decoded->frontmostOnly, request.frontmostOnly);
    }

    // An operation this side does not know still decodes, so that it can be refused.
    WireWriter unknown;
    // Only the id and the operation can be understood here; the four bytes after them must not
    // make the decoding fail, as the id is needed to answer the sender.
    unknown.u64(5);
    unknown.u8(200);
    unknown.u32(123456);
    const auto decoded = WireRequest::decode(bodyOf(unknown.frame()));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->id, 5u);
    EXPECT_FALSE(decoded->known());

    // So does a mouse event of a kind outside the defined ones.
    for (int kind = 0; kind < 256; ++kind) {
        mouse.mouse = quint8(kind);
        const auto event = WireRequest::decode(bodyOf(mouse.encode()));
        ASSERT_TRUE(event);
        // Kinds 1 to 3 are the known ones; 0 and 4 to 255 decode but are not known.
        EXPECT_EQ(event->known(), kind >= 1 && kind <= 3) << kind;
    }
}

// The decoder can be given the previous request. When the names are the same, it hands out that
// request's list instead of building a new one.
TEST(WireFormatTest, ANameListAskedAgainTravelsAsItStands) {
    WireRequest request;
    request.operation = quint8(WireFormat::Operation::Attributes);
    request.names = QStringList{"AXRole", "AXTitle", "AXChildren"};
    const auto first = WireRequest::decode(bodyOf(request.encode()));
    ASSERT_TRUE(first);
    const auto again = WireRequest::decode(bodyOf(request.encode()), {}, &*first);
    ASSERT_TRUE(again);
    // Equal contents would not be enough here: the two lists must share their storage, which shows
    // that no new strings were made.
    EXPECT_TRUE(again->names.isSharedWith(first->names));

    // A list changed in place, one that differs from the previous one, and a shorter one.
    request.names[1] = "AXValue";
    const auto changed = WireRequest::decode(bodyOf(request.encode()), {}, &*first);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->names, (QStringList{"AXRole", "AXValue", "AXChildren"}));
    request.names = QStringList{"AXRole", "AXTitle", "Été"};
    const auto accented = WireRequest::decode(bodyOf(request.encode()), {}, &*first);
    ASSERT_TRUE(accented);
    EXPECT_EQ(accented->names, request.names);
    // The single name equals the first of the previous list, so comparing only the common part
    // would wrongly give back three names.
    request.names = QStringList{"AXRole"};
    const auto shorter = WireRequest::decode(bodyOf(request.encode()), {}, &*first);
    ASSERT_TRUE(shorter);
    EXPECT_EQ(shorter->names, QStringList{"AXRole"});
}

TEST(WireFormatTest, FramesPastTheLimitsDoNotDecode) {
    const auto header = [](quint32 length) {
        const quint32 le = qToLittleEndian(length);
        return QByteArray(reinterpret_cast<const char*>(&le), 4);
    };
    // The limit itself is still allowed; one byte more is refused from the prefix alone, before
    // any body is read.
    EXPECT_EQ(WireReader::frameLength(header(WireFormat::maxFrame).constData()), WireFormat::maxFrame);
    EXPECT_EQ(WireReader::frameLength(header(WireFormat::maxFrame + 1).constData()), std::nullopt);

    // A list 33 deep is written by neither side and read by neither.
    WireReply deep;
    deep.value = nested(WireFormat::maxDepth + 1);
    EXPECT_TRUE(deep.encode().isEmpty());
    QByteArray lists;
    // Runs to maxDepth inclusive, so it writes 33 list headers of five bytes, each announcing one
    // entry, around one Boolean. Taking off the first header leaves 32, which must decode.
    for (int i = 0; i <= WireFormat::maxDepth; ++i)
        lists += QByteArray("\x0a\x01\x00\x00\x00", 5);
    lists += QByteArray("\x03\x01", 2);
    EXPECT_EQ(WireReply::decode(replyBody(lists)), std::nullopt);
    EXPECT_TRUE(WireReply::decode(replyBody(lists.mid(5))));

    // A value whose frame would pass 16 MiB is not written.
    WireReply large;
    // An é takes two bytes, so half of maxFrame in characters fills the whole limit, and the
    // fields around the text push the frame past it.
    large.value = Value(QString(int(WireFormat::maxFrame / 2), QChar(u'é')));
    EXPECT_TRUE(large.encode().isEmpty());

    const QByteArray malformed[] = {
        QByteArray("\x00\x10\x00\x00\x61\x62", 6), // a text longer than what is left
        QByteArray("\x0a\xff\xff\xff\x7f", 5),     // a list longer than what is left
        QByteArray("\x0c", 1),                     // an unknown tag
        QByteArray("\x03\x02", 2),                 // a Boolean neither 0 nor 1
        QByteArray("\x01\x01\x02\x03", 4),         // an integer cut short
        QByteArray("\x03\x01\x00", 3),             // a byte after the value
        QByteArray(),                              // no value at all
    };
    for (const QByteArray& value : malformed)
        EXPECT_EQ(WireReply::decode(replyBody(value)), std::nullopt) << value.toHex().constData();
    EXPECT_EQ(WireReply::decode(QByteArray("\x01\x02", 2)), std::nullopt);
    EXPECT_EQ(WireRequest::decode(QByteArray()), std::nullopt);

    WireRequest attributes;
    attributes.operation = quint8(WireFormat::Operation::Attributes);
    attributes.names = QStringList{"AXRole"};
    QByteArray body = bodyOf(attributes.encode());
    // The list holds one name, so nothing in the body can satisfy the larger count.
    body[18] = '\x7f'; // a count of names past what is left
    EXPECT_EQ(WireRequest::decode(body), std::nullopt);
}

// The largest address space this process has had, in bytes.
qint64 peakAddressSpace() {
    // Without this file, or without the line in it, the result is 0; the differences taken below
    // are then 0 as well and the check on them passes.
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The line gives kilobytes, hence the factor 1024. "VmPeak:" has seven characters, cut off
        // before the number.
        if (line.startsWith("VmPeak:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

// The peak never falls, so a reservation shows even if it was given back before the reader
// returned, and address space counts memory that was reserved but never written.
TEST(WireFormatTest, AListReservesNoMoreThanItsBytesCanHoldWhateverItAnnounces) {
    // Lists nested as deep as allowed, each announcing `count` entries, then bytes no entry
    // begins with: read, each level would reserve room for what it announces.
    constexpr qsizetype frameSize = 1 << 20;
    const auto announcing = [](const std::function<quint32(qsizetype left)>& count) {
        QByteArray body;
        for (int depth = 0; depth < WireFormat::maxDepth; ++depth) {
            body += '\x0a';
            // The tag is already in the body and the count is about to follow, hence the 4. At the
            // outermost level that leaves 1048576 - 1 - 4 = 1048571 bytes for the entries.
            const quint32 announced = qToLittleEndian(count(frameSize - body.size() - 4));
            body += QByteArray(reinterpret_cast<const char*>(&announced), 4);
        }
        return body + QByteArray(frameSize - body.size(), '\xff');
    };
    const struct {
        const char* what;
        std::function<quint32(qsizetype)> count;
    } cases[] = {
        {"the largest count", [](qsizetype) { return 0xffffffffu; }},
        {"as many entries as bytes left", [](qsizetype left) { return quint32(left); }},
        {"as many two-byte entries as fit", [](qsizetype left) { return quint32(left / 2); }},
    };
    for (const auto& c : cases) {
        const QByteArray body = announcing(c.count);
        const qint64 before = peakAddressSpace();
        WireReader reader(body.constData(), body.size());
        EXPECT_EQ(reader.value(), std::nullopt) << c.what;
        // Trusting the smallest of the counts, about 524000 entries on each of 32 levels, would
        // take over 16 MiB even at one byte an entry, twice what is allowed here.
        EXPECT_LT(peakAddressSpace() - before, 8 * frameSize) << c.what;
    }

    // A list longer than the room first made grows as its entries are read.
    Value::List flags(5000, Value::boolean(true));
    WireReply reply;
    reply.value = Value(flags);
    const auto decoded = WireReply::decode(bodyOf(reply.encode()));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->value, Value(flags));
}

} // namespace
