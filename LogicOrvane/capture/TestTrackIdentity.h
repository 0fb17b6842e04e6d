#pragma once
// The capture's test track as last identified: the name it bears now and its 0-based position
// among the main window's track headers.

#include <QString>

namespace orvane::logic {

struct TestTrackIdentity {
    QString name;
    qsizetype index = 0;

    bool operator==(const TestTrackIdentity&) const = default;
};

} // namespace orvane::logic
