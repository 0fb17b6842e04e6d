#pragma once
// Where a track's header lies in the track list: the name it shows and its 0-based index, top
// first. The selection and the capture's test-track bookkeeping follow a track by it.

#include <QString>

namespace orvane::logic {

struct HeaderPosition {
    QString name;
    qsizetype index = 0;

    bool operator==(const HeaderPosition&) const = default;
};

} // namespace orvane::logic
