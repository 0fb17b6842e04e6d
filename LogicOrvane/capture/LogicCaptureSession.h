#pragma once
// What a capture run asks of Logic, one step at a time, on the run's own thread: each call blocks
// until a fresh Logic session has done its step on Logic's interface and answers none when Logic
// is not running. The lines a step writes reach the journal before its answer. The program's
// steps go through the insertion centre (LogicDAWCaptureSession); tests script outcomes the
// simulated Logic cannot produce.

#include "LogicOrvane/driver/BrowserPanelState.h"
#include "LogicOrvane/driver/CaptureTracks.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "OrvaneCore/insertion/SessionOutcome.h"
#include "OrvaneCore/model/InsertionRequest.h"
#include "OrvaneCore/model/InsertionSlot.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

namespace orvane::logic {

struct StripStart;
struct TestTrackIdentity;

class LogicCaptureSession {
public:
    // The test track, or why it was not made (testTrackNotCreated, captureTrackNotSelected, or
    // the creation's other InsertionError).
    using TrackCreation = std::variant<CaptureTracks, InsertionError>;
    // The utility's outcome text, or its failure.
    using UtilityLoad = std::variant<QString, InsertionError>;

    virtual ~LogicCaptureSession() = default;

    // The Logic installation and the language of its interface, in the journal; false when Logic
    // does not run.
    virtual bool logEnvironment() = 0;
    // The window and strip selected at the start of the run; the inner none without a main window.
    virtual std::optional<std::optional<StripStart>> recordCaptureStart() = 0;
    // False when Logic does not run.
    virtual bool returnToCaptureStart(const StripStart& start, bool reselectStrip) = 0;
    virtual std::optional<BrowserPanelState> browserPanelState() = 0;
    // Whether the Browser reached that state.
    virtual std::optional<bool> setBrowserOpen(bool open) = 0;
    // Closes the Browser when it shows; false when Logic does not run.
    virtual bool closeBrowserIfOpen() = 0;

    // A new software-instrument track below the selected one.
    virtual std::optional<TrackCreation> createTestTrack() = 0;
    // At most 3 undo steps until the selected track has a normal Instrument slot again.
    virtual std::optional<bool> restoreInstrumentSlot() = 0;
    // At most 2 undo steps until the selected strip holds at most `slotCount` MIDI FX.
    virtual std::optional<bool> removeMIDIFX(int slotCount) = 0;
    // Whether the « open » button of that slot of the selected strip was pressed.
    virtual std::optional<bool> openSlotWindow(InsertionSlot slot) = 0;
    // The Mono utility when `mono`, else the Stéréo one; loaded even over a stereo utility
    // when `mono` or `reload`.
    virtual std::optional<UtilityLoad> loadStereoUtility(bool mono, bool reload) = 0;

    virtual std::optional<bool> deleteTestTrack(const QString& name) = 0;
    // Whether the track selected before the run is selected again.
    virtual std::optional<bool> reselectOriginalTrack(const QString& name, std::optional<qsizetype> startIndex,
                                                      std::optional<qsizetype> expectedHeaderCount,
                                                      const QStringList& existingNames) = 0;
    // The test track re-identified; the inner none when it cannot be told with certainty.
    virtual std::optional<std::optional<TestTrackIdentity>> followTestTrackRename(const QString& testName,
                                                                                  qsizetype creationIndex,
                                                                                  const QStringList& existingNames,
                                                                                  qsizetype headerCount) = 0;
    // The MIDI FX on the selected strip; the inner none when the strip cannot be read.
    virtual std::optional<std::optional<QStringList>> loadedPluginNames() = 0;
    // A menu left open closed, then the plug-in windows; their count.
    virtual std::optional<int> closeOpenMenu() = 0;
    // How many plug-in windows were closed.
    virtual std::optional<int> closePluginWindows() = 0;

    // The plug-in inserted as the request stands, Logic brought to the front first.
    virtual std::optional<SessionOutcome> insert(const InsertionRequest& request) = 0;
};

} // namespace orvane::logic
