#pragma once
// Why a file could not be written: the system's error number, the file, and the system's own
// text. The report exports read the number to tell a refused folder from any other failure.

#include <QString>

namespace orvane::platform {

struct FileWriteError {
    int code = 0; // errno; 0 when the system gave none
    QString path; // the file that was to be written
    QString reason;

    // The sentence the user sees, naming the file and its folder.
    QString description() const;

    bool operator==(const FileWriteError&) const = default;
};

} // namespace orvane::platform
