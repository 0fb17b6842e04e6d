#pragma once
// An exclusive advisory lock (flock) on a file, held through its own descriptor, so two programs
// never run one job at once; the system drops it with the process. The merge of pictures uses it.

#include <QString>
#include <optional>

namespace orvane::platform {

class FileLock {
public:
    // Opens (creating it, mode 0644) and locks without waiting; none when the file cannot be
    // opened or another descriptor holds the lock. The file is never deleted.
    static std::optional<FileLock> tryAcquire(const QString& path);

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    // Unlocks and closes; a second call does nothing.
    void release();

private:
    explicit FileLock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_ = -1;
};

} // namespace orvane::platform
