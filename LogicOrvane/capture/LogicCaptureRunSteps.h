#pragma once
// What a batch capture run asks of Logic, one step at a time: each step is one driver session,
// blocking, called on the run's own thread, and answers none when Logic is not running. The
// capture session drives the simulated or real Logic; tests script the answers.

#include "LogicOrvane/driver/BrowserPanelState.h"
#include "LogicOrvane/driver/CaptureTracks.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::logic {

class LogicCaptureRunSteps {
public:
    // The window in front and the strip selected when the run began.
    struct StripStart {
        QString windowTitle;
        QString stripName;

        bool operator==(const StripStart&) const = default;
    };
    // The test track as found again: its current name and its position at creation.
    struct TestTrackIdentity {
        QString name;
        std::optional<qsizetype> position;

        bool operator==(const TestTrackIdentity&) const = default;
    };

    virtual ~LogicCaptureRunSteps() = default;

    // Journals the Logic installation and its interface language.
    virtual void logEnvironment() = 0;
    virtual std::optional<StripStart> recordCaptureStart() = 0;
    virtual std::optional<BrowserPanelState> browserPanelState() = 0;
    virtual std::optional<bool> setBrowserOpen(bool open) = 0;
    // Throws InsertionError testTrackNotCreated or captureTrackNotSelected, or any other error.
    virtual std::optional<CaptureTracks> createTestTrack() = 0;
    // The number of plug-in windows closed.
    virtual std::optional<int> closePluginWindows() = 0;
    // None when the track can no longer be told with certainty.
    virtual std::optional<TestTrackIdentity> followTestTrackRename(const QString& name,
                                                                   std::optional<qsizetype> position,
                                                                   const QStringList& existingNames,
                                                                   std::optional<qsizetype> headerCount) = 0;
    virtual std::optional<bool> deleteTestTrack(const QString& name) = 0;
    virtual std::optional<bool> reselectOriginalTrack(const QString& name, std::optional<qsizetype> position,
                                                      std::optional<qsizetype> headerCount,
                                                      const QStringList& existingNames) = 0;
    virtual std::optional<bool> returnToCaptureStart(const StripStart& start, bool reselectStrip) = 0;
};

} // namespace orvane::logic
