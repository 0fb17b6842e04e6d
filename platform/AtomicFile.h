#pragma once
// Writes a whole file through a temporary name in the same folder and a rename, so a
// failed or interrupted write leaves the old file whole. Every file the programs write goes through it.

#include "platform/FileWriteError.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

namespace orvane::platform {

class AtomicFile {
public:
    // Returns the error text on failure. `beforeRename` runs once the data is written and
    // flushed, just before the rename (tests use it to interrupt a write). The file is replaced in
    // the folder `path` names: a link there is replaced itself, never what it points to; a folder
    // there is an error.
    static std::optional<QString> write(const QString& path, const QByteArray& data,
                                        const std::function<void()>& beforeRename = {});
    // The same write, failing with the system's error number, for callers that word it themselves.
    static std::optional<FileWriteError> replace(const QString& path, const QByteArray& data,
                                                 const std::function<void()>& beforeRename = {});

    // Writes a new file and never replaces one: the temporary file takes the name only while no
    // file or link holds it, so the file appears whole or not at all. A taken name gives EEXIST
    // and leaves no trace.
    static std::optional<FileWriteError> create(const QString& path, const QByteArray& data);

    // Whether a file name has the form of our temporary files (".orvane-<random>.tmp"), whatever
    // the length of the file being written.
    static bool isTemporaryName(QStringView name);
    // Removes the temporary files that writes killed midway left in `folder`: regular files of
    // our form and owner, untouched for `minimumAge` seconds, so a write in progress is spared.
    static void removeStaleTemporaries(const QString& folder, qint64 minimumAge = 10 * 60);
};

} // namespace orvane::platform
