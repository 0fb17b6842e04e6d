#pragma once
// The guard a Logic capture hands the driver: the capture's test-track record, the legacy menu's
// once-flag of the batch, and the channel variants by the kind their name ends with.

#include "LogicOrvane/capture/CaptureTestTrack.h"
#include "LogicOrvane/capture/LegacyMenuDumpOnce.h"
#include "LogicOrvane/driver/CaptureGuard.h"

namespace orvane::logic {

class LogicCaptureGuard : public CaptureGuard {
public:
    LogicCaptureGuard(CaptureTestTrack& testTrack, LegacyMenuDumpOnce& legacyMenuDump);

    // Over the process-wide records the capture runs keep.
    static LogicCaptureGuard& shared();

    std::optional<QString> testTrack() const override { return testTrack_.value(); }
    void noteForeign(const QString& name) override { testTrack_.noteForeign(name); }
    void setForeign(const QString& name) override { testTrack_.setForeign(name); }
    void recordStart(const TestTrackStart& start) override { testTrack_.setStart(start); }
    std::optional<TrackLayout> layout() const override { return testTrack_.layout(); }
    void setTestIndex(qsizetype index) override { testTrack_.setTestIndex(index); }
    std::optional<int> takeReselection() override { return testTrack_.takeReselection(); }
    bool takeLegacyMenuDump() override { return legacyMenuDump_.markDone(); }
    bool isUnofferedVariant(const QString& pluginName) const override;
    bool isSurroundVariant(const QString& pluginName) const override;

private:
    CaptureTestTrack& testTrack_;
    LegacyMenuDumpOnce& legacyMenuDump_;
};

} // namespace orvane::logic
