#pragma once
// Reads the body of one frame of the accessibility protocol. Every length is checked against
// what is left, lists are nested no deeper than WireFormat allows and any tag it does not know
// fails the read: once failed, every later read gives nothing. Element numbers become elements
// through `element`.

#include "platform/ax/Value.h"
#include "platform/ax/WireFormat.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstring>
#include <functional>
#include <optional>

namespace orvane::platform::ax {

class WireReader {
public:
    using ElementOf = std::function<Element(quint64 id)>;

    WireReader(const char* data, qsizetype size, ElementOf element = {});

    std::optional<quint8> u8();
    std::optional<quint16> u16();
    std::optional<quint32> u32();
    std::optional<quint64> u64();
    std::optional<qint32> i32();
    std::optional<qint64> i64();
    std::optional<double> f64();
    std::optional<bool> boolean();
    std::optional<QByteArray> bytes();
    // The same bytes, in place: valid while the frame is.
    std::optional<QByteArrayView> view();
    std::optional<QString> string();
    std::optional<Value> value();

    bool ok() const;
    // True when every byte was read and nothing failed.
    bool atEnd() const;

    // The length a frame header announces, none when it is past the limit.
    static std::optional<quint32> frameLength(const char header[4]);

private:
    std::optional<Value> value(int depth);
    const char* take(qsizetype size);
    template <typename T> std::optional<T> fixed();

    const char* at_;
    qsizetype left_;
    ElementOf element_;
    bool ok_ = true;
};

// Inline: a frame is read a few bytes at a time.
inline const char* WireReader::take(qsizetype size) {
    if (!ok_ || size < 0 || size > left_) {
        ok_ = false;
        return nullptr;
    }
    const char* start = at_;
    at_ += size;
    left_ -= size;
    return start;
}

template <typename T> std::optional<T> WireReader::fixed() {
    const char* data = take(sizeof(T));
    if (!data)
        return std::nullopt;
    T value;
    std::memcpy(&value, data, sizeof value);
    return qFromLittleEndian(value);
}

inline std::optional<quint8> WireReader::u8() {
    return fixed<quint8>();
}

inline std::optional<quint32> WireReader::u32() {
    return fixed<quint32>();
}

inline std::optional<quint64> WireReader::u64() {
    return fixed<quint64>();
}

} // namespace orvane::platform::ax
