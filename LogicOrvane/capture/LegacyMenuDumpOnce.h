#pragma once
// Whether Logic's legacy plug-in menu was already dumped to the journal in this capture batch, so
// that two sessions never both dump it. One process-wide instance under its own lock; the capture
// clears it when a batch starts. Any thread.

#include <mutex>

namespace orvane::logic {

class LegacyMenuDumpOnce {
public:
    static LegacyMenuDumpOnce& shared();

    // Marks the dump done; true when it was not done yet (the caller then dumps).
    bool markDone();
    bool isDone() const;
    void reset();

private:
    mutable std::mutex lock_;
    bool done_ = false;
};

} // namespace orvane::logic
