#pragma once
// One version of a picture file as the merge knows it (`VisualMergeEngine::Stamp`): its size and
// its modification time. fusion.json stores it per merged file; equal stamps mean "already merged".

#include <QtGlobal>
#include <ctime>

namespace orvane {

struct VisualMergeStamp {
    qint64 size = 0;
    double mtime = 0; // seconds since 1970, with fraction

    bool operator==(const VisualMergeStamp&) const = default;

    // The one conversion of a file time, so a copy dated with the same timespec gets an equal stamp.
    static double seconds(const timespec& time) { return double(time.tv_sec) + double(time.tv_nsec) / 1e9; }
};

} // namespace orvane
