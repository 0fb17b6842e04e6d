#pragma once
// Writes a whole file through a temporary name in the same folder and a rename, so a
// failed or interrupted write leaves the old file whole. Every file the programs write goes through it.

#include "platform/FileWriteError.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace orvane::platform {

class AtomicFile {
public:
    // Returns the error text on failure. `beforeRename` runs once the data is written and
    // flushed, just before the rename (tests use it to interrupt a write).
    static std::optional<QString> write(const QString& path, const QByteArray& data,
                                        const std::function<void()>& beforeRename = {});

    // Writes a new file and never replaces one: the temporary file takes the name only while no
    // file or link holds it, so the file appears whole or not at all. A taken name gives EEXIST
    // and leaves no trace.
    static std::optional<FileWriteError> create(const QString& path, const QByteArray& data);
};

} // namespace orvane::platform
