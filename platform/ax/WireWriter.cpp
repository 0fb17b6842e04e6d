#include "platform/ax/WireWriter.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace orvane::platform::ax {

namespace {

constexpr qsizetype lengthSize = sizeof(quint32);

} // namespace

WireWriter::WireWriter(ElementId elementId) : buffer_(lengthSize, '\0'), elementId_(std::move(elementId)) {
    // Most frames are small: one allocation for them.
    buffer_.reserve(512);
}

void WireWriter::raw(const void* data, qsizetype size) {
    if (!ok_)
        return;
    if (size_t(buffer_.size() - lengthSize + size) > WireFormat::maxFrame) {
        ok_ = false;
        return;
    }
    buffer_.append(static_cast<const char*>(data), size);
}

void WireWriter::u8(quint8 value) {
    raw(&value, 1);
}

void WireWriter::u16(quint16 value) {
    const quint16 le = qToLittleEndian(value);
    raw(&le, sizeof le);
}

void WireWriter::u32(quint32 value) {
    const quint32 le = qToLittleEndian(value);
    raw(&le, sizeof le);
}

void WireWriter::u64(quint64 value) {
    const quint64 le = qToLittleEndian(value);
    raw(&le, sizeof le);
}

void WireWriter::i32(qint32 value) {
    u32(quint32(value));
}

void WireWriter::i64(qint64 value) {
    u64(quint64(value));
}

void WireWriter::f64(double value) {
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    u64(bits);
}

void WireWriter::bytes(const QByteArray& data) {
    if (size_t(data.size()) > WireFormat::maxFrame) {
        ok_ = false;
        return;
    }
    u32(quint32(data.size()));
    raw(data.constData(), data.size());
}

void WireWriter::string(const QString& text) {
    // Attribute names and most texts are ASCII: written as they stand, without a UTF-8 copy.
    const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) {
        bytes(text.toUtf8());
        return;
    }
    u32(quint32(text.size()));
    if (!ok_ || size_t(buffer_.size() - lengthSize + text.size()) > WireFormat::maxFrame) {
        ok_ = false;
        return;
    }
    const qsizetype start = buffer_.size();
    buffer_.resize(start + text.size());
    char* out = buffer_.data() + start;
    for (const QChar c : text)
        *out++ = char(c.unicode());
}

void WireWriter::value(const Value& value) {
    this->value(value, 0);
}

void WireWriter::value(const Value& value, int depth) {
    using Tag = WireFormat::Tag;
    if (const auto text = value.asString()) {
        u8(quint8(Tag::String));
        string(*text);
    } else if (const auto integer = value.asInteger()) {
        u8(quint8(Tag::Integer));
        i64(*integer);
    } else if (const auto real = value.asReal()) {
        u8(quint8(Tag::Real));
        f64(*real);
    } else if (const auto flag = value.asBoolean()) {
        u8(quint8(Tag::Boolean));
        u8(*flag ? 1 : 0);
    } else if (const auto point = value.asPoint()) {
        u8(quint8(Tag::Point));
        f64(point->x());
        f64(point->y());
    } else if (const auto size = value.asSize()) {
        u8(quint8(Tag::Size));
        f64(size->width());
        f64(size->height());
    } else if (const auto rect = value.asRect()) {
        u8(quint8(Tag::Rect));
        f64(rect->x());
        f64(rect->y());
        f64(rect->width());
        f64(rect->height());
    } else if (const auto range = value.asRange()) {
        u8(quint8(Tag::Range));
        i64(range->location);
        i64(range->length);
    } else if (const auto error = value.asError()) {
        u8(quint8(Tag::Error));
        i32(code(*error));
    } else if (const auto element = value.asElement()) {
        u8(quint8(Tag::Element));
        u64(elementId_ ? elementId_(*element) : 0);
    } else if (const Value::List* list = value.asList()) {
        if (depth >= WireFormat::maxDepth) {
            ok_ = false;
            return;
        }
        u8(quint8(Tag::List));
        u32(quint32(list->size()));
        for (const Value& entry : *list) {
            if (!ok_)
                return;
            this->value(entry, depth + 1);
        }
    } else if (const auto url = value.asUrl()) {
        u8(quint8(Tag::Url));
        string(url->toString(QUrl::FullyEncoded));
    }
}

bool WireWriter::ok() const {
    return ok_;
}

QByteArray WireWriter::frame() {
    if (!ok_)
        return {};
    const quint32 length = qToLittleEndian(quint32(buffer_.size() - lengthSize));
    std::memcpy(buffer_.data(), &length, lengthSize);
    return std::move(buffer_);
}

} // namespace orvane::platform::ax
