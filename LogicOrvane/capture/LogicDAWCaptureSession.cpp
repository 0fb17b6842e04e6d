/*
 * Turns each capture step into a blocking call: the calling thread hands a piece of driver work to
 * the main queue, InsertionCenter runs it on a LogicProDriver, and the answer comes back through a
 * completion function. All but insert go through step, whose outer optional tells a session
 * without an answer from one that answered. In the steps that create a track or load the utility,
 * driver errors are caught inside the work and returned as values, because an error that escaped
 * would leave only an empty answer. Nothing is remembered between calls, so what one step learns
 * has to be passed to the next as arguments.
 */
#include "LogicOrvane/capture/LogicDAWCaptureSession.h"

#include "LogicOrvane/capture/LogicCaptureTracks.h"
#include "LogicOrvane/driver/InstrumentTrackCreation.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/TrackCreationFailure.h"
#include "OrvaneCore/capture/MainThreadAwait.h"
#include "OrvaneCore/insertion/InsertionCenter.h"

#include <type_traits>

namespace orvane::logic {

// insertions and queue are held by reference and must outlive this object; the session maker is
// held by value and lent to each step.
LogicDAWCaptureSession::LogicDAWCaptureSession(InsertionCenter& insertions, DAWSession::Maker<LogicProDriver> sessions,
                                               platform::MainQueue& queue)
    : insertions_(insertions), sessions_(std::move(sessions)), queue_(queue) {}

// A work that returns nothing is answered with std::monostate, so an engaged optional still means
// that it ran, and the bool methods can rest on has_value(). A work that itself returns an
// optional gives a nested result: the outer level is the session's, the inner one the work's own.
template <typename Work> auto LogicDAWCaptureSession::step(Work work) {
    using Result = std::invoke_result_t<Work&, LogicProDriver&>;
    using Answer = std::optional<std::conditional_t<std::is_void_v<Result>, std::monostate, Result>>;
    return awaitOnMain<Answer>(queue_, [&](std::function<void(Answer)> done) {
        insertions_.withSession<LogicProDriver>(sessions_, work,
                                                [done = std::move(done)](Answer answer) { done(std::move(answer)); });
    });
}

bool LogicDAWCaptureSession::logEnvironment() {
    return step([](LogicProDriver& driver) { driver.logEnvironment(); }).has_value();
}

// An outer none means that the session gave no answer; an inner none means that Logic was reached
// but had no window, or no window frame, to record.
std::optional<std::optional<StripStart>> LogicDAWCaptureSession::recordCaptureStart() {
    return step([](LogicProDriver& driver) { return LogicCaptureTracks(driver).recordCaptureStart(); });
}

// True says only that the session ran: a window or strip that could not be brought back is told in
// the journal, not here.
bool LogicDAWCaptureSession::returnToCaptureStart(const StripStart& start, bool reselectStrip) {
    return step([start, reselectStrip](LogicProDriver& driver) {
               LogicCaptureTracks(driver).returnToCaptureStart(start, reselectStrip);
           })
        .has_value();
}

std::optional<BrowserPanelState> LogicDAWCaptureSession::browserPanelState() {
    return step([](LogicProDriver& driver) { return driver.browserPanelState(); });
}

std::optional<bool> LogicDAWCaptureSession::setBrowserOpen(bool open) {
    return step([open](LogicProDriver& driver) { return driver.setBrowserOpen(open); });
}

// Reading and closing share one session. Any state other than open leaves the panel alone, and
// setBrowserOpen's own answer is dropped, so true does not prove that the panel is now closed.
bool LogicDAWCaptureSession::closeBrowserIfOpen() {
    return step([](LogicProDriver& driver) {
               if (driver.browserPanelState() == BrowserPanelState::open)
                   driver.setBrowserOpen(false);
           })
        .has_value();
}

std::optional<LogicCaptureSession::TrackCreation> LogicDAWCaptureSession::createTestTrack() {
    return step([](LogicProDriver& driver) -> TrackCreation {
        try {
            return InstrumentTrackCreation(driver).create(false);
        } catch (const TrackCreationFailure& failure) {
            // Any kind other than notCreated is reported as a track that was not selected, so a
            // kind added to Case later would also take that path.
            return failure.kind() == TrackCreationFailure::Case::notCreated
                       ? InsertionError::testTrackNotCreated(failure.text())
                       : InsertionError::captureTrackNotSelected(failure.text());
        } catch (const InsertionError& error) {
            return error;
        }
    });
}

std::optional<bool> LogicDAWCaptureSession::restoreInstrumentSlot() {
    return step([](LogicProDriver& driver) {
        return driver.undoUntilInstrumentSlot(3, QStringLiteral("Piste rétablie : slot Instrument normal retrouvé"),
                                              QStringLiteral("La piste n'a pas retrouvé de slot Instrument normal"));
    });
}

std::optional<bool> LogicDAWCaptureSession::removeMIDIFX(int slotCount) {
    return step([slotCount](LogicProDriver& driver) {
        return driver.undoUntilMIDIFXCount(2, QStringLiteral("MIDI FX retiré de la piste test"),
                                           QStringLiteral("Le MIDI FX est toujours chargé sur la piste test"),
                                           slotCount);
    });
}

std::optional<bool> LogicDAWCaptureSession::openSlotWindow(InsertionSlot slot) {
    // The capture replaces the first audio effect, so its window is the first
    // slot's.
    return step(
        [slot](LogicProDriver& driver) { return driver.openPluginWindow(slot, slot == InsertionSlot::audioFX); });
}

std::optional<LogicCaptureSession::UtilityLoad> LogicDAWCaptureSession::loadStereoUtility(bool mono, bool reload) {
    return step([mono, reload](LogicProDriver& driver) -> UtilityLoad {
        try {
            // Asking for mono forces the second flag: mono true with reload false passes true,
            // while false with false passes false.
            return driver.loadStereoUtilityOnTestTrack(mono, mono || reload);
        } catch (const InsertionError& error) {
            return error;
        }
    });
}

std::optional<bool> LogicDAWCaptureSession::deleteTestTrack(const QString& name) {
    return step([name](LogicProDriver& driver) { return driver.deleteTestTrack(name); });
}

std::optional<bool> LogicDAWCaptureSession::reselectOriginalTrack(const QString& name,
                                                                  std::optional<qsizetype> startIndex,
                                                                  std::optional<qsizetype> expectedHeaderCount,
                                                                  const QStringList& existingNames) {
    return step([=](LogicProDriver& driver) {
        return LogicCaptureTracks(driver).reselectOriginalTrack(name, startIndex, expectedHeaderCount, existingNames);
    });
}

// The two kinds of none must be kept apart: the outer one says nothing about the track, the inner
// one says that it was looked for and could not be identified with certainty.
std::optional<std::optional<TestTrackIdentity>>
LogicDAWCaptureSession::followTestTrackRename(const QString& testName, qsizetype creationIndex,
                                              const QStringList& existingNames, qsizetype headerCount) {
    return step([=](LogicProDriver& driver) {
        return LogicCaptureTracks(driver).followTestTrackRename(testName, creationIndex, existingNames, headerCount);
    });
}

// Asks the driver for its MIDI FX names only, so the answer says nothing of the Instrument or
// audio effect slots.
std::optional<std::optional<QStringList>> LogicDAWCaptureSession::loadedPluginNames() {
    return step([](LogicProDriver& driver) { return driver.loadedMIDIFXNames(); });
}

std::optional<int> LogicDAWCaptureSession::closeOpenMenu() {
    return step([](LogicProDriver& driver) { return driver.closeOpenMenu(); });
}

std::optional<int> LogicDAWCaptureSession::closePluginWindows() {
    return step([](LogicProDriver& driver) { return driver.closePluginWindows(); });
}

// Bypasses step and sessions_, because insertForCapture takes the request and the completion
// itself. A failed insertion is still an engaged answer that carries its error; captureInLogic
// turns none into noMainWindow.
std::optional<SessionOutcome> LogicDAWCaptureSession::insert(const InsertionRequest& request) {
    return awaitOnMain<std::optional<SessionOutcome>>(queue_,
                                                      [&](std::function<void(std::optional<SessionOutcome>)> done) {
                                                          insertions_.insertForCapture(request, std::move(done));
                                                      });
}

} // namespace orvane::logic
