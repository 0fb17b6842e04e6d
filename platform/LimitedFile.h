#pragma once
// Reads a file that comes from outside (Info.plist, records of other programs, caches) with limits:
// a regular file only (checked before the open and again on the open file), never more than a
// size cap, never blocking on a pipe nor opening a device.

#include <QByteArray>
#include <QString>
#include <optional>

namespace orvane::platform {

class LimitedFile {
public:
    // Why a read gave nothing, for callers that tell the user.
    enum class Failure { missing, notRegularFile, permissionDenied, tooLarge, unreadable };

    // The whole content, or none when the path is missing, not a regular file, unreadable or
    // larger than `maxBytes`; `failure`, when given, then says which.
    static std::optional<QByteArray> read(const QString& path, qint64 maxBytes, Failure* failure = nullptr);
};

} // namespace orvane::platform
