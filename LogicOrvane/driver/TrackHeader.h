#pragma once
// One row of Logic's track list.

#include <QList>
#include <QString>
#include <optional>

namespace orvane::logic {

struct TrackHeader {
    // The description of the row's first text field.
    QString name;
    QString axDescription;
    bool selected = false;
    // A Track Stack: the row has a disclosure triangle.
    bool isStack = false;
    // That triangle reads "1".
    bool stackExpanded = false;

    // Logic's track number: the first run of ASCII digits of axDescription; none without digits
    // or for a run beyond int.
    std::optional<int> number() const;

    bool operator==(const TrackHeader&) const = default;
};

// How many headers bear the name (the same track name).
qsizetype headersNamed(const QList<TrackHeader>& headers, const QString& name);
// The position of the first header bearing the name (the same track name); none without one.
std::optional<qsizetype> firstHeaderNamed(const QList<TrackHeader>& headers, const QString& name);

} // namespace orvane::logic
