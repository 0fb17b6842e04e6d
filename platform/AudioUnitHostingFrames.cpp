/*
 * Sends and receives JSON objects over a stream socket, each behind a four-byte length. Because a
 * stream has no message boundaries, both directions loop until the exact byte count has passed,
 * and read checks the length against the limit before it allocates the payload.
 */
#include "platform/AudioUnitHostingFrames.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace orvane::platform {

namespace {

// False at the end of the stream or on an error.
bool readExactly(int fd, char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::read(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero is the end of the stream, even when it comes partway through a frame.
        if (n <= 0)
            return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

bool writeExactly(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // MSG_NOSIGNAL turns a vanished peer into an error return; otherwise SIGPIPE would by
        // default end the process.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

} // namespace

AudioUnitHostingFrames::Read AudioUnitHostingFrames::read(int fd, quint32 limit, bool discardTooLarge,
                                                          QJsonObject& object) {
    unsigned char header[4];
    if (!readExactly(fd, reinterpret_cast<char*>(header), sizeof header))
        return Read::closed;
    // Most significant byte first: 00 00 01 02 gives 258.
    const quint32 length = quint32(header[0]) << 24 | quint32(header[1]) << 16 | quint32(header[2]) << 8 | header[3];
    if (length > limit) {
        if (!discardTooLarge)
            return Read::tooLarge;
        char chunk[16384];
        // The payload is drained in chunks of at most 16384 bytes, so the next read starts at a
        // header.
        for (quint32 left = length; left > 0;) {
            const quint32 step = qMin<quint32>(left, sizeof chunk);
            if (!readExactly(fd, chunk, step))
                return Read::closed;
            left -= step;
        }
        return Read::tooLarge;
    }
    QByteArray payload(qsizetype(length), Qt::Uninitialized);
    if (!readExactly(fd, payload.data(), length))
        return Read::closed;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(payload, &error);
    // The whole payload has been consumed by now, so after malformed the stream still stands at a
    // frame boundary, and `object` is left unchanged.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return Read::malformed;
    object = document.object();
    return Read::frame;
}

bool AudioUnitHostingFrames::write(int fd, const QJsonObject& object) {
    const QByteArray payload = QJsonDocument(object).toJson(QJsonDocument::Compact);
    const auto length = quint32(payload.size());
    const char header[4] = {char(length >> 24), char(length >> 16), char(length >> 8), char(length)};
    // Header and payload go out from one buffer.
    QByteArray frame(header, 4);
    frame.append(payload);
    return writeExactly(fd, frame.constData(), std::size_t(frame.size()));
}

} // namespace orvane::platform
