/*
 * Builds a frame in one growing buffer, with the first four bytes kept free for the length. Fields
 * are appended in call order, and a failure leaves a flag that later writes respect, so callers
 * need not check each one. Values are written as a tag and their fields, lists by recursion. The
 * length is filled in last, when the frame is handed over.
 */
#include "platform/ax/WireWriter.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace orvane::platform::ax {

namespace {

constexpr qsizetype lengthSize = sizeof(quint32);

} // namespace

WireWriter::WireWriter(ElementId elementId) : elementId_(std::move(elementId)) {
    // Most frames are small: one allocation for them. Bytes are written at used_, so that a few
    // at a time cost no more than their copy; the buffer grows by doubling.
    buffer_.resize(512);
}

void WireWriter::u16(quint16 value) {
    const quint16 le = qToLittleEndian(value);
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
    // Tested before the size is narrowed to 32 bits, where a huge one would wrap to a small
    // prefix.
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
    // For ASCII the count of characters equals the count of UTF-8 bytes, so "abc" gives the prefix
    // 3 and three bytes.
    u32(quint32(text.size()));
    if (!fits(text.size()))
        return;
    // room() needs fits() to have passed and does not move used_, so the loop writes through the
    // pointer and the position is advanced afterwards.
    char* out = room(text.size());
    for (const QChar c : text)
        *out++ = char(c.unicode());
    used_ += text.size();
}

void WireWriter::frameBody(const QByteArray& frame) {
    if (frame.size() < lengthSize) {
        ok_ = false;
        return;
    }
    // The other frame's length is dropped, because this frame's own length will cover these bytes.
    raw(frame.constData() + lengthSize, frame.size() - lengthSize);
}

void WireWriter::value(const Value& value) {
    this->value(value, 0);
}

void WireWriter::value(const Value& value, int depth) {
    using Tag = WireFormat::Tag;
    value.visit([&](const auto& data) {
        using T = std::decay_t<decltype(data)>;
        if constexpr (std::is_same_v<T, QString>) {
            u8(quint8(Tag::String));
            string(data);
        } else if constexpr (std::is_same_v<T, qint64>) {
            u8(quint8(Tag::Integer));
            i64(data);
        } else if constexpr (std::is_same_v<T, double>) {
            u8(quint8(Tag::Real));
            f64(data);
        } else if constexpr (std::is_same_v<T, bool>) {
            u8(quint8(Tag::Boolean));
            u8(data ? 1 : 0);
        } else if constexpr (std::is_same_v<T, QPointF>) {
            u8(quint8(Tag::Point));
            f64(data.x());
            f64(data.y());
        } else if constexpr (std::is_same_v<T, QSizeF>) {
            u8(quint8(Tag::Size));
            f64(data.width());
            f64(data.height());
        } else if constexpr (std::is_same_v<T, QRectF>) {
            u8(quint8(Tag::Rect));
            f64(data.x());
            f64(data.y());
            f64(data.width());
            f64(data.height());
        } else if constexpr (std::is_same_v<T, Value::Range>) {
            u8(quint8(Tag::Range));
            i64(data.location);
            i64(data.length);
        } else if constexpr (std::is_same_v<T, Error>) {
            u8(quint8(Tag::Error));
            i32(code(data));
        } else if constexpr (std::is_same_v<T, Element>) {
            u8(quint8(Tag::Element));
            // Without a mapping each element is written as 0, which the reader turns into a
            // default Element.
            u64(elementId_ ? elementId_(data) : 0);
        } else if constexpr (std::is_same_v<T, Value::List>) {
            // The same bound as the reader's: depths 0 to 31 are written, a list at depth 32 fails
            // the frame.
            if (depth >= WireFormat::maxDepth) {
                ok_ = false;
                return;
            }
            u8(quint8(Tag::List));
            u32(quint32(data.size()));
            for (const Value& entry : data) {
                // Stops at the first failure instead of walking the rest of a large list whose
                // frame is already lost.
                if (!ok_)
                    return;
                this->value(entry, depth + 1);
            }
        } else {
            // A type added to Value without a branch here stops the build instead of being written
            // as a URL.
            static_assert(std::is_same_v<T, QUrl>);
            u8(quint8(Tag::Url));
            string(data.toString(QUrl::FullyEncoded));
        }
    });
}

bool WireWriter::ok() const {
    return ok_;
}

QByteArray WireWriter::frame() {
    if (!ok_)
        return {};
    // The length leaves out its own four bytes: after a single u8, used_ is 5, the length 1 and
    // the frame 5 bytes.
    const quint32 length = qToLittleEndian(quint32(used_ - lengthSize));
    std::memcpy(buffer_.data(), &length, lengthSize);
    buffer_.truncate(used_);
    // The buffer is moved out, so this must be the last call on a writer.
    return std::move(buffer_);
}

} // namespace orvane::platform::ax
