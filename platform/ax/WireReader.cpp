/*
 * Decodes the fields of a frame body in the order they are asked for, each read moving one cursor
 * forward. A failed read sets a flag that stays set, so a caller may take several fields in a row
 * and test once at the end. Values are read by recursion: a tag byte picks the reads that follow,
 * and a list calls back for its entries. The length in front of a body is not part of it and has
 * its own static check.
 */
#include "platform/ax/WireReader.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace orvane::platform::ax {

WireReader::WireReader(const char* data, qsizetype size, ElementOf element)
    : at_(data), left_(size), element_(std::move(element)) {}

std::optional<quint16> WireReader::u16() {
    return fixed<quint16>();
}

// Read as unsigned and then converted, so the bytes FF FF FF FF come out as -1.
std::optional<qint32> WireReader::i32() {
    const auto value = u32();
    return value ? std::optional<qint32>(qint32(*value)) : std::nullopt;
}

std::optional<qint64> WireReader::i64() {
    const auto value = u64();
    return value ? std::optional<qint64>(qint64(*value)) : std::nullopt;
}

std::optional<double> WireReader::f64() {
    // Byte order is settled on the integer and the copy keeps the bits, so 0x3FF0000000000000
    // gives 1.0.
    const auto bits = u64();
    if (!bits)
        return std::nullopt;
    double value;
    std::memcpy(&value, &*bits, sizeof value);
    return value;
}

std::optional<bool> WireReader::boolean() {
    const auto byte = u8();
    if (!byte)
        return std::nullopt;
    // Only 0 and 1, so that one value has one encoding.
    if (*byte > 1) {
        ok_ = false;
        return std::nullopt;
    }
    return *byte == 1;
}

std::optional<QByteArray> WireReader::bytes() {
    const auto bytes = view();
    if (!bytes)
        return std::nullopt;
    return bytes->toByteArray();
}

std::optional<QByteArrayView> WireReader::view() {
    const auto size = u32();
    if (!size)
        return std::nullopt;
    // A prefix of 10 with 6 bytes left fails in take, before any view is formed.
    const char* data = take(qsizetype(*size));
    if (!data)
        return std::nullopt;
    return QByteArrayView(data, qsizetype(*size));
}

std::optional<QString> WireReader::string() {
    const auto bytes = view();
    if (!bytes)
        return std::nullopt;
    // Malformed UTF-8 does not fail the read: fromUtf8 puts replacement characters in its place.
    return QString::fromUtf8(*bytes);
}

std::optional<Value> WireReader::value() {
    return value(0);
}

std::optional<Value> WireReader::value(int depth) {
    using Tag = WireFormat::Tag;
    const auto tag = u8();
    if (!tag)
        return std::nullopt;
    switch (Tag(*tag)) {
    case Tag::String:
        if (auto text = string())
            return Value(*text);
        break;
    case Tag::Integer:
        if (const auto number = i64())
            return Value::integer(*number);
        break;
    case Tag::Real:
        if (const auto number = f64())
            return Value::real(*number);
        break;
    case Tag::Boolean:
        if (const auto flag = boolean())
            return Value::boolean(*flag);
        break;
    case Tag::Point: {
        // Declarators are initialised left to right, so x is read before y, as the writer sends
        // them. Testing ok_ once covers both before either is dereferenced.
        const auto x = f64(), y = f64();
        if (ok_)
            return Value::point({*x, *y});
        break;
    }
    case Tag::Size: {
        const auto width = f64(), height = f64();
        if (ok_)
            return Value::size({*width, *height});
        break;
    }
    case Tag::Rect: {
        const auto x = f64(), y = f64(), width = f64(), height = f64();
        if (ok_)
            return Value::rect({*x, *y, *width, *height});
        break;
    }
    case Tag::Range: {
        const auto location = i64(), length = i64();
        if (ok_)
            return Value::range({*location, *length});
        break;
    }
    case Tag::Error:
        if (const auto number = i32())
            return Value::error(Error(*number));
        break;
    case Tag::Element:
        // Number 0, or a reader built without a mapping, gives a default Element.
        if (const auto id = u64())
            return Value(*id && element_ ? element_(*id) : Element());
        break;
    case Tag::List: {
        // With 10 bytes left a count of 6 is refused, while a count of 0 gives an empty list. The
        // outermost list has depth 0, so depths 0 to 31 pass.
        const auto count = u32();
        // Each entry takes two bytes at least (a boolean's tag and byte).
        if (!count || depth >= WireFormat::maxDepth || qsizetype(*count) > left_ / 2)
            break;
        // Room for a list as long as most are; a longer one grows as its entries are read, never
        // on what a frame announces (which each nesting level would reserve again).
        constexpr quint32 reservedAtMost = 1024;
        Value::List list;
        list.reserve(std::min(*count, reservedAtMost));
        for (quint32 i = 0; i < *count; ++i) {
            // A failed entry has already failed the reader, so the test after the loop drops the
            // partial list.
            auto entry = value(depth + 1);
            if (!entry)
                break;
            list.push_back(std::move(*entry));
        }
        if (ok_)
            return Value(std::move(list));
        break;
    }
    case Tag::Url:
        if (const auto text = string())
            return Value::url(QUrl(*text, QUrl::StrictMode));
        break;
    }
    // Unknown tags and refused lists arrive here with the reader still good, so the flag has to be
    // set for later reads to stop.
    ok_ = false;
    return std::nullopt;
}

bool WireReader::ok() const {
    return ok_;
}

bool WireReader::atEnd() const {
    return ok_ && left_ == 0;
}

std::optional<quint32> WireReader::frameLength(const char header[4]) {
    // Copied because the header need not be aligned for an integer. A length of exactly 16777216
    // passes and one more gives none.
    quint32 length;
    std::memcpy(&length, header, sizeof length);
    length = qFromLittleEndian(length);
    if (length > WireFormat::maxFrame)
        return std::nullopt;
    return length;
}

} // namespace orvane::platform::ax
