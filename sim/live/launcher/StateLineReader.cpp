/*
 * Joins lines split across reads, keeping the unfinished tail in pending_ between calls.
 */
#include "sim/live/launcher/StateLineReader.h"

namespace orvane::sim::live {

StateLineReader::Lines StateLineReader::feed(QByteArrayView bytes) {
    Lines lines;
    while (!bytes.isEmpty()) {
        const qsizetype end = bytes.indexOf('\n');
        const QByteArrayView part = end < 0 ? bytes : bytes.first(end);
        // With a limit of 10, 8 bytes pending and 3 more arriving make 11: the line is dropped,
        // and dropping_ lasts until its newline, even across calls.
        if (!dropping_ && pending_.size() + part.size() > limit_) {
            dropping_ = true;
            pending_.clear();
        }
        if (!dropping_)
            pending_.append(part);
        if (end < 0)
            break;
        if (dropping_)
            ++lines.dropped;
        else
            lines.complete.append(pending_);
        pending_.clear();
        dropping_ = false;
        bytes = bytes.sliced(end + 1);
    }
    return lines;
}

} // namespace orvane::sim::live
