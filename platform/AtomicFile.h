#pragma once
// Writes a whole file through a temporary name in the same folder and a rename, so a
// failed or interrupted write leaves the old file whole. Every file the programs write goes through it.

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
};

} // namespace orvane::platform
