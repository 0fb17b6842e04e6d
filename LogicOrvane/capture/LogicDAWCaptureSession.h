#pragma once
// The capture run's steps on the running Logic: each posted to the main thread,
// run there by the insertion centre in a fresh Logic session on a worker, and
// awaited on the run's thread. Made by the batch run for its thread; never
// called on the main thread.

#include "LogicOrvane/capture/LogicCaptureSession.h"
#include "OrvaneCore/model/DAWSession.h"
#include "platform/MainQueue.h"

namespace orvane {
class InsertionCenter;
}

namespace orvane::logic {

class LogicProDriver;

class LogicDAWCaptureSession : public LogicCaptureSession {
public:
    // `insertions` lends the sessions `sessions` makes and inserts; its driver must be the Logic edition's.
    LogicDAWCaptureSession(InsertionCenter& insertions, DAWSession::Maker<LogicProDriver> sessions,
                           platform::MainQueue& queue);

    bool logEnvironment() override;
    std::optional<std::optional<StripStart>> recordCaptureStart() override;
    bool returnToCaptureStart(const StripStart& start, bool reselectStrip) override;
    std::optional<BrowserPanelState> browserPanelState() override;
    std::optional<bool> setBrowserOpen(bool open) override;
    bool closeBrowserIfOpen() override;
    std::optional<TrackCreation> createTestTrack() override;
    std::optional<bool> restoreInstrumentSlot() override;
    std::optional<bool> removeMIDIFX(int slotCount) override;
    std::optional<bool> openSlotWindow(InsertionSlot slot) override;
    std::optional<UtilityLoad> loadStereoUtility(bool mono, bool reload) override;
    std::optional<bool> deleteTestTrack(const QString& name) override;
    std::optional<bool> reselectOriginalTrack(const QString& name, std::optional<qsizetype> startIndex,
                                              std::optional<qsizetype> expectedHeaderCount,
                                              const QStringList& existingNames) override;
    std::optional<std::optional<TestTrackIdentity>> followTestTrackRename(const QString& testName,
                                                                          qsizetype creationIndex,
                                                                          const QStringList& existingNames,
                                                                          qsizetype headerCount) override;
    std::optional<std::optional<QStringList>> loadedPluginNames() override;
    std::optional<int> closeOpenMenu() override;
    std::optional<int> closePluginWindows() override;
    std::optional<SessionOutcome> insert(const InsertionRequest& request) override;

private:
    // `work`'s answer in one session, or none when Logic does not run or the
    // session failed (its error already in the journal).
    template <typename Work> auto step(Work work);

    InsertionCenter& insertions_;
    DAWSession::Maker<LogicProDriver> sessions_;
    platform::MainQueue& queue_;
};

} // namespace orvane::logic
