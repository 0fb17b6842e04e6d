#pragma once
// Writes one frame of the accessibility protocol: fixed-size integers, texts and values in the
// tagged encoding of WireFormat. Elements are written as the numbers `elementId` gives them.
// A value nested too deep or a frame grown past the limit leaves the writer failed.

#include "platform/ax/Value.h"
#include "platform/ax/WireFormat.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <functional>

namespace orvane::platform::ax {

class WireWriter {
public:
    using ElementId = std::function<quint64(const Element& element)>;

    // Room is left at the front for the frame's length.
    explicit WireWriter(ElementId elementId = {});

    void u8(quint8 value);
    void u16(quint16 value);
    void u32(quint32 value);
    void u64(quint64 value);
    void i32(qint32 value);
    void i64(qint64 value);
    void f64(double value);
    void bytes(const QByteArray& data);
    void string(const QString& text);
    void value(const Value& value);
    // What another writer's frame holds after its length, as it stands; an empty frame (that
    // writer failed) fails this one.
    void frameBody(const QByteArray& frame);

    bool ok() const;
    // The frame, its length in front; empty when the writer failed.
    QByteArray frame();

private:
    void value(const Value& value, int depth);
    void raw(const void* data, qsizetype size);
    // False, and the writer failed, when `size` more bytes would pass the limit.
    bool fits(qsizetype size);
    // Where the next `size` bytes go, the buffer grown for them.
    char* room(qsizetype size);

    QByteArray buffer_;
    // The length's room comes first.
    qsizetype used_ = sizeof(quint32);
    ElementId elementId_;
    bool ok_ = true;
};

// Inline: a frame is written a few bytes at a time.
inline bool WireWriter::fits(qsizetype size) {
    if (ok_ && size_t(used_ - qsizetype(sizeof(quint32)) + size) > WireFormat::maxFrame)
        ok_ = false;
    return ok_;
}

inline char* WireWriter::room(qsizetype size) {
    if (used_ + size > buffer_.size())
        buffer_.resize(std::max(2 * buffer_.size(), used_ + size));
    return buffer_.data() + used_;
}

inline void WireWriter::raw(const void* data, qsizetype size) {
    if (!fits(size))
        return;
    std::memcpy(room(size), data, size_t(size));
    used_ += size;
}

inline void WireWriter::u8(quint8 value) {
    raw(&value, 1);
}

inline void WireWriter::u32(quint32 value) {
    const quint32 le = qToLittleEndian(value);
    raw(&le, sizeof le);
}

inline void WireWriter::u64(quint64 value) {
    const quint64 le = qToLittleEndian(value);
    raw(&le, sizeof le);
}

} // namespace orvane::platform::ax
