#pragma once
// The capture's temporary test track, shared by the Logic driver and the Logic capture for the
// whole process: its current name and every name it has borne in this capture, the name Logic
// showed instead of it, where it and the start track are, and the automatic reselections left.
// Each operation is one short critical section under its own lock; any thread.

#include "LogicOrvane/driver/TestTrackStart.h"
#include "LogicOrvane/driver/TrackLayout.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <mutex>
#include <optional>

namespace orvane::logic {

class CaptureTestTrack {
public:
    using Layout = TrackLayout;
    using Start = TestTrackStart;

    static CaptureTestTrack& shared();

    // No name, no foreign name, no layout, no start, no name seen.
    void reset();
    // The test track's current name, also remembered among the names it has borne; none ends the
    // capture's test track.
    void setValue(const std::optional<QString>& name);
    std::optional<QString> value() const;
    QSet<QString> seen() const;
    std::optional<QString> foreign() const;
    void setForeign(const std::optional<QString>& name);
    // Keeps `name` as the foreign name unless the test track has borne it.
    void noteForeign(const QString& name);
    // A stored layout gets its two reselections.
    std::optional<Layout> layout() const;
    void setLayout(const std::optional<Layout>& layout);
    // A recorded layout's test track is now at `index`; its other fields, reselections included,
    // stay as they are. Nothing without a layout.
    void setTestIndex(qsizetype index);
    std::optional<Start> start() const;
    void setStart(const std::optional<Start>& start);
    // The number of this reselection (1, then 2); none without a layout or once both are taken.
    std::optional<int> takeReselection();
    // One of the names the test track has borne designates the same track.
    bool isTestTrackName(const QString& name) const;

private:
    bool borne(const QString& name) const;

    mutable std::mutex lock_;
    std::optional<QString> value_;
    std::optional<QString> foreign_;
    QSet<QString> seen_;
    std::optional<Layout> layout_;
    std::optional<Start> start_;
};

} // namespace orvane::logic
