#pragma once
// The track selected before a capture's test track was created: its name, its place and the
// track names then.

#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::logic {

struct TestTrackStart {
    QString name;
    std::optional<qsizetype> index;
    qsizetype headerCount = 0;
    QStringList existingNames; // the track names before creation

    bool operator==(const TestTrackStart&) const = default;
};

} // namespace orvane::logic
